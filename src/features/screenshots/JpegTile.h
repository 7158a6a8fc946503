#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tidora::JpegTile {

/// Whether `bytes` start the way every JPEG does.
bool looksLike(const QByteArray& bytes);

/// A JPEG held in memory, decoded straight to the smallest size (1/8 … 8/8 of the picture) that
/// covers `atLeast`, and turned upright by its Exif orientation: at an eighth from the blocks'
/// averages alone where the file allows it, otherwise by libjpeg's DCT scaling. A null image
/// for a damaged or truncated file, one whose decoded picture or the decoder's working memory would
/// pass `maxRaw` bytes, or one libjpeg cannot read.
QImage decode(const QByteArray& jpeg, QSize atLeast, qint64 maxRaw);

/// The picture at an eighth of its size from its blocks' averages alone, as stored (not turned);
/// what `decode` gives at that scale for a plain baseline file. Null for any other file.
QImage averages(const QByteArray& jpeg, qint64 maxRaw);

} // namespace tidora::JpegTile
