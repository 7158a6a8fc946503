#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tidora::PngTile {

/// A PNG held in memory, decoded by libspng row by row and shrunk as the rows arrive, by averaging
/// boxes of whole pixels, to the smallest size that still covers `atLeast` (aspect kept): no full-size
/// picture is ever built. A null image when this path leaves the file to the general reader: an
/// interlaced file, one whose picture would pass `maxRaw` bytes, or anything libspng refuses
/// (damaged, cut short, chunks past its limits).
QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw);

} // namespace tidora::PngTile
