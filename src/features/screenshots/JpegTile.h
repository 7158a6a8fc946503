#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tidora::JpegTile {

/// Whether `bytes` start the way every JPEG does.
bool looksLike(const QByteArray& bytes);

/// A JPEG held in memory, decoded by libjpeg's DCT scaling straight to the smallest size (1/8 … 8/8
/// of the picture) that covers `atLeast`, and turned upright by its Exif orientation. A null image
/// for a damaged or truncated file, one whose decoded picture or the decoder's working memory would
/// pass `maxRaw` bytes, or one libjpeg cannot read.
QImage decode(const QByteArray& jpeg, QSize atLeast, qint64 maxRaw);

} // namespace tidora::JpegTile
