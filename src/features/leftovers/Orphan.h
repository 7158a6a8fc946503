// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "platform/CloudFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

class ScanSizes;

/// The leftovers of one removed application; its identity is `bundleID`. Value type; the helpers
/// are plain text tests on paths, any thread.
struct Orphan {
    /// Lower-cased bundle identifier the paths belong to.
    QString bundleID;
    QString name;
    /// Re-creatable leftovers (caches, logs, window state …), largest first.
    QList<CleanTarget> files;
    /// The application's own data, largest first.
    QList<CleanTarget> kept;
    /// Whether `files` is chosen for cleaning.
    bool selected = false;
    /// Whether `kept` is chosen for cleaning.
    bool dataSelected = false;

    bool operator==(const Orphan&) const = default;

    /// The leftovers at `paths`, measured: each in `files` or `kept` as its place says, largest first;
    /// a path that holds no blocks (or is gone), or that lies in a folder of `cloud` where it really
    /// is, left out. Blocks on the folders it measures.
    static Orphan measured(const QStringList& paths, ScanSizes* sizes, const CloudFolders& cloud);

    /// The labels of every path of `files` then `kept`, each once, sorted, joined with " · ".
    QString kinds() const;
    qint64 filesSize() const;
    qint64 keptSize() const;

    /// Whether the path shows the application once ran (window state, a container, web data).
    static bool provesApp(const QString& path);
    /// Whether the path is re-created by the application (caches, logs, web data, window state,
    /// launch agents; in the home's XDG folders caches, launchers and autostart entries).
    static bool isDisposable(const QString& path);
    /// Whether the path lies in a container or a group container, a Flatpak's ~/.var/app or a
    /// snap's ~/snap.
    static bool isContainer(const QString& path);
    /// The translated kind of a leftover path ("캐시", "환경설정", …; "기타" when none fits).
    static QString label(const QString& path);
};

} // namespace tidora
