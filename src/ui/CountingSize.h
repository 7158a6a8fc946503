// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Spring.h"

#include <QEasingCurve>
#include <QFont>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// A byte count that rolls through its intermediate values when it changes with an animation, in
/// digits of equal width so the figure does not jitter. Main thread.
class CountingSize : public QWidget {
    Q_OBJECT
public:
    CountingSize(double value, const QFont& font, QWidget* parent = nullptr);

    /// Shows `value` at once.
    void setValue(double value);
    /// Counts from the figure shown to `value` along `spring`.
    void animateTo(double value, const Spring& spring = Spring{0.8, 1.0});
    /// Counts from the figure shown to `value` along `curve` in `durationMs`.
    void animateTo(double value, int durationMs, const QEasingCurve& curve);
    double value() const;
    void setColor(const QColor& color);

    /// Whole bytes shown for `value`: below 0 and not-a-number count as 0, the fraction is dropped,
    /// and anything from 2^63 up (infinity too) is held at the largest 64-bit count.
    static qint64 clampedBytes(double value);
    /// The text shown for `value`.
    static QString text(double value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_color;
    AnimatedValue* m_value;
};

} // namespace tidora
