// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// A thin bar, 6 points high and as wide as offered, whose fill shows a share: it grows from a
/// 4-point stub when it first comes on screen and springs to later fractions. Main thread.
class SizeBar : public QWidget {
    Q_OBJECT
public:
    SizeBar(double fraction, const QColor& color, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    void setColor(const QColor& color);

    /// Width of the fill in a track `trackWidth` wide: the track times the fraction (at most 1; a
    /// fraction that is not a number fills the track) when shown, 0 when not, never below 4 points.
    static qreal fillWidth(qreal trackWidth, double fraction, bool shown);
    /// The fill width drawn now.
    qreal drawnFillWidth() const;

    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double m_fraction;
    QColor m_color;
    bool m_appeared = false;
    AnimatedValue* m_shown;
    AnimatedValue* m_drawnFraction;
};

} // namespace tidora
