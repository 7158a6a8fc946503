#include "Render.h"
#include "ClippedText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTextStream>
#include <QWidget>

namespace tidora::test {

bool renderToPng(QWidget* widget, const QString& path, qreal scale)
{
    if (!widget)
        return false;
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    if (widget->size().isEmpty())
        widget->adjustSize();
    QApplication::processEvents();
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // TIDORA_REPORT_CLIPPED=1: every picture also lists the texts it cuts off.
    if (qEnvironmentVariableIntValue("TIDORA_REPORT_CLIPPED") != 0)
        for (const ClippedText& clip : clippedText(widget))
            QTextStream(stderr) << "clipped " << path << ": " << describe(clip) << "\n";
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG");
}

} // namespace tidora::test
