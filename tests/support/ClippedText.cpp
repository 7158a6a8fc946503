#include "support/ClippedText.h"

#include <QAbstractScrollArea>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

namespace tidora::test {

namespace {

constexpr qreal tolerance = 1.0;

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
    for (const QWidget* a = w; a->parentWidget() && !a->isWindow() && !isViewport(a->parentWidget());
         a = a->parentWidget()) {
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

class ClipEngine : public QPaintEngine {
public:
    ClipEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* pt = painter();
        auto* w = pt ? dynamic_cast<QWidget*>(pt->device()) : nullptr;
        if (!w || item.text().trimmed().isEmpty())
            return;
        const QTransform& t = pt->worldTransform();
        // The ink of a line sits within ascent and descent; fonts with tall scripts report a
        // generous box, so only the horizontal extent and the baseline's own room count fully.
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF drawn = t.mapRect(box);
        QRectF room = visibleRoom(w);
        if (pt->hasClipping())
            room &= t.mapRect(pt->clipBoundingRect());
        const QRectF core =
            t.mapRect(QRectF(box.left(), p.y() - item.ascent() * 0.6, box.width(), item.ascent() * 0.6));
        const bool cut =
            drawn.left() < room.left() - tolerance || drawn.right() > room.right() + tolerance || exceeds(core, room);
        if (cut)
            clips << ClippedText{item.text(),
                                 QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName(),
                                 drawn, room};
    }
    Type type() const override { return QPaintEngine::User; }

    QList<ClippedText> clips;
};

class ClipDevice : public QPaintDevice {
public:
    explicit ClipDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<ClippedText> clips() const { return m_engine.clips; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable ClipEngine m_engine;
};

} // namespace

QList<ClippedText> clippedText(QWidget* widget)
{
    ClipDevice device(widget->size());
    widget->render(&device);
    return device.clips();
}

QStringList overflowingScrollAreas(QWidget* widget)
{
    QStringList found;
    for (auto* area : widget->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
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
