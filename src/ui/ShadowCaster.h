// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Shadow.h"

#include <QPointer>
#include <QWidget>

namespace tidora {

/// Draws a shadow under a view without routing the view's own drawing through a graphics effect,
/// and without the hard edge a tight parent would cut into it: a transparent widget in the nearest
/// ancestor with room for the whole shadow, stacked just below the branch that holds the target,
/// following its geometry, visibility and parents. For cards that hold long, scrolling lists and
/// for the glow of buttons. Subclasses draw other things that reach past a view (a halo) through
/// `reach()` and `paintAround()`. Main thread; dies with the target.
class ShadowCaster : public QWidget {
    Q_OBJECT
public:
    static ShadowCaster* attach(QWidget* target, qreal radius, const Shadow& shadow);

    void setShadow(const Shadow& shadow);
    const Shadow& shadow() const { return m_shadow; }
    QWidget* target() const { return m_target; }
    /// The target's rectangle in this widget's coordinates.
    QRect targetRect() const;

protected:
    ShadowCaster(QWidget* target, qreal radius, const Shadow& shadow);
    /// Call once a subclass is ready to draw (its `reach()` answers).
    void follow();
    /// How far the drawing reaches past the target on each side.
    virtual qreal reach() const { return m_shadow.reach(); }
    /// Draws around `target`, given in this widget's coordinates.
    virtual void paintAround(QPainter& p, const QRectF& target);
    /// Lies over the branch that holds the target (a ring) rather than under it (a shadow).
    virtual bool liesOver() const { return false; }

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The target's rectangle in `ancestor`'s coordinates.
    QRect targetIn(const QWidget* ancestor) const;

    QPointer<QWidget> m_target;
    /// The widgets from the target up to the host's child that holds it: their moves move the shadow.
    QList<QPointer<QWidget>> m_branch;
    qreal m_radius;
    Shadow m_shadow;
};

} // namespace tidora
