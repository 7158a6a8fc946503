// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotThumbs.h"

#include "features/screenshots/DesktopThumbnails.h"
#include "features/screenshots/JpegTile.h"
#include "features/screenshots/PngTile.h"
#include "features/screenshots/ThumbPool.h"
#include "features/screenshots/VideoFrame.h"
#include "platform/SafeRead.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::ShotThumbs {

namespace {

// Qt's own allocation limit for a decoded picture, kept for the libraries' paths too.
constexpr qint64 kMaxRawBytes = 256LL * 1024 * 1024;

// Longer than any tile needs, short enough that a covering strip stays a small picture.
constexpr int kMaxSide = 8192;

// Set when the application's pool ends: the frames still being read stop.
std::atomic<bool> g_ending{false};

QSize tilePixels(qreal pixelRatio)
{
    const qreal r = pixelRatio > 0 ? pixelRatio : 1;
    return {int(std::lround(kTile.width() * r)), int(std::lround(kTile.height() * r))};
}

QString extensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

// The smallest size with the picture's aspect that covers the tile. A strip (a PNG may be 1 pixel by
// 60 million) would cover it only at a length past any integer: its length stops at kMaxSide.
QSize coverSize(QSize source, QSize target)
{
    const qreal factor = std::max(qreal(target.width()) / source.width(), qreal(target.height()) / source.height());
    const auto side = [factor](int length, int least) {
        return std::max(least, int(std::min(std::ceil(length * factor), qreal(kMaxSide))));
    };
    return {side(source.width(), target.width()), side(source.height(), target.height())};
}

// The picture shrunk to just cover the tile; one already no larger is kept as it is.
QImage scaledToCover(const QImage& image, QSize target)
{
    const QSize cover = coverSize(image.size(), target);
    if (image.width() <= cover.width() && image.height() <= cover.height())
        return image;
    return image.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The file opened for reading without marking it used; -1 for anything but a regular file of a
// plausible size. Its size and modification time (whole seconds) where asked.
int openPicture(const QString& path, qint64* size = nullptr, qint64* modified = nullptr)
{
    const int fd = SafeRead::openAt(AT_FDCWD, QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxBytes) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = st.st_size;
    if (modified)
        *modified = st.st_mtim.tv_sec;
    return fd;
}

// Crops the middle of a picture at least as large as the tile, else fills the tile with it.
QImage cropToFill(const QImage& image, QSize target)
{
    if (image.isNull())
        return image;
    if (image.width() >= target.width() && image.height() >= target.height())
        return image.copy(
            QRect(QPoint((image.width() - target.width()) / 2, (image.height() - target.height()) / 2), target));
    return fill(image, target);
}

// Qt's readers, asked for no more than covers the tile (those that can decode smaller do).
QImage viaReader(QIODevice* device, QSize target)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && qint64(stored.width()) * stored.height() * 4 > kMaxRawBytes)
        return {}; // the libraries' limit: asked for a smaller size, a reader would still decode it all
    if (stored.isValid() && !stored.isEmpty()) {
        QSize wanted = target;
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            wanted.transpose(); // the size applies before the picture is turned
        const QSize cover = coverSize(stored, wanted);
        if (cover.width() < stored.width() || cover.height() < stored.height())
            reader.setScaledSize(cover);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    return cropToFill(scaledToCover(image, target), target);
}

QImage still(const QString& path, QSize target)
{
    qint64 bytes = 0, modified = 0;
    const int fd = openPicture(path, &bytes, &modified);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // The picture the desktop's file manager already made of it, when one is valid and large enough.
    const QImage made = DesktopThumbnails::find(DesktopThumbnails::cacheFolder(), path, modified, target);
    if (!made.isNull())
        return cropToFill(scaledToCover(made, target), target);
    const QByteArray head = file.peek(8);
    const bool jpeg = JpegTile::looksLike(head), png = head.startsWith("\x89PNG");
    if (!jpeg && !png)
        return viaReader(&file, target);
    // Decoded from memory straight to about tile size: JPEG at the smallest covering eighth, PNG
    // shrunk row by row as it is decoded.
    const QByteArray content = file.readAll();
    if (content.size() != bytes)
        return {};
    const QImage small =
        jpeg ? JpegTile::decode(content, target, kMaxRawBytes) : PngTile::decode(content, target, kMaxRawBytes);
    if (!small.isNull())
        return cropToFill(scaledToCover(small, target), target);
    QBuffer buffer;
    buffer.setData(content);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return viaReader(&buffer, target);
}

QImage frame(const QString& path, QSize target)
{
    const int fd = openPicture(path);
    if (fd < 0)
        return {};
    const VideoFrame::Deadline deadline{std::chrono::steady_clock::now() + kFrameTime,
                                        [] { return std::chrono::steady_clock::now(); }, &g_ending};
    const QImage picture = VideoFrame::grab(fd, target, deadline);
    ::close(fd);
    return cropToFill(picture, target);
}

} // namespace

QImage fill(const QImage& source, QSize target)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0 || target.isEmpty())
        return source;
    const qreal factor = std::max(qreal(target.width()) / source.width(), qreal(target.height()) / source.height());
    const QSizeF drawn(source.width() * factor, source.height() * factor);
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(QPointF((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2), drawn),
                source);
    return out;
}

QImage make(const QString& path, qreal pixelRatio)
{
    const QSize target = tilePixels(pixelRatio);
    const QString ext = extensionOf(path);
    QImage image;
    if (ext == QLatin1String("mov")) {
        image = frame(path, target);
    } else if (ext != QLatin1String("heic")) {
        // Debian's Qt has no HEIF reader; asking would only try every plug-in in turn.
        image = still(path, target);
    }
    if (!image.isNull())
        image.setDevicePixelRatio(pixelRatio > 0 ? pixelRatio : 1);
    return image;
}

QThreadPool* pool()
{
    // Owned by the application, whose end waits for a still picture being made (a pool left to the
    // end of the process would race the image plug-ins' teardown) but stops the recordings.
    static QThreadPool* threads = [] {
        auto* p = new ThumbPool(g_ending, QCoreApplication::instance());
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return threads;
}

} // namespace tidora::ShotThumbs
