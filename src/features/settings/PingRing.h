// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace tidora {

class Loop;

/// The sonar ring of the attention highlight: every 1.4 s a ring leaves the edge of the control,
/// grows 12 points outwards, thins from 3.5 to 1 point and fades. It lies behind the control on the
/// nearest ancestor with room for its 16-point reach, follows the control's place and size, and
/// never takes a click; it rests while hidden. With motion off it is a still 2.5-point outline on
/// the control's edge.
/// Main thread; owned by its host, gone with the control.
class PingRing : public QWidget {
    Q_OBJECT
public:
    explicit PingRing(QWidget* control);
    ~PingRing() override;

    static constexpr qreal kReach = 16;
    static constexpr qreal kGrowth = 12;
    static constexpr int kPeriodMs = 1400;
    static QColor color();

    /// One moment of a ping `progress` (0…1, before easing) into its period, for the capsule `edge`.
    struct Frame {
        QRectF rect;
        qreal opacity;
        qreal lineWidth;
    };
    static Frame frameAt(const QRectF& edge, qreal progress);

    /// The control's edge in the ring's own coordinates (its bounds inset by the reach).
    QRectF edge() const;
    bool isPinging() const;
    QWidget* control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    QWidget* hostFor() const;
    void watchAncestors();
    void restart();

    QPointer<QWidget> m_control;
    QList<QPointer<QWidget>> m_watched;
    Loop* m_ping;
    QSize m_lastSize;
};

} // namespace tidora
