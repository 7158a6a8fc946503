// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tidora {

/// A mini spinner in a fixed 16 by 12 point box, put where a size will appear once it is measured.
/// Main thread.
class MeasuringDots : public QWidget {
    Q_OBJECT
public:
    explicit MeasuringDots(QWidget* parent = nullptr);
};

} // namespace tidora
