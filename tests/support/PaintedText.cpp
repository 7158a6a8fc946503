// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PaintedText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QWidget>

namespace tidora::test {

namespace {

// Hands every text item on and draws nothing.
class TextEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones through other draw calls,
    // which would bypass drawTextItem.
    explicit TextEngine(TextVisitor visit) : QPaintEngine(QPaintEngine::AllFeatures), m_visit(std::move(visit)) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // The active painter goes along so that the visitor can read its state, such as the transform,
    // at the moment of drawing.
    void drawTextItem(const QPointF& at, const QTextItem& item) override { m_visit(at, item, painter()); }
    Type type() const override { return QPaintEngine::User; }

private:
    // The engine's own copy of the callback.
    TextVisitor m_visit;
};

class TextDevice : public QPaintDevice {
public:
    TextDevice(QSize size, TextVisitor visit) : m_size(size), m_engine(std::move(visit)) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // Describes a 96 dpi surface at pixel ratio 1. Millimetres are pixels × 25.4 / 96 in whole
    // numbers: 960 pixels give 254, and 100 give 26.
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
            // Qt expects this ratio multiplied by its fixed scale factor, so the unscaled factor
            // stands for 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const but has to return a pointer to a modifiable engine.
    mutable TextEngine m_engine;
};

} // namespace

// render() paints synchronously, so every call to `visit` is over when this returns and the
// callback may capture locals by reference.
void visitText(QWidget* widget, const TextVisitor& visit)
{
    TextDevice device(widget->size(), visit);
    widget->render(&device);
}

QStringList paintedText(QWidget* widget)
{
    QStringList texts;
    visitText(widget, [&texts](const QPointF&, const QTextItem& item, QPainter*) { texts << item.text(); });
    return texts;
}

} // namespace tidora::test
