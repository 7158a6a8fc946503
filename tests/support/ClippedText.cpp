#include "support/ClippedText.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tidora::test {

namespace {

// The widget whose paint event is running.
QPointer<QWidget> g_painting;

struct DrawnText {
    QPointer<QWidget> painter;
    QString text;
    QRectF drawn;
    QRegion clip; // empty: nothing but the device's bounds
};

// Keeps each text item with where it would stand and what the painter lets show, draws nothing.
class ClipEngine : public QPaintEngine {
public:
    ClipEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QPainter* p = painter();
        const QTransform toDevice = p->deviceTransform();
        const QRectF logical(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        DrawnText drawn{g_painting, item.text(), toDevice.mapRect(logical), systemClip()};
        if (p->hasClipping()) {
            const QRegion own = toDevice.map(p->clipPath()).boundingRect().toAlignedRect();
            drawn.clip = drawn.clip.isEmpty() ? own : drawn.clip.intersected(own);
        }
        texts << drawn;
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> texts;
};

class ClipDevice : public QPaintDevice {
public:
    explicit ClipDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<DrawnText>& texts() const { return m_engine.texts; }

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

// Notes which widget paints: every text drawn after its paint event is its own.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            g_painting = static_cast<QWidget*>(watched);
        return false;
    }
};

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
    ClipDevice device(widget->size());
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    g_painting = widget;
    widget->render(&device);
    qApp->removeEventFilter(&watch);
    QList<ClippedText> found;
    for (const DrawnText& t : device.texts()) {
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
