// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace tidora {

class AnimatedValue;
class LayerEffect;
class Loop;

/// A capsule progress bar whose fill is a gradient with a sheen gliding across it without end.
/// The fill grows from a dot when the bar first shows and springs to each new value without
/// overshoot; values outside 0…1 are clamped when drawn. Main thread.
class GradientProgressBar : public QWidget {
    Q_OBJECT
public:
    GradientProgressBar(double value, qreal height, const QList<QColor>& colors, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    /// The fraction drawn now (it follows `value`).
    double shown() const;

    /// Width of the fill in a bar `width` wide and `height` high showing `shown`.
    static qreal fillWidth(qreal width, qreal height, double shown);
    /// Left edge of the 90-point sheen at `phase` (0…1) of its run across a bar `width` wide.
    static qreal sheenOffset(qreal width, double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshShadow();

    double m_value;
    qreal m_height;
    QList<QColor> m_colors;
    bool m_appeared = false;
    double m_sheenPhase = 0;
    AnimatedValue* m_shown;
    Loop* m_sheen = nullptr;
    LayerEffect* m_layer;
};

} // namespace tidora
