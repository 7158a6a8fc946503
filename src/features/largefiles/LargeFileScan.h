// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/largefiles/LargeFile.h"
#include "platform/CloudFolders.h"
#include "platform/LinuxPlaces.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <optional>

namespace tidora {

class AppIndex;
class DirReader;
class Metadata;

/// The large-file scan as plain functions: which files of the home reach a size, and the record of
/// each. Blocking; any thread; touches no store.
namespace LargeFileScan {

/// The user's folders that are walked to the end even when the search gives up, where the desktop
/// keeps them (any language), else under their English names in the home (Movies for the videos).
inline constexpr std::array<LinuxPlaces::UserDir, 6> kWalkFolders{
    LinuxPlaces::UserDir::desktop, LinuxPlaces::UserDir::documents, LinuxPlaces::UserDir::downloads,
    LinuxPlaces::UserDir::videos,  LinuxPlaces::UserDir::music,     LinuxPlaces::UserDir::pictures};

struct SearchOptions {
    /// Null: the plain system calls.
    const DirReader* reader = nullptr;
    /// After this the search stops looking outside the six folders and keeps what it has; the six
    /// folders are walked to the end.
    std::chrono::milliseconds limit{60000};
};

/// The candidates: regular files of the home whose length is at least `min`, sorted by path. One
/// pass serves both the home-wide search and the walk of the six folders, whose finds it already
/// holds. Every hidden folder of the home is searched (Linux applications keep their data there:
/// ~/.cache, ~/.local, ~/.var, ~/.lmstudio, …), and so are the XDG folders wherever they lie in the
/// home; other hidden entries are never entered, nor are Trash folders, the places the safety guard
/// forbids among the hidden ones, and the insides of packages; links are never followed, names that
/// are not valid UTF-8 never returned. The home, and any of the six folders that is a link to a folder elsewhere,
/// are walked where they lead, and every path comes back spelled under `home` as given.
QStringList find(const QString& home, qint64 min, const SearchOptions& options = {});

/// Whether the path lies where nothing is ever listed: in a media library, an application bundle,
/// a Trash (the home Trash `homeTrash` included) or a cloud-synchronised folder.
bool isExcluded(const QString& path, const QString& homeTrash);

/// What `make` reads besides the file.
struct Context {
    QString home;
    QString homeTrash;
    /// The places the safety guard forbids among the hidden ones (keys, Tidora's own data).
    QStringList forbidden;
    const AppIndex* apps = nullptr;
    const Metadata* metadata = nullptr;
    /// The language of `kind`.
    QLocale locale;
    /// Where the Linux applications' data lies; none: only the Library has owners.
    std::optional<LinuxPlaces> places;
    /// The folders the sync clients' settings name.
    CloudFolders cloud;
};

/// What a scan of `home` reads: its Trash, the file system's metadata, the interface language, its
/// Linux places, the sync clients' folders, and `apps` (kept by reference).
Context contextFor(const QString& home, const AppIndex& apps);

/// The record of one candidate, or none when it is excluded, a folder, in a cloud folder (as written
/// or where it really lies) or inside a package, or when its allocated size is below `min` (a sparse file, a link, a
/// file gone since). A file in a hidden folder of the home or an XDG folder is a Linux application's data, graded and
/// owned as a Library file is: its owner named from the folder (the installed application it
/// names, where one does), `danger`, or `check` for a cache.
std::optional<LargeFile> make(const QString& path, qint64 min, const Context& context);

/// `find`, then `make` for each candidate in order, with the application index built once from
/// `apps` and the file system's metadata.
QList<LargeFile> scan(const QString& home, qint64 min, const QList<InstalledApp>& apps);

} // namespace LargeFileScan

} // namespace tidora
