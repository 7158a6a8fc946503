// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tidora {

/// The thumbnails a Linux desktop has already made of its files (the freedesktop thumbnail cache:
/// `$XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large}/<MD5 of the file's URI>.png`), the
/// counterpart of the system's shared thumbnails. A file manager has usually made them for the
/// screenshots it showed; one of them is a far smaller decode than the capture. Only read, never
/// written: the cache belongs to the desktop. Stateless; any thread.
namespace DesktopThumbnails {

/// `$XDG_CACHE_HOME/thumbnails`; under ~/.cache when the variable is unset or relative.
QString cacheFolder();

/// The URI the cache knows a local file by: "file://" and the bytes of its absolute path, escaped as
/// GLib escapes them (what GNOME and the other thumbnailers hash).
QByteArray uriOf(const QString& path);

/// The name of the cache's picture for `uri`: its MD5 in lower-case hex, then ".png".
QString fileNameOf(const QByteArray& uri);

/// The cache's picture of the file at `path`, last modified at `modified` (whole seconds since the
/// epoch), shrunk as `PngTile` shrinks but never below `atLeast`: from the smallest size folder
/// holding one that is valid (its "Thumb::URI" is the file's URI, its "Thumb::MTime" the file's
/// modification time) and covers `atLeast`. A null image when there is none: absent, stale, made
/// for another file, too small or undecodable.
QImage find(const QString& cacheFolder, const QString& path, qint64 modified, QSize atLeast);

} // namespace DesktopThumbnails

} // namespace tidora
