// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

namespace tidora {

class Loop;

/// A white wash laid over a control whose opacity slowly rises from 4 % to 34 % and falls back,
/// a breath every 2.4 s, to draw the eye to it. It never takes a click, is not exposed to
/// accessibility, follows the control's size and keeps breathing in phase when resized; it rests
/// while hidden. With motion off it holds at the middle of its breath. Main thread; owned by the
/// control.
class BreathingGlow : public QWidget {
    Q_OBJECT
public:
    /// Lays a glow over `control`; `cornerRadius` absent makes it a capsule.
    static BreathingGlow* over(QWidget* control, std::optional<qreal> cornerRadius = std::nullopt);

    void setCornerRadius(std::optional<qreal> radius);
    /// The radius drawn: the wanted one, never more than half the height.
    qreal effectiveRadius() const;
    static qreal effectiveRadius(std::optional<qreal> wanted, qreal height);
    qreal glowOpacity() const { return m_opacity; }
    /// Fades the whole glow in or out (1: as it breathes), without a graphics effect of its own.
    void setFade(qreal fade);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BreathingGlow(QWidget* control, std::optional<qreal> cornerRadius);

    std::optional<qreal> m_cornerRadius;
    static constexpr qreal kRestingOpacity = 0.19;
    qreal m_opacity = kRestingOpacity;
    qreal m_fade = 1;
    Loop* m_breathe;
};

} // namespace tidora
