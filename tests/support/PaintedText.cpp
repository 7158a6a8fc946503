#include "support/PaintedText.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace tidora::test {

namespace {

// The widget whose paint event is running.
QPointer<QWidget> g_painting;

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

} // namespace

QList<DrawnText> drawnText(QWidget* widget)
{
    ClipDevice device(widget->size());
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    g_painting = widget;
    widget->render(&device);
    qApp->removeEventFilter(&watch);
    return device.texts();
}

QStringList paintedText(QWidget* widget)
{
    QStringList texts;
    for (const DrawnText& t : drawnText(widget))
        texts << t.text;
    return texts;
}

} // namespace tidora::test
