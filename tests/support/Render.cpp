#include "Render.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QLayout>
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
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG");
}

} // namespace tidora::test
