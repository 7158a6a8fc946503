#include "support/ClippedText.h"

#include "support/PaintedText.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tidora::test {

namespace {

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("?");
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    return name;
}

bool insideScrolledPage(const QWidget* w, const QWidget* root)
{
    for (; w && w != root; w = w->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return true;
    return false;
}

} // namespace

QString ClippedText::describe() const
{
    return QStringLiteral("\"%1\" in %2: needs %3×%4 at (%5,%6), shows %7×%8 at (%9,%10)")
        .arg(text, widget)
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(drawn.x())
        .arg(drawn.y())
        .arg(room.width())
        .arg(room.height())
        .arg(room.x())
        .arg(room.y());
}

namespace {

// Where `w` shows inside `root`: its own rectangle as cut by every parent's up to `root`.
QRect shownArea(const QWidget* w, const QWidget* root, const QRect& bounds)
{
    QRect area = bounds;
    for (; w && w != root; w = w->parentWidget())
        area &= QRect(w->mapTo(root, QPoint(0, 0)), w->size());
    return area;
}

QList<ClippedText> check(QWidget* widget, const QRect& bounds, int tolerance)
{
    QList<ClippedText> found;
    for (const DrawnText& t : drawnText(widget)) {
        const QWidget* painter = t.painter ? t.painter.data() : widget;
        // A scrolled page is cut by its viewport on purpose; it is looked at whole below.
        if (t.text.trimmed().isEmpty() || insideScrolledPage(painter, widget))
            continue;
        const QRect drawn = t.drawn.toAlignedRect();
        QRect visible = shownArea(painter, widget, bounds);
        if (!t.clip.isEmpty())
            visible &= t.clip.boundingRect();
        const QRect shown = drawn & visible;
        const bool cutAcross = drawn.left() < visible.left() - tolerance || drawn.right() > visible.right() + tolerance;
        const bool cutDown = shown.height() < drawn.height() * 6 / 10;
        if (shown.isEmpty() || cutAcross || cutDown)
            found << ClippedText{t.text, drawn, shown, nameOf(painter)};
    }
    QList<QScrollArea*> areas = widget->findChildren<QScrollArea*>();
    if (auto* self = qobject_cast<QScrollArea*>(widget))
        areas.prepend(self);
    for (QScrollArea* area : areas) {
        QWidget* page = area->widget();
        if (!area->isVisible() || !page || !page->isVisible() || insideScrolledPage(area, widget))
            continue;
        // Pages scroll up and down; one wider than its viewport is cut unless it can scroll across.
        QRect pageBounds(QPoint(0, 0), page->size());
        if (!area->horizontalScrollBar()->isVisible())
            pageBounds.setWidth(std::min(page->width(), area->viewport()->width()));
        found << check(page, pageBounds, tolerance);
    }
    return found;
}

} // namespace

QList<ClippedText> clippedText(QWidget* widget, int tolerance)
{
    return check(widget, QRect(QPoint(0, 0), widget->size()), tolerance);
}

} // namespace tidora::test
