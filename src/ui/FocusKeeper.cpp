// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FocusKeeper.h"

#include "ui/FocusRing.h"
#include "ui/ListKeys.h"
#include "ui/SheetLayer.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tidora {

namespace {
const char* const kKeeper = "tidoraFocusKeeper";
const char* const kKeptAway = "tidoraFocusKeptAway";

bool insideSheet(const QWidget* w)
{
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const SheetLayer*>(p))
            return true;
    return false;
}

bool alike(const QWidget* a, const QWidget* b)
{
    return a->metaObject() == b->metaObject() && a->objectName() == b->objectName();
}

// One step down to `w`: its class, its name and how many siblings like it, not hidden, come first.
// Content built anew beside old content that is hidden away counts the same.
QString stepTo(const QWidget* w)
{
    int rank = 0;
    for (const QObject* o : w->parentWidget()->children()) {
        if (o == w)
            break;
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (sibling && !sibling->isHidden() && alike(sibling, w))
            ++rank;
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName() + QLatin1Char('/') +
           QString::number(rank);
}

QWidget* reach(QWidget* from, const QStringList& path)
{
    QWidget* at = from;
    for (const QString& step : path) {
        QWidget* next = nullptr;
        for (QObject* o : at->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !child->isHidden() && stepTo(child) == step) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

// How far apart two rectangles are: nothing when they touch or overlap.
qint64 gap(const QRect& a, const QRect& b)
{
    const qint64 dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const qint64 dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

qint64 centreGap(const QRect& a, const QRect& b)
{
    const QPoint d = a.center() - b.center();
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}
} // namespace

FocusKeeper::FocusKeeper(QWidget* window) : QObject(window), m_window(window)
{
    window->setProperty(kKeeper, QVariant::fromValue(this));
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
}

FocusKeeper* FocusKeeper::install(QWidget* window)
{
    if (FocusKeeper* existing = of(window))
        return existing;
    return new FocusKeeper(window);
}

FocusKeeper* FocusKeeper::of(const QWidget* window)
{
    return window ? window->window()->property(kKeeper).value<FocusKeeper*>() : nullptr;
}

FocusKeeper::Place FocusKeeper::placeOf(const QWidget* control)
{
    Place place;
    const QWidget* window = control->window();
    place.rect = QRect(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        place.path.prepend(stepTo(w));
        if (w != control)
            place.around << const_cast<QWidget*>(w);
    }
    place.around << const_cast<QWidget*>(window);
    return place;
}

bool FocusKeeper::usable(const QWidget* control)
{
    if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus) ||
        control->isWindow() || insideSheet(control))
        return false;
    // Some of it shows: not scrolled away out of its page.
    QRect shown = control->rect();
    for (const QWidget* w = control; !w->isWindow(); w = w->parentWidget())
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    if (shown.isEmpty())
        return false;
    // A list without rows passes the focus on at once.
    const ListKeys* keys = ListKeys::of(control);
    return !keys || !keys->rows().isEmpty();
}

void FocusKeeper::keepAway(QWidget* control)
{
    control->setProperty(kKeptAway, true);
}

bool FocusKeeper::keptAway(const QWidget* control)
{
    return control->property(kKeptAway).toBool();
}

QWidget* FocusKeeper::landNear(const Place& place)
{
    QWidget* to = nullptr;
    if (QWidget* same = reach(m_window, place.path); same && usable(same) && !keptAway(same))
        to = same;
    for (const QPointer<QWidget>& part : place.around) {
        if (to)
            break;
        if (!part || !part->isVisible())
            continue;
        qint64 best = 0, bestCentre = 0;
        const auto inside = part->findChildren<QWidget*>();
        for (QWidget* w : inside) {
            if (!usable(w) || keptAway(w))
                continue;
            const QRect r(w->mapTo(m_window, QPoint(0, 0)), w->size());
            const qint64 g = gap(r, place.rect), c = centreGap(r, place.rect);
            if (!to || g < best || (g == best && c < bestCentre)) {
                to = w;
                best = g;
                bestCentre = c;
            }
        }
    }
    if (to)
        to->setFocus(Qt::OtherFocusReason);
    return to;
}

void FocusKeeper::focusChanged(QWidget* old, QWidget* now)
{
    if (old && old == m_focus.data()) {
        if (!now) {
            // Deleted, or the window let go of it: where it was is all there is to go by.
            lost(m_place, nullptr);
        } else if (!old->isVisible() || !old->isEnabled()) {
            // Qt passed the focus on from a control that went away: to the next one in the chain,
            // wherever that lies.
            lost(placeOf(old), now);
            // Not even for a moment on a clean-up, or on a control nobody sees.
            if (now->window() == m_window && !insideSheet(now) && (keptAway(now) || !usable(now)))
                settle();
        }
    }
    // Unless it has been moved on from there meanwhile.
    if (now && now == QApplication::focusWidget() && now->window() == m_window && !insideSheet(now))
        follow(now);
}

void FocusKeeper::follow(QWidget* control)
{
    if (m_focus == control)
        return;
    if (m_focus)
        m_focus->removeEventFilter(this);
    m_focus = control;
    m_place = placeOf(control);
    control->installEventFilter(this);
    if (!FocusRing::shared()->keyboardInUse())
        return;
    // After Qt's own scrolling to the control, which knows nothing of the bar over the page.
    QTimer::singleShot(0, control, [control] {
        if (!control->hasFocus())
            return;
        const ListKeys* keys = ListKeys::of(control);
        QWidget* shown = keys && keys->current() ? keys->current() : control;
        ListKeys::keepInView(shown);
    });
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden with the focus where Qt finds nothing else to give it to: the focus stays on a control
    // nobody sees, and no change of focus says so.
    if (watched == m_focus && event->type() == QEvent::Hide && !event->spontaneous())
        lost(placeOf(m_focus), m_focus);
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::lost(const Place& place, QWidget* pick)
{
    const bool pending = m_lost.has_value();
    m_lost = place;
    m_pick = pick;
    if (!pending)
        QTimer::singleShot(0, this, &FocusKeeper::settle);
}

void FocusKeeper::settle()
{
    if (!m_lost)
        return;
    const Place place = *std::exchange(m_lost, std::nullopt);
    if (!m_window->isActiveWindow() || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        SheetLayer::isOpenIn(m_window))
        return;
    // Placed since by whoever took the control away: theirs is the better guess.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != m_pick && usable(focus))
        return;
    // Nowhere else to go: better no focus than a clean-up the next Return would start.
    if (!landNear(place) && focus && focus == m_pick && keptAway(focus))
        focus->clearFocus();
}

} // namespace tidora
