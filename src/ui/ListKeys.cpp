// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListKeys.h"

#include "ui/Accessible.h"
#include "ui/ActionBar.h"
#include "ui/FocusRing.h"
#include "ui/Pressable.h"
#include "ui/RowContainer.h"
#include "ui/SelectBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace tidora {

namespace {
// Gives a widget one keyboard focus whose arrow keys move a current row. An event filter on the
// list receives focus and key events, step() picks a target from rows(), and moveTo() makes it
// current, scrolls it into view and tells the hook. The rows are gathered anew whenever they are
// needed. The current one is remembered in a QPointer, which turns null when that row is
// destroyed.
const char* const kProperty = "tidoraListKeys";

// The centre of `row` in `list`'s coordinates.
QPointF centreIn(const QWidget* list, const QWidget* row)
{
    return QRectF(QRect(row->mapTo(list, QPoint(0, 0)), row->size())).center();
}
} // namespace

// A second call for the same list renews the name but returns the existing object, and the hooks
// passed then are dropped. A role the list already has is kept.
ListKeys* ListKeys::install(QWidget* list, const QString& name, Hooks hooks)
{
    if (Accessible::role(list) == QAccessible::NoRole)
        Accessible::setRole(list, QAccessible::List);
    list->setAccessibleName(name);
    if (ListKeys* existing = of(list))
        return existing;
    return new ListKeys(list, std::move(hooks));
}

// Null when install() never ran on `list`: the property is then invalid and converts to a null
// pointer.
ListKeys* ListKeys::of(const QWidget* list)
{
    return list->property(kProperty).value<ListKeys*>();
}

// The list is the QObject parent, so the keyboard handling is destroyed along with it and m_list
// needs no guard.
ListKeys::ListKeys(QWidget* list, Hooks hooks) : QObject(list), m_list(list), m_hooks(std::move(hooks))
{
    list->setProperty(kProperty, QVariant::fromValue(this));
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(this);
}

void ListKeys::orderHeadFirst()
{
    // Where the list's parts lie, above or below each other, before it is first drawn.
    if (m_list->layout())
        m_list->layout()->activate();
    const QList<QWidget*> all = rows();
    // Without rows the limit is the largest int, so every Tab control inside the list counts as
    // head.
    const int firstRow = all.isEmpty() ? std::numeric_limits<int>::max() : all.first()->mapTo(m_list, QPoint(0, 0)).y();
    // The list's own controls above its rows (a heading's box), in their order.
    QList<QWidget*> head;
    // The focus chain is a ring, so the walk ends on coming back to the list.
    for (QWidget* w = m_list->nextInFocusChain(); w != m_list; w = w->nextInFocusChain()) {
        if (!m_list->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const bool inRow = std::any_of(all.begin(), all.end(), [w](const QWidget* r) { return r->isAncestorOf(w); });
        if (!inRow && w->mapTo(m_list, QPoint(0, 0)).y() < firstRow)
            head << w;
    }
    // Placing the list right after the last head control is enough; the earlier ones keep their
    // order before it.
    if (!head.isEmpty())
        QWidget::setTabOrder(head.last(), m_list);
}

// The order given by the hook is kept, while the default rows are sorted by position. In both
// cases null and hidden rows drop out.
QList<QWidget*> ListKeys::rows() const
{
    QList<QWidget*> rows;
    if (m_hooks.rows) {
        rows = m_hooks.rows();
    } else {
        const auto found = m_list->findChildren<RowContainer*>();
        for (RowContainer* r : found)
            rows << r;
    }
    // Visibility is asked relative to the list, so rows count even while the list itself is not
    // yet shown.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](QWidget* r) { return !r || !r->isVisibleTo(m_list); }),
               rows.end());
    // A row of plain widgets is read out as an item of the list all the same.
    for (QWidget* r : std::as_const(rows))
        if (!qobject_cast<Pressable*>(r) && Accessible::role(r) == QAccessible::NoRole)
            Accessible::setRole(r, QAccessible::ListItem);
    if (!m_hooks.rows) {
        // Reading order: line by line, then left to right.
        std::stable_sort(rows.begin(), rows.end(), [this](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(m_list, QPoint(0, 0)), pb = b->mapTo(m_list, QPoint(0, 0));
            // Rows at (200, 0), (0, 40) and (0, 0) come out as (0, 0), (200, 0), (0, 40). Tops
            // must be equal for rows to count as one line.
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
    }
    return rows;
}

// Moves the mark and the focus ring only; scrolling and the `current` hook belong to moveTo().
// Null clears the current row.
void ListKeys::setCurrent(QWidget* row)
{
    if (row == m_current)
        return;
    if (m_current)
        Accessible::setCurrentItem(m_current, false);
    m_current = row;
    FocusRing::setTarget(m_list, row);
    if (!row)
        return;
    Accessible::setCurrentItem(row, true);
    // Without focus nothing is announced here; the FocusIn branch of eventFilter() does it when
    // the focus arrives.
    if (m_list->hasFocus())
        Accessible::focusMoved(row);
}

bool ListKeys::movesCurrent(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

int ListKeys::pageHeight(const QWidget* list)
{
    for (const QWidget* w = list->parentWidget(); w; w = w->parentWidget())
        if (const auto* scroll = qobject_cast<const QScrollArea*>(w))
            return scroll->viewport()->height();
    return list->window()->height();
}

// Null means there is nowhere to go, and moveTo() then leaves the current row as it is.
QWidget* ListKeys::step(int key) const
{
    const QList<QWidget*> all = rows();
    if (all.isEmpty())
        return nullptr;
    // Also -1 when the current row has been hidden or taken out of the list; the key then enters
    // the list afresh at one of its ends.
    const qsizetype at = m_current ? all.indexOf(m_current.data()) : -1;
    switch (key) {
    case Qt::Key_Home:
        return all.first();
    case Qt::Key_End:
        return all.last();
    // Left and Right follow the list order, so in a grid they run on from the end of one line to
    // the next.
    case Qt::Key_Left:
        return at > 0 ? all[at - 1] : at < 0 ? all.first() : nullptr;
    case Qt::Key_Right:
        return at < 0 ? all.first() : at + 1 < all.size() ? all[at + 1] : nullptr;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (at < 0)
            return key == Qt::Key_PageDown ? all.first() : all.last();
        // The farthest row that still shows with the current one in a page's height, at least the next.
        const bool down = key == Qt::Key_PageDown;
        const QRect from(all[at]->mapTo(m_list, QPoint(0, 0)), all[at]->size());
        // With a page of 400 and rows 50 high placed every 60, the reach is 350: the row 300 away
        // is chosen, as the one at 360 would end at 410.
        const int reach = pageHeight(m_list) - from.height();
        QWidget* best = nullptr;
        int bestDy = 0;
        for (QWidget* r : all) {
            const int y = r->mapTo(m_list, QPoint(0, 0)).y();
            const int dy = down ? y - from.top() : from.top() - y;
            // The strict comparison keeps the first listed of several rows at the same distance.
            if (dy > 0 && dy <= reach && dy > bestDy) {
                best = r;
                bestDy = dy;
            }
        }
        // No row fits when rows are about as tall as the page or the end is reached; a single line
        // step then decides, and may itself return null.
        return best ? best : step(down ? Qt::Key_Down : Qt::Key_Up);
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (at < 0)
            return key == Qt::Key_Down ? all.first() : all.last();
        // The nearest row on the next line up or down, the one most nearly above or below in a grid.
        const QPointF from = centreIn(m_list, all[at]);
        const bool down = key == Qt::Key_Down;
        QWidget* best = nullptr;
        qreal bestDy = 0, bestDx = 0;
        for (QWidget* r : all) {
            const QPointF c = centreIn(m_list, r);
            const qreal dy = down ? c.y() - from.y() : from.y() - c.y();
            // Skips the current row and its neighbours on the same line.
            if (dy < 1)
                continue;
            const qreal dx = std::abs(c.x() - from.x());
            // A line clearly nearer wins; within one pixel of the same distance the smaller
            // sideways offset does. From (150, 20) down, (50, 60) is taken first, (150, 60)
            // replaces it, and (150, 100) is too far.
            if (!best || dy < bestDy - 1 || (std::abs(dy - bestDy) <= 1 && dx < bestDx)) {
                best = r;
                bestDy = dy;
                bestDx = dx;
            }
        }
        return best;
    }
    default:
        return nullptr;
    }
}

// The hook runs last, so it finds the row already current and scrolled to. It also runs when the
// row was current before, as with Home on the first row.
void ListKeys::moveTo(QWidget* row)
{
    if (!row)
        return;
    setCurrent(row);
    keepInView(row);
    if (m_hooks.current)
        m_hooks.current(row);
}

void ListKeys::keepInView(QWidget* row)
{
    QScrollArea* scroll = nullptr;
    for (QWidget* w = row->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    if (!scroll)
        return;
    // A bar floating over the bottom of the page hides what lies under it: the row stays above it.
    int hidden = 0;
    const QRect port(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    const auto bars = scroll->window()->findChildren<ActionBar*>();
    for (const ActionBar* bar : bars) {
        const QRect over(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        // A bar starting at or above the top of the viewport is not counted. For a viewport from 0
        // to 599 and a bar starting at 540, 60 pixels are hidden.
        if (bar->isVisible() && over.intersects(port) && over.top() > port.top())
            hidden = std::max(hidden, port.bottom() - over.top() + 1);
    }
    const QRect place(row->mapTo(scroll->widget(), QPoint(0, 0)), row->size());
    const int margin = 24;
    QScrollBar* bar = scroll->verticalScrollBar();
    const int top = place.top() - margin;
    // The smallest scroll value that shows the row's bottom: a row ending at 899, with 60 hidden
    // in a viewport of 600, gives 899 + 24 + 60 - 600 + 1 = 384.
    const int bottom = place.bottom() + margin + hidden - scroll->viewport()->height() + 1;
    // Scrolls only when needed. A row too tall for the free room is aligned by its top, which is
    // what the minimum of both values ensures.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value())
        bar->setValue(std::min(bottom, top));
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return QObject::eventFilter(watched, event);
    // Once in its window: joining one puts a widget before everything inside it.
    if (event->type() == QEvent::Show)
        orderHeadFirst();
    // A current row that is still visible is kept; otherwise the first row is taken, or null from
    // value(0) when there is none.
    if (event->type() == QEvent::FocusIn) {
        // Arriving by Tab: the ring goes round a row at once.
        if (!m_current || !m_current->isVisibleTo(m_list))
            setCurrent(rows().value(0));
        else
            Accessible::focusMoved(m_current);
        // A list without rows is no stop: the key that brought the focus here takes it on.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Posted, not sent, so the present focus change finishes first. The key then comes back
        // through this filter, which lets it pass to the list's normal Tab handling.
        if (!m_current && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            QCoreApplication::postEvent(
                m_list, new QKeyEvent(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                                      Qt::NoModifier));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts with Ctrl, Alt or Meta pass through untouched; the keypad flag is let in so that
    // keypad arrows work too.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    if (movesCurrent(key->key())) {
        moveTo(step(key->key()));
        return true; // the arrows never scroll the list by themselves
    }
    switch (key->key()) {
    case Qt::Key_Space:
        // Space is consumed even when nothing can be toggled. A given hook replaces the click on
        // the row's box.
        if (m_current) {
            if (m_hooks.toggle) {
                m_hooks.toggle(m_current);
            } else if (auto* box = m_current->findChild<SelectBox*>(); box && box->isEnabled()) {
                box->click();
            }
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Unused, Return is not consumed and goes on to the list's own handling.
        if (m_current && m_hooks.open) {
            m_hooks.open(m_current);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace tidora
