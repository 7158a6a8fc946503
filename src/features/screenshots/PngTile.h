#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tidora::PngTile {

/// A PNG held in memory, decoded and shrunk by whole-pixel box averaging in one pass to the
/// smallest size that still covers `atLeast` (aspect kept). A null image when this path does not
/// handle the file: anything but a non-interlaced 8-bit grey, grey-alpha, RGB or RGBA picture
/// without a transparent colour key, a picture needing more than `maxRaw` bytes once inflated,
/// or a damaged file; the caller then reads it the general way.
QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw);

} // namespace tidora::PngTile
