// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPLibrary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

class DirReader;
class ScanSizes;

/// The Final Cut library scan as plain functions: which library bundles count, and what cache media
/// each holds. Of a library only the folder names of the cache kinds, its event folders and their
/// "Original Media" are read; the rest of its format is never needed. Every listing skips hidden
/// entries and names that are not valid UTF-8 and treats a folder it cannot read as empty. Blocking;
/// any thread; touches no store. `reader` null means the plain system calls.
namespace FCPScan {

/// The candidates of the Movies folder of `home` (the videos folder the desktop names, in any
/// language, else ~/Movies): its entries whose extension is exactly "fcpbundle",
/// then, for every other entry that is a folder, that folder's entries with that extension, in
/// listing order. Deeper levels are left to the search.
QStringList walkMovies(const QString& home, const DirReader* reader = nullptr);

/// The candidates that count, in order, as found: existing folders (links followed) outside every
/// Trash (a volume's ".Trash", ".Trashes", ".Trash-$uid", ".Trash/$uid" and the home Trash under
/// $XDG_DATA_HOME) and outside cloud folders, each cleaned path once (the first one wins).
QStringList keep(const QStringList& candidates);

/// The library at `library` (as found) measured: per kind, the entries of its cache folders in the
/// library and in each event folder. A cache folder counts only when it is a folder, not a link, and
/// lies inside the library once every link is resolved. Proxies and optimised media count only when
/// their event's "Original Media" holds a source of the same name (without extension, any case) that
/// is no link and has blocks; otherwise the event counts as offline.
FCPLibrary analyze(const QString& library, const DirReader* reader = nullptr, ScanSizes* sizes = nullptr);

/// Search hits of the whole computer (paths under the resolved home are written under `home` as
/// given) plus the Movies walk, kept, analysed and ordered by their bytes of all kinds, largest
/// first (stable). Every analysed library is returned, those without cache media too.
QList<FCPLibrary> collect(const QStringList& found, const QString& home, ScanSizes* sizes = nullptr);

/// Where a library whose parent folder is `parent` lies, for display: "외장 · A › B" for a folder
/// /Volumes/A/B or a folder A/B of a Linux volume parent (/media/$USER, /run/media/$USER, /mnt),
/// else the folder with the home shown as "~". Translated now.
QString location(const QString& parent);
QString location(const QString& parent, const QStringList& volumeParents);
/// A file name without its extension ("Clip.mov" → "Clip"; a leading dot starts no extension).
QString stem(const QString& name);

} // namespace FCPScan

} // namespace tidora
