// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ViewSwap.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace tidora {

namespace {

// Animates a change of view while the layouts are already in their final state. The constructor of
// ViewSwap grabs the old view before the change; play then starts an Entrance for the new view and
// a Ghost that carries the old picture. Each runs from 0 to 1 on its own timing and removes itself
// at the end. No list of running parts is kept: they are found as direct children by object name,
// which settle, isEntering and leavingIn rely on.
const QString kGhostName = QStringLiteral("viewSwapGhost");

void run(AnimatedValue* progress, const SwapTiming& timing)
{
    if (timing.durationMs > 0)
        progress->animateTo(1, timing.durationMs, timing.curve, timing.delayMs);
    else
        progress->animateTo(1, timing.spring, timing.delayMs);
}

/// The old view's picture while it leaves; deletes itself when done.
class Ghost : public QWidget {
public:
    Ghost(const QPixmap& picture, const QRect& geometry, const SwapLeg& leg, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_leg(leg), m_progress(new AnimatedValue(0, this))
    {
        // leavingIn and play look for this name. It is cleared at the end, so a ghost waiting for
        // deletion is no longer counted.
        setObjectName(kGhostName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(geometry);
        QObject::connect(m_progress, &AnimatedValue::changed, this, [this] { update(); });
        QObject::connect(m_progress, &AnimatedValue::finished, this, [this] {
            // Gone at once; deleted when the loop comes round.
            setObjectName(QString());
            hide();
            deleteLater();
        });
        show();
        raise();
        run(m_progress, leg.timing);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal done = std::clamp<qreal>(m_progress->value(), 0, 1);
        QPainter p(this);
        if (m_leg.fades)
            p.setOpacity(1 - done);
        // Takes the unclamped value, so a spring that overshoots carries the picture past its
        // offset and back. With an offset of (0, -20), a value of 0.5 draws it at (0, -10). The
        // widget itself stays put and clips what moves out.
        p.drawPixmap(QPointF(m_leg.offset) * m_progress->value(), m_picture);
    }

private:
    QPixmap m_picture;
    SwapLeg m_leg;
    AnimatedValue* m_progress;
};

/// The new view's picture on its window colour, laid over the real view while it arrives.
class Cover : public QWidget {
public:
    Cover(QWidget* view, const SwapLeg& leg)
        : QWidget(view->parentWidget()), m_picture(view->grab()), m_backdrop(view->palette().color(QPalette::Window)),
          m_leg(leg)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(view->geometry());
        show();
        raise();
    }

    void setProgress(qreal v)
    {
        m_done = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Filled before the opacity is set: the backdrop stays opaque and hides the real view
        // while only the picture fades.
        p.fillRect(rect(), m_backdrop);
        if (m_leg.fades)
            p.setOpacity(std::clamp<qreal>(m_done, 0, 1));
        // Starts at the full offset and ends at none: with (0, 20), a value of 0.25 draws at (0,
        // 15).
        p.drawPixmap(QPointF(m_leg.offset) * (1 - m_done), m_picture);
    }

private:
    QPixmap m_picture;
    QColor m_backdrop;
    SwapLeg m_leg;
    qreal m_done = 0;
};

/// Brings a view in, through its layer or under a cover; a child of the view, found again by
/// `settle`.
class Entrance : public QObject {
public:
    Entrance(QWidget* view, const SwapLeg& leg) : QObject(view), m_view(view), m_leg(leg)
    {
        setObjectName(QStringLiteral("viewSwapEntrance"));
        // The cover is a sibling of the view, so a view without a parent is animated through its
        // layer instead.
        if (leg.pictured && view->parentWidget()) {
            // Brings pending layout changes into the picture the cover is about to grab.
            if (QLayout* layout = view->layout())
                layout->activate();
            m_cover = new Cover(view, leg);
        }
        auto* progress = new AnimatedValue(0, this);
        QObject::connect(progress, &AnimatedValue::changed, this, [this](qreal v) { apply(v); });
        QObject::connect(progress, &AnimatedValue::finished, this, &Entrance::finish);
        // Sets the starting state now; with a delay, the view would otherwise show in its final
        // place until the animation begins.
        apply(0);
        run(progress, leg.timing);
    }

    // Ends the entrance both when the animation is done and when settle cuts it short, so it sets
    // the end state itself instead of relying on the last step.
    void finish()
    {
        delete m_cover;
        // The cast takes a layer that is there without creating one; under a cover, apply never
        // touches the view's layer.
        if (auto* layer = qobject_cast<LayerEffect*>(m_view->graphicsEffect())) {
            layer->setOpacity(1);
            layer->setOffset({});
            // At rest the view draws straight, not through a picture of itself.
            if (layer->isIdle())
                m_view->setGraphicsEffect(nullptr);
        }
        // Detached at once, so entranceOf no longer finds it while the deletion is pending.
        setParent(nullptr);
        deleteLater();
    }

private:
    void apply(qreal v)
    {
        if (m_cover) {
            m_cover->setProgress(v);
            return;
        }
        LayerEffect* layer = LayerEffect::of(m_view);
        if (m_leg.fades)
            layer->setOpacity(std::clamp<qreal>(v, 0, 1));
        layer->setOffset(QPointF(m_leg.offset) * (1 - v));
    }

    QWidget* m_view;
    SwapLeg m_leg;
    QPointer<Cover> m_cover;
};

// Direct children only, so an entrance running in a nested view is not taken for this view's own.
Entrance* entranceOf(const QWidget* view)
{
    return view ? view->findChild<Entrance*>(QStringLiteral("viewSwapEntrance"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

ViewSwap::ViewSwap(QWidget* outgoing)
{
    if (!outgoing || !Motion::enabled() || !outgoing->isVisible() || !outgoing->parentWidget())
        return;
    // A view still on its way in is pictured where it is going.
    settle(outgoing);
    m_picture = outgoing->grab();
    m_geometry = outgoing->geometry();
    m_parent = outgoing->parentWidget();
}

void ViewSwap::play(QWidget* incoming, const SwapLeg& leave, const SwapLeg& enter)
{
    // Done even with motion off, so an entrance begun earlier doesn't go on.
    settle(incoming);
    if (!Motion::enabled())
        return;
    // The new view first, so the old picture lies over a cover.
    if (incoming && incoming->isVisible() && (enter.fades || !enter.offset.isNull()))
        new Entrance(incoming, enter);
    // The parent may have gone during the change; the old picture is then dropped.
    if (m_parent && !m_picture.isNull()) {
        // Only the latest picture leaves a place.
        for (QWidget* old : m_parent->findChildren<QWidget*>(kGhostName, Qt::FindDirectChildrenOnly))
            delete old;
        new Ghost(m_picture, m_geometry, leave, m_parent);
        // Lets the picture leave once only, should play be called again.
        m_picture = QPixmap();
    }
}

void ViewSwap::play(QWidget* incoming, const Spring& spring, QPoint leaveTo, QPoint enterFrom)
{
    const SwapTiming timing = SwapTiming::of(spring);
    play(incoming, SwapLeg{leaveTo, timing, true, false}, SwapLeg{enterFrom, timing, true, false});
}

void ViewSwap::settle(QWidget* view)
{
    if (Entrance* running = entranceOf(view))
        running->finish();
}

bool ViewSwap::isEntering(const QWidget* view)
{
    return entranceOf(view) != nullptr;
}

int ViewSwap::leavingIn(const QWidget* parent)
{
    return int(parent->findChildren<QWidget*>(kGhostName, Qt::FindDirectChildrenOnly).size());
}

} // namespace tidora
