// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>

namespace tidora::PngTile {

/// The text chunks of a PNG (tEXt, zTXt, iTXt), by keyword.
using Texts = QHash<QByteArray, QByteArray>;

/// A PNG held in memory, decoded by libspng row by row and shrunk as the rows arrive, by averaging
/// boxes of whole pixels, to the smallest size that still covers `atLeast` (aspect kept): no full-size
/// picture is ever built. Checksums are not verified: a tile needs no proof of every byte, and damage
/// they would have caught either stops the decoder or shows in the picture. A null image when this
/// path leaves the file to the general reader: an interlaced file, one whose picture would pass
/// `maxRaw` bytes, or anything libspng refuses (damaged, cut short, chunks past its limits).
/// With `texts`, also the file's text chunks, before and after its pixels (those libspng can read).
QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw, Texts* texts = nullptr);

} // namespace tidora::PngTile
