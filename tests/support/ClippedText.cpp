#include "support/ClippedText.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

namespace tidora::test {

namespace {

QString nameOf(const QWidget* w)
{
    QString name;
    for (; w && name.count(QLatin1Char('/')) < 2; w = w->parentWidget()) {
        const QString own =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        name = name.isEmpty() ? own : own + QLatin1Char('/') + name;
    }
    return name;
}

// Sees every text item with the clip it is drawn under; draws nothing.
class ClipEngine : public QPaintEngine {
public:
    ClipEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text().trimmed();
        if (text.isEmpty() || item.width() <= 0)
            return;
        QPainter* p = painter();
        const QTransform toDevice = p->deviceTransform();
        const QRectF box =
            toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        QRegion room = systemClip();
        if (room.isEmpty())
            room = QRegion(0, 0, paintDevice()->width(), paintDevice()->height());
        if (p->hasClipping())
            room &= toDevice.map(p->clipRegion());
        // Only the band the text's middle runs through: rows above or below are scrolled, not cut.
        const QRect band =
            room.intersected(QRect(int(box.left()) - 4096, int(box.center().y()), 8192 + int(box.width()), 1))
                .boundingRect();
        if (band.isEmpty())
            return;
        const double cut = std::max(0.0, band.left() - box.left()) + std::max(0.0, box.right() - (band.right() + 1));
        if (cut > 1.5) {
            const QWidget* at = top ? top->childAt(box.center().toPoint()) : nullptr;
            clips.append({item.text(), at ? nameOf(at) : QString(), int(std::ceil(cut))});
        }
    }

    QWidget* top = nullptr;
    QList<ClippedText> clips;
};

class ClipDevice : public QPaintDevice {
public:
    explicit ClipDevice(QWidget* top) : m_size(top->size()) { m_engine.top = top; }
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

// Whether some of `w` shows on screen (not scrolled away inside a scroll area).
bool onScreen(const QWidget* w, const QWidget* top)
{
    return w->isVisibleTo(top) && !w->visibleRegion().isEmpty();
}

} // namespace

QList<ClippedText> clippedText(QWidget* widget)
{
    ClipDevice device(widget);
    widget->render(&device);
    QList<ClippedText> found = device.clips();
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->wordWrap() || !onScreen(label, widget) || label->text().isEmpty())
            continue;
        const int need = label->heightForWidth(label->width());
        if (need > label->height() + 1)
            found.append({label->text(), nameOf(label), need - label->height()});
    }
    return found;
}

QString describe(const ClippedText& clip)
{
    return QStringLiteral("%1px %2%3")
        .arg(clip.overflow)
        .arg(clip.where.isEmpty() ? QString() : clip.where + QStringLiteral(": "), clip.text.simplified());
}

} // namespace tidora::test
