// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QList>
#include <QWidget>

namespace tidora {

class AnimatedValue;

/// A ring chart of how a disk is used: a faint full circle with coloured arcs laid on it one after
/// another clockwise from twelve o'clock, separated by small gaps, sweeping in from the top when
/// the ring first comes on screen. The widget is the ring's diameter plus its line width, so the
/// stroke, centred on the circle, is never cut off. Not exposed to accessibility. Main thread.
class StorageRing : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        double fraction = 0;
        /// A colour, or a gradient in the ring's own unit square (QGradient::ObjectMode).
        QBrush style;
    };

    StorageRing(const QList<Segment>& segments, qreal lineWidth, qreal diameter = 108, QWidget* parent = nullptr);

    void setSegments(const QList<Segment>& segments);
    double progress() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<Segment> m_segments;
    qreal m_lineWidth;
    qreal m_diameter;
    bool m_appeared = false;
    AnimatedValue* m_progress;
};

} // namespace tidora
