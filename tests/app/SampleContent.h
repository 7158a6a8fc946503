// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QBuffer>
#include <QImage>

namespace tidora::test {

/// Something for the panes to list, kept small: an application with caches of its own and of a
/// removed one, two downloads, a screenshot, so the rows, boxes, tiles and bars the panes draw are
/// there to be read and walked.
inline void fillSample(TestHome& home)
{
    home.app(QStringLiteral("Applications/Sample.app"), QStringLiteral("com.example.sample"), QStringLiteral("Sample"));
    // Caches under a megabyte are not listed.
    home.file(QStringLiteral("Library/Caches/com.example.sample/blob"), 1'500'000);
    home.file(QStringLiteral("Library/Caches/com.example.gone/blob"), 1'200'000);
    home.file(QStringLiteral("Library/Logs/com.example.gone/log.txt"), 16 << 10);
    home.file(QStringLiteral("Downloads/Setup 2.1.dmg"), 48 << 10);
    home.file(QStringLiteral("Downloads/notes.pdf"), 8 << 10);
    QImage picture(32, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    home.file(QStringLiteral("Desktop/Screenshot 2026-01-02 at 10.00.00.png"), png);
}

} // namespace tidora::test
