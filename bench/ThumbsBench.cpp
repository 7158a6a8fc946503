// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshot tiles: 300 screen-sized captures (2880 × 1800, PNG and JPEG) made into 336 × 208 tiles
// (168 × 104 points at a pixel ratio of 2), the way the screenshots pane does it and the naive way:
//   tidora-bench shots-home DIR            writes the captures once
//   tidora-bench shots-desktop DIR CACHE   writes the pictures a file manager would have left of them
//                                           in CACHE/thumbnails/x-large (the size a pixel ratio of 2
//                                           takes), as a desktop's cache holds them; made once
//   tidora-bench thumbs DIR MODE [THREADS [png|jpg]]
//                                           MODE: tidora (scaled decode) or naive (full decode, then
//                                           QImage::scaled); THREADS 1 unless given (the pane uses 2);
//                                           png or jpg: only the captures of that format
// Prints the seconds to stderr and the number of tiles made to stdout. bench/thumbs-vs-peers runs both
// against vipsthumbnail in one go.
#include "BenchCommands.h"

#include "features/screenshots/DesktopThumbnails.h"
#include "features/screenshots/ShotThumbs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>

namespace {

namespace DesktopThumbnails = tidora::DesktopThumbnails;
using tidora::ShotThumbs::fill;
using tidora::ShotThumbs::make;

constexpr int kShots = 300;

// A capture with the detail of a real one: gradients, panels and sharp edges everywhere.
QImage capture(int n)
{
    QImage image(2880, 1800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient desk(0, 0, 2880, 1800);
    desk.setColorAt(0, QColor::fromHsv((n * 37) % 360, 110, 230));
    desk.setColorAt(1, QColor::fromHsv((n * 37 + 60) % 360, 160, 150));
    p.fillRect(image.rect(), desk);
    p.setBrush(QColor(250, 250, 252));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(300, 200, 2280, 1400), 30, 30);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv((n * 13 + i * 29) % 360, 40 + i % 120, 160 + i % 90));
        p.drawRoundedRect(QRectF(360 + (i % 6) * 360, 260 + (i / 6) * 130, 300 - (i * 17) % 120, 90), 12, 12);
    }
    p.setPen(QPen(QColor(30, 30, 40), 3));
    for (int y = 0; y < 1800; y += 23)
        p.drawLine(QPointF(0, y), QPointF(2880, (y * 7 + n) % 1800));
    return image;
}

int shotsHome(int argc, char** argv)
{
    const auto folder = tidora::bench::outputFolder(argc, argv, "tidora-bench shots-home DIR");
    if (!folder)
        return 2;
    const QString dir = *folder;
    QCoreApplication app(argc, argv);
    QDir().mkpath(dir);
    for (int n = 0; n < kShots; ++n) {
        const QString name = QStringLiteral("%1/Screenshot %2.%3").arg(dir).arg(n, 3, 10, QLatin1Char('0'));
        const bool png = n % 2 == 0;
        const QString path = name.arg(png ? QStringLiteral("png") : QStringLiteral("jpg"));
        if (!QFileInfo::exists(path))
            capture(n).save(path, nullptr, png ? -1 : 90);
    }
    return 0;
}

// The x-large pictures of the desktop's thumbnail cache, 512 pixels on the longer side, with the texts
// that make them valid for their captures. Prints how many are valid now.
int shotsDesktop(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tidora-bench shots-desktop DIR CACHE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString dir = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    const QString cache = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/thumbnails");
    const QString folder = cache + QStringLiteral("/x-large");
    QDir().mkpath(folder);
    int valid = 0;
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString& name : names) {
        const QString path = dir + QLatin1Char('/') + name;
        const qint64 modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
        if (DesktopThumbnails::find(cache, path, modified, QSize(336, 208)).isNull()) {
            QImageReader reader(path);
            reader.setScaledSize(reader.size().scaled(512, 512, Qt::KeepAspectRatio));
            QImage picture = reader.read();
            const QByteArray uri = DesktopThumbnails::uriOf(path);
            picture.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
            picture.setText(QStringLiteral("Thumb::MTime"), QString::number(modified));
            picture.save(folder + QLatin1Char('/') + DesktopThumbnails::fileNameOf(uri), "png");
        }
        valid += DesktopThumbnails::find(cache, path, modified, QSize(336, 208)).isNull() ? 0 : 1;
    }
    std::printf("%d\n", valid);
    return valid == names.size() ? 0 : 1;
}

QImage naive(const QString& path, qreal ratio)
{
    QImage image(path);
    if (image.isNull())
        return {};
    const QSize target(int(168 * ratio), int(104 * ratio));
    return fill(image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation), target);
}

int thumbs(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tidora-bench thumbs DIR tidora|naive [THREADS [png|jpg]]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[0]);
    const bool isNaive = std::strcmp(argv[1], "naive") == 0;
    const int threads = argc >= 3 ? std::atoi(argv[2]) : 1;
    const QStringList formats = argc >= 4 ? QStringList{QStringLiteral("*.") + QString::fromLatin1(argv[3])}
                                          : QStringList{QStringLiteral("*.png"), QStringLiteral("*.jpg")};
    QStringList files;
    for (const QString& name : QDir(dir).entryList(formats, QDir::Files))
        files << dir + QLatin1Char('/') + name;
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, threads));
    std::atomic<int> made{0};
    QElapsedTimer timer;
    timer.start();
    QtConcurrent::blockingMap(&pool, files, [&](const QString& path) {
        const QImage tile = isNaive ? naive(path, 2) : make(path, 2);
        if (tile.size() == QSize(336, 208))
            ++made;
    });
    std::fprintf(stderr, "%.3f\n", timer.nsecsElapsed() / 1e9);
    std::printf("%d\n", made.load());
    return made == files.size() ? 0 : 1;
}

const tidora::bench::Register home("shots-home", &shotsHome);
const tidora::bench::Register desktop("shots-desktop", &shotsDesktop);
const tidora::bench::Register reg("thumbs", &thumbs);

} // namespace
