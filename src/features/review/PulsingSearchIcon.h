// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace tidora {

class AnimatedValue;
class Loop;
class ShadowCaster;

/// The review's magnifier badge: a gradient disc on a halo. While `animating` it shows a magnifier
/// and the halo breathes (every 2 s, from the moment it comes on screen); otherwise a check mark
/// with the halo at rest. Still when motion is off. The square keeps its size in the layout; the
/// grown halo and the disc's shadow reach past it, drawn by a layer underneath in an ancestor with
/// room for them, so no side is cut off. Main thread.
class PulsingSearchIcon : public QWidget {
    Q_OBJECT

public:
    PulsingSearchIcon(qreal size, bool animating, QWidget* parent = nullptr);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    /// "magnifyingglass" or "checkmark".
    QString symbol() const;
    /// 0 at rest, 1 at the top of a breath.
    qreal pulse() const { return m_pulse; }
    /// The breathing clock; it ticks only while the badge is on screen.
    const Loop* breath() const { return m_breath; }

    /// How far the drawing reaches past the square on each side: the grown halo, the disc's shadow.
    static qreal reach(qreal size);
    /// Draws the badge for the square `box` at the current pulse; what does not move is drawn once
    /// into a picture and reused.
    void paintBadge(QPainter& p, const QRectF& box);

    QSize sizeHint() const override;
    /// The steps of a breath the halo is drawn in: each grows it by well under a point, too little
    /// to see as a step, while a breath repaints only a few times a second.
    static constexpr int kHaloLevels = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setPulse(qreal pulse);
    int haloLevel() const;

    qreal m_size;
    bool m_animating;
    qreal m_pulse = 0;
    Loop* m_breath;
    /// Brings the halo back to rest when the badge stops searching.
    AnimatedValue* m_settle;
    ShadowCaster* m_art;
    /// The disc, its shadow and the symbol, drawn once per look, and the halo at each step.
    QPixmap m_still;
    QList<QPixmap> m_halo;
    QString m_stillSymbol;
};

} // namespace tidora
