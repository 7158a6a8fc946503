// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DetailArea.h"

#include "app/UpdatePill.h"
#include "ui/AnimatedValue.h"
#include "ui/Motion.h"
#include "ui/Overlay.h"
#include "ui/ShadowCaster.h"
#include "ui/SystemColors.h"
#include "ui/ToastView.h"
#include "ui/ToolbarSlot.h"
#include "ui/WindowPicture.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace tidora {

namespace {
/// The last picture of the outgoing pane, fading away over the incoming one.
class FadingSnapshot : public QWidget {
public:
    FadingSnapshot(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fade = new AnimatedValue(1, this);
        connect(fade, &AnimatedValue::changed, this, [this](qreal v) {
            m_opacity = std::clamp<qreal>(v, 0, 1);
            update();
        });
        connect(fade, &AnimatedValue::finished, this, &QObject::deleteLater);
        fade->animateTo(0, DetailArea::kFadeMs, QEasingCurve::InOutQuad);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1;
};
} // namespace

DetailArea::DetailArea(UpdaterStore* updater, QWidget* parent) : QWidget(parent)
{
    m_toast = new ToastView(this);
    m_toolbar = new ToolbarSlot(this);
    connect(m_toolbar, &ToolbarSlot::itemChanged, this, &DetailArea::placeToolbar);
    connect(m_toolbar, &ToolbarSlot::itemChanged, this, &DetailArea::orderToolbarFirst);
    if (updater) {
        m_pill = new UpdatePill(updater, this);
        // The pane's control moves aside while the pill is there.
        m_pill->installEventFilter(this);
    }
}

void DetailArea::placePill()
{
    if (!m_pill)
        return;
    // The pill keeps its own room above and after its capsule; 4 and 8 more from the corner.
    const QSize hint = m_pill->sizeHint();
    m_pill->setGeometry(width() - hint.width() - 8, 4, hint.width(), hint.height());
    m_pill->raise();
}

void DetailArea::orderToolbarFirst()
{
    QWidget* item = m_toolbar->item();
    if (!item || !m_pane)
        return;
    // What the pane lends the toolbar sits above the pane: the Tab key meets it before the pane's
    // own controls. It joined the window last, so it stands last in the chain until moved.
    QWidget* first = nullptr;
    for (QWidget* w = window()->nextInFocusChain(); w && w != window(); w = w->nextInFocusChain())
        if (m_pane->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    if (!first)
        return;
    // Qt orders only after a widget that takes the focus: the nearest one before the pane's first.
    QWidget* before = first->previousInFocusChain();
    while (before != first && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    QList<QWidget*> lent;
    for (QWidget* w = item->nextInFocusChain(); w != item && item->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            lent << w;
    for (QWidget* w : std::as_const(lent)) {
        if (w != before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
}

void DetailArea::placeToolbar()
{
    // Level with the pill's capsule, just before it, or in its place while it is hidden.
    const QSize hint = m_toolbar->sizeHint();
    const int right = m_pill && m_pill->isVisible() ? m_pill->x() : width() - 16;
    m_toolbar->setGeometry(right - hint.width(), 7, hint.width(), hint.height());
    m_toolbar->raise();
}

bool DetailArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pill && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeToolbar();
    return QWidget::eventFilter(watched, event);
}

void DetailArea::setPaneView(QWidget* view)
{
    QWidget* old = m_pane;
    const quint64 oldShownAt = m_paneShownAt;
    m_pane = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
        m_paneShownAt = WindowPicture::paints(this);
    }
    if (old) {
        fadeOutPane(old, oldShownAt);
        old->hide();
        old->deleteLater();
    }
    m_toast->raise();
    placePill();
    placeToolbar();
    orderToolbarFirst();
}

bool DetailArea::fadeOutPane()
{
    return fadeOutPane(m_pane, m_paneShownAt);
}

bool DetailArea::fadeOutPane(QWidget* pane, quint64 shownAt)
{
    if (!pane || !Motion::enabled() || !pane->isVisible() || !isVisible())
        return false;
    // What the window last drew of the pane, when it has drawn it: drawing the whole pane again for
    // its picture kept the window from answering as long as drawing the new one.
    const QPixmap picture = WindowPicture::of(pane, shownAt);
    auto* snapshot = new FadingSnapshot(picture, this);
    snapshot->setGeometry(pane->geometry());
    snapshot->show();
    pane->hide();
    m_toast->raise();
    placePill();
    placeToolbar();
    return true;
}

void DetailArea::placeToast()
{
    const bool shown = m_toast->toast().has_value();
    // Without a notice the view lets clicks through to the pane.
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    const QSize hint = m_toast->sizeHint();
    // A leaving capsule keeps the room it had while it fades.
    const int w = std::min(width(), shown ? hint.width() : std::max(hint.width(), m_toast->width()));
    const int h = shown ? hint.height() : std::max(hint.height(), m_toast->height());
    const int bottom = height() - kToastBottom + ToastView::kBottomRoom;
    QRect place((width() - w) / 2, bottom - h, w, h);
    if (shown)
        place = clearOfContent(place);
    m_toast->setGeometry(place);
    m_toast->raise();
}

QRect DetailArea::clearOfContent(QRect place) const
{
    if (!m_pane)
        return place;
    // The capsule lies inside the notice's view, which keeps room around it for its shadow.
    const int room = ToastView::kBottomRoom;
    const auto capsuleOf = [room](const QRect& r) {
        return r.adjusted(ToastView::kSideRoom, ToastView::kTopRoom, -ToastView::kSideRoom, -room);
    };
    // Only what shows counts: a control scrolled out of its page is no reason to move.
    const auto shownRect = [this](const QWidget* w) {
        const QRegion seen = w->visibleRegion();
        return w->isVisible() && !seen.isEmpty() ? seen.boundingRect().translated(w->mapTo(this, QPoint(0, 0)))
                                                 : QRect();
    };
    QList<QRect> buttons;
    QList<QRect> content;
    for (const QWidget* w : m_pane->findChildren<QWidget*>()) {
        const QRect r = shownRect(w);
        if (r.isEmpty())
            continue;
        if (qobject_cast<const QAbstractButton*>(w)) {
            buttons << r.adjusted(-8, -8, 8, 8);
            continue;
        }
        // Scroll bars, shadows and glows around a view, and borders laid over one are no content.
        if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const ShadowCaster*>(w) ||
            qobject_cast<const Overlay*>(w))
            continue;
        // What a page shows is drawn by the widgets at the ends of its tree: texts, figures, pictures.
        const auto children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (std::none_of(children.begin(), children.end(), [](const QWidget* c) { return c->isVisible(); }))
            content << r;
    }
    const auto covers = [&](const QRect& capsule, const QList<QRect>& rects) {
        return std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return capsule.intersects(r); });
    };
    // Never above the upper third, never closer to the bottom than a small margin.
    const int highest = height() / 3;
    const int lowest = height() - kToastLowestBottom + room;
    // The nearest place, down or up from its own, where it covers neither a button nor the page's text.
    for (int step = 0; step <= height(); step += 4)
        for (const int dy : {step, -step}) {
            const QRect tried = place.translated(0, dy);
            if (tried.top() >= highest && tried.bottom() <= lowest && !covers(capsuleOf(tried), buttons) &&
                !covers(capsuleOf(tried), content))
                return tried;
        }
    // A page full of content everywhere (a long list): lift it above every button it would cover.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& b : std::as_const(buttons))
            if (capsuleOf(place).intersects(b) && place.top() > highest) {
                place.moveBottom(b.top() + room - 1);
                moved = true;
            }
    }
    return place;
}

void DetailArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pane)
        m_pane->setGeometry(rect());
    placeToast();
    placePill();
    placeToolbar();
}

void DetailArea::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), SystemColors::windowBackground());
}

} // namespace tidora
