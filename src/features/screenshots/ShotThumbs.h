// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>

class QThreadPool;

namespace tidora {

/// Tile pictures of screenshots and recordings, the stand-in for the system's thumbnail service:
/// a still image comes from the desktop's own thumbnail of it when a valid one is large enough
/// (`DesktopThumbnails`), else it is decoded by libraries straight to about tile size (JPEG by
/// libjpeg at the smallest covering eighth, PNG by libspng shrunk row by row; what they refuse by
/// Qt's readers asked for a scaled size); a recording gives one frame through `VideoFrame`, within
/// `kFrameTime`; either is cropped to fill the tile. Blocking; any thread; `pool()` is where the store runs it.
namespace ShotThumbs {

/// The tile in points; the picture is this times the screen's pixel ratio.
inline constexpr QSize kTile{168, 104};
/// Files above this are not what a screenshot is; they get the file icon.
inline constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;
/// A recording whose frame takes longer is given up: it gets the file icon.
inline constexpr std::chrono::seconds kFrameTime{10};

/// The tile picture of the file at `path` for a screen of `pixelRatio`, or a null image when none can
/// be made (empty, too large, undecodable, HEIC, no regular file, a recording past its deadline).
QImage make(const QString& path, qreal pixelRatio);
/// `source` scaled to cover `target` and cropped to it, centred. A null or empty source comes back
/// unchanged.
QImage fill(const QImage& source, QSize target);
/// Two threads of their own, so thumbnails never wait behind a scan and a scan never waits for them.
/// The application owns them; its end stops the recordings still being read (`ThumbPool`).
QThreadPool* pool();

} // namespace ShotThumbs

} // namespace tidora
