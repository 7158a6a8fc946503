// SPDX-License-Identifier: GPL-3.0-or-later
#include "Render.h"
#include "ClippedText.h"

#include "support/ClippedText.h"
#include "support/PaintedText.h"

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
    QDir().mkpath(QFileInfo(path).path());
    // TIDORA_CLIPPED=1 lists, for every picture, the texts that do not fit where they are drawn
    // and those shown elided.
    if (qEnvironmentVariableIsSet("TIDORA_CLIPPED")) {
        QTextStream out(stdout);
        for (const ClippedText& clip : clippedText(widget))
            out << QFileInfo(path).fileName() << ": " << describe(clip) << '\n';
        for (const QString& area : overflowingScrollAreas(widget))
            out << QFileInfo(path).fileName() << ": content wider than " << area << '\n';
        // Elided texts fit, but one elided beside plenty of room is worth a look.
        for (const QString& text : paintedText(widget))
            if (text.contains(QChar(0x2026)))
                out << QFileInfo(path).fileName() << ": elided \"" << text << "\"\n";
    }
    return image.save(path, "PNG");
}

} // namespace tidora::test
