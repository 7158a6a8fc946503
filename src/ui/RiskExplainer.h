// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace tidora {

/// What a risk grade means: the grade with its own explanation (the item's reason when it has a
/// non-empty one, else the grade's summary), a legend of `levels` with the explained grade at full
/// strength and the others faded, and the reminder that everything can be put back until the
/// Trash is emptied. 290 points wide. Main thread.
class RiskExplainer : public QWidget {
    Q_OBJECT
public:
    RiskExplainer(Risk risk, const std::optional<QString>& reason,
                  const QList<Risk>& levels = {Risk::safe, Risk::check, Risk::danger}, QWidget* parent = nullptr);

    /// The text of the explanation line.
    static QString explanation(Risk risk, const std::optional<QString>& reason);
};

} // namespace tidora
