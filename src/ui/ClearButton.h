// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Pressable.h"

namespace tidora {

/// The clear button at the end of a search field: a filled cross in the tertiary colour, as large
/// as its symbol. It takes no focus of its own (the field keeps the keyboard). `clicked()` is the
/// action. Main thread.
class ClearButton : public Pressable {
    Q_OBJECT
public:
    /// `points` is the symbol's size, the text-size factor applied.
    explicit ClearButton(qreal points, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_points;
};

} // namespace tidora
