// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/FCPFixtures.h"
#include "support/SizedFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QImage>

namespace tidora::test {

/// A picture of a screen, as a capture tool leaves it.
inline QByteArray samplePicture()
{
    QImage picture(32, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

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
    home.file(QStringLiteral("Desktop/Screenshot 2026-01-02 at 10.00.00.png"), samplePicture());
}

/// Enough of everything that the pages run taller than the window and under its bar: caches of
/// many applications, one of them keeping document versions (a row without a box), a container's
/// caches, an archive beside the installer, large files of the user's and of an application, a
/// Final Cut library with render files, captures over several months and a developer cache.
inline void fillMore(TestHome& home)
{
    for (int i = 1; i <= 8; ++i) {
        const QString id = QStringLiteral("com.example.app%1").arg(i);
        home.app(QStringLiteral("Applications/App %1.app").arg(i), id, QStringLiteral("App %1").arg(i));
        home.file(QStringLiteral("Library/Caches/%1/blob").arg(id), 1'100'000 + i * 10'000);
    }
    home.file(QStringLiteral("Library/Caches/com.example.app1/LocalHistory/v1"), 4096);
    home.file(QStringLiteral("Library/Containers/com.example.store/Data/Library/Caches/blob"), 1'300'000);
    home.file(QStringLiteral("Downloads/photos.zip"), 24 << 10);
    constexpr qint64 kLarge = 520'000'000;
    for (const char* rel : {"Movies/Trip.mov", "Documents/Disk.img", "Library/Application Support/Editor/model.bin"}) {
        const QString path = home.path(QString::fromLatin1(rel));
        home.dir(QFileInfo(path).path().mid(home.root().size() + 1));
        allocatedFile(path, kLarge);
    }
    fcpRenderFolders(home, QStringLiteral("Movies/Film.fcpbundle"), 2, 200'000);
    const QByteArray png = samplePicture();
    const QDate today = QDate::currentDate();
    for (int month = 1; month <= 4; ++month)
        for (int shot = 1; shot <= 4; ++shot) {
            const QDateTime when(today.addMonths(-month).addDays(shot - today.day() + 1), QTime(10, shot));
            const QString rel =
                QStringLiteral("Desktop/Screenshot %1 at %2.png")
                    .arg(when.toString(QStringLiteral("yyyy-MM-dd")), when.toString(QStringLiteral("hh.mm.ss")));
            home.file(rel, png);
            home.setTimes(rel, when);
        }
    home.file(QStringLiteral(".npm/_cacache/blob"), 2'000'000);
}

} // namespace tidora::test
