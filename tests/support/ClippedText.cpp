// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ClippedText.h"

#include "support/PaintedText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tidora::test {

namespace {

// Finds text drawn outside the space its widget shows. Every text item the visitor reports goes
// through check, which puts the drawn box and the visible room in the same coordinates and records
// a clip when the box sticks out. clippedText does this for the widget and for the pages of its
// scroll areas, then removes duplicates. Two other functions judge scroll areas by the range of
// their scroll bar instead, and clippedIn shows a single widget in a temporary window to examine
// it.
constexpr qreal tolerance = 1.0;

// Being a child of a scroll area is not enough, as the area has other children too, such as its
// scroll bars.
bool isViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// What of `w` its ancestors let show, in its own coordinates, up to the nearest scroll viewport.
QRectF visibleRoom(const QWidget* w)
{
    QRectF room = w->rect();
    QPoint offset;
    // The walk stops below a viewport, so a page's own edges count but the part scrolled out of
    // view does not.
    for (const QWidget* a = w; a->parentWidget() && !a->isWindow() && !isViewport(a->parentWidget());
         a = a->parentWidget()) {
        // offset is where `w` lies in the parent now looked at; moving back by it puts that parent
        // in w's coordinates. With `w` at (10, 5), a parent of 100 by 50 becomes [-10,-5 100x50].
        offset += a->pos();
        room &= QRectF(a->parentWidget()->rect()).translated(-offset);
    }
    return room;
}

bool exceeds(const QRectF& drawn, const QRectF& room)
{
    return drawn.left() < room.left() - tolerance || drawn.right() > room.right() + tolerance ||
           drawn.top() < room.top() - tolerance || drawn.bottom() > room.bottom() + tolerance;
}

void check(const QPointF& p, const QTextItem& item, QPainter* pt, QList<ClippedText>& clips)
{
    // Text painted on something other than a widget, such as a pixmap, has no visible room to
    // compare with.
    auto* w = pt ? dynamic_cast<QWidget*>(pt->device()) : nullptr;
    if (!w || item.text().trimmed().isEmpty())
        return;
    const QTransform& t = pt->worldTransform();
    // The position is on the baseline, so the box starts one ascent higher: baseline 20, ascent 12
    // and descent 4 give 8 to 24.
    const QRectF drawn = t.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    QRectF room = visibleRoom(w);
    // The painter reports its clip in logical coordinates, so it needs the same transform as the
    // text.
    if (pt->hasClipping())
        room &= t.mapRect(pt->clipBoundingRect());
    // Fonts standing in for other scripts report generous ascents and descents: vertically only
    // the body of the line above the baseline has to be inside.
    const QRectF body = t.mapRect(QRectF(p.x(), p.y() - item.ascent() * 0.6, item.width(), item.ascent() * 0.6));
    // Sideways the full box counts, vertically just the body. With baseline 20 and ascent 10 the
    // body spans 14 to 20, so a room starting at 15 still passes within the tolerance.
    if (drawn.left() < room.left() - tolerance || drawn.right() > room.right() + tolerance || exceeds(body, room))
        clips << ClippedText{item.text(),
                             QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName(),
                             drawn, room};
}

} // namespace

QList<ClippedText> clippedText(QWidget* widget)
{
    QList<ClippedText> clips;
    const auto visit = [&clips](const QPointF& at, const QTextItem& item, QPainter* painter) {
        check(at, item, painter, clips);
    };
    visitText(widget, visit);
    // A scroll area paints only what shows: its page is looked at whole as well, and what both
    // passes saw is kept once.
    QList<QScrollArea*> areas = widget->findChildren<QScrollArea*>();
    // findChildren leaves out the widget it is called on.
    if (auto* self = qobject_cast<QScrollArea*>(widget))
        areas.prepend(self);
    for (auto* area : std::as_const(areas)) {
        if (area->isVisible() && area->widget())
            visitText(area->widget(), visit);
    }
    QList<ClippedText> unique;
    for (const ClippedText& clip : std::as_const(clips)) {
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const ClippedText& u) {
            // The room is not compared, so the clip found first is the one kept.
            return u.text == clip.text && u.widget == clip.widget && u.drawn == clip.drawn;
        });
        if (!seen)
            unique << clip;
    }
    return unique;
}

QStringList overflowingScrollAreas(QWidget* widget)
{
    QStringList found;
    for (auto* area : widget->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        // The bar keeps its range while hidden: in a QScrollArea, a page 320 wide in a viewport of
        // 300 gives 20.
        if (const int over = area->horizontalScrollBar()->maximum(); over > 0) {
            const QWidget* content = area->viewport()->childAt(1, 1);
            found << QStringLiteral("%1#%2 by %3 px (first inside: %4)")
                         .arg(QString::fromLatin1(area->metaObject()->className()), area->objectName())
                         .arg(over)
                         .arg(content ? QString::fromLatin1(content->metaObject()->className()) : QString());
        }
    }
    return found;
}

QStringList sidewaysScrollingAreas(QWidget* widget)
{
    QStringList found;
    for (auto* area : widget->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        if (const int over = area->horizontalScrollBar()->maximum(); over > 0)
            found << QStringLiteral("%1#%2 by %3 px")
                         .arg(QString::fromLatin1(area->metaObject()->className()), area->objectName())
                         .arg(over);
    }
    return found;
}

std::string clippedIn(QWidget* content, int width)
{
    // The layout makes `content` a child of this local window, which deletes it on return, so the
    // caller must pass a widget made with new and not use it afterwards.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // heightForWidth is -1 when the height does not depend on the width; 800 is used then.
    if (width > 0)
        host.resize(width, host.heightForWidth(width) > 0 ? host.heightForWidth(width) : 800);
    else
        host.adjustSize();
    host.show();
    // Handling layout and paint events can post further ones, hence several rounds.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QStringList found;
    for (const ClippedText& clip : clippedText(&host))
        found << describe(clip);
    return found.join(QLatin1Char('\n')).toStdString();
}

QString describe(const ClippedText& clip)
{
    const auto r = [](const QRectF& x) {
        return QStringLiteral("[%1,%2 %3x%4]")
            .arg(x.x(), 0, 'f', 0)
            .arg(x.y(), 0, 'f', 0)
            .arg(x.width(), 0, 'f', 0)
            .arg(x.height(), 0, 'f', 0);
    };
    return QStringLiteral("\"%1\" in %2 drawn %3 room %4").arg(clip.text, clip.widget, r(clip.drawn), r(clip.room));
}

} // namespace tidora::test
