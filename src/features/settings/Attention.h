// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tidora {

class AnimatedValue;
class BreathingGlow;
class PingRing;

/// Marks one control as the thing to press next: while on, a glow breathes over it and a ping ring
/// keeps rising from its edge. Turning it off fades the glow with a spring while the ring goes at
/// once. Neither part takes a click. Main thread; owned by the control.
class Attention : public QObject {
    Q_OBJECT
public:
    /// The highlight of `control`, created on first use, switched to `on`.
    static Attention* apply(QWidget* control, bool on);
    /// The highlight already on `control`, or null.
    static Attention* of(const QWidget* control);
    /// Takes the ring along, which lives on an ancestor of the control.
    ~Attention() override;

    void setOn(bool on);
    bool isOn() const { return m_on; }
    BreathingGlow* glow() const;
    PingRing* ring() const;
    /// The glow's fade, 0…1.
    qreal glowOpacity() const;

private:
    explicit Attention(QWidget* control);

    QWidget* m_control;
    bool m_on = false;
    QPointer<BreathingGlow> m_glow;
    QPointer<PingRing> m_ring;
    AnimatedValue* m_shown;
};

} // namespace tidora
