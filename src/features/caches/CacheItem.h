#pragma once

#include "core/Risk.h"
#include "features/caches/CacheKind.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// One cache folder found by the caches scan; told apart by its path.
struct CacheItem {
    /// The folder, as an absolute, cleaned path; cleaning moves the whole folder.
    QString url;
    CacheKind kind = CacheKind::app;
    /// The owning application's name, else a name made from the folder.
    QString appName;
    /// Bundle of the owning application; absent when no single owner was found.
    std::optional<QString> appURL;
    /// The owner is known though no bundle stands for it: the Linux owners the scan names itself
    /// (the browsers, the desktop's thumbnails).
    bool namedOwner = false;
    std::optional<QString> bundleID;
    /// Identifiers of the applications that may own the folder when no single one does.
    QStringList relatedIDs;
    /// Linux programs (executable names, a Flatpak's id, a snap's name) whose processes mean the
    /// owner runs, for owners no installed application stands for.
    QStringList programs;
    Risk risk = Risk::safe;
    /// Allocated bytes of the folder tree at scan time.
    qint64 size = 0;
    bool selected = false;
    /// An owning application was running when the scan finished.
    bool running = false;

    const QString& id() const { return url; }
    /// Whose folder it is is certain: an installed application's, or an owner the scan names itself.
    bool isKnownApp() const { return appURL.has_value() || namedOwner; }

    bool operator==(const CacheItem&) const = default;
};

} // namespace tidora
