// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tidora::JpegTile {

/// Whether `bytes` start the way every JPEG does.
bool looksLike(const QByteArray& bytes);

/// A JPEG held in memory, decoded by libjpeg straight to the smallest scale (1/8 … 8/8) that covers
/// `atLeast` — an eighth for a screen-sized capture, which libjpeg makes from the blocks' averages
/// alone — with the fast transform and plain colour upsampling, and turned upright by its Exif
/// orientation. A file that ends early, or lacks its end marker, gives the rows it holds and the rest
/// filled, as Qt shows it. A null image when libjpeg cannot read the file, or its whole picture or
/// libjpeg's working memory would pass `maxRaw` bytes.
QImage decode(const QByteArray& jpeg, QSize atLeast, qint64 maxRaw);

} // namespace tidora::JpegTile
