// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"
#include "core/RunningOwner.h"
#include "features/caches/CacheKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// One cache folder (or a lone cache or log file) found by the caches scan; told apart by its path.
struct CacheItem {
    /// The folder, as an absolute, cleaned path; cleaning moves the whole folder.
    QString url;
    CacheKind kind = CacheKind::app;
    /// The owning application's name, else a name made from the folder.
    QString appName;
    /// Bundle of the owning application; absent when no single owner was found.
    std::optional<QString> appURL;
    /// The owner is known though no bundle stands for it: the Linux owners the scan names itself
    /// (the browsers, the desktop's and the system's own caches, Steam).
    bool namedOwner = false;
    std::optional<QString> bundleID;
    /// Identifiers of the applications that may own the folder when no single one does.
    QStringList relatedIDs;
    /// How the owner's processes are recognised where a bundle identifier says nothing: a Linux
    /// application's program, Flatpak, snap or AppImage, or a known program's executable names;
    /// the candidates' when no single owner was found.
    QList<RunningOwner> processes;
    /// Graded check only because no owner was found, in a place that holds nothing but caches: the
    /// user may choose it, it is never chosen in advance.
    bool unsureOwner = false;
    Risk risk = Risk::safe;
    /// Allocated bytes of the folder tree at scan time.
    qint64 size = 0;
    bool selected = false;
    /// An owning application was running when the scan finished.
    bool running = false;

    const QString& id() const { return url; }
    /// Whose folder it is is certain: an installed application's, or an owner the scan names itself.
    bool isKnownApp() const { return appURL.has_value() || namedOwner; }
    /// Whether the user may choose it: graded safe, or only unsure of its owner.
    bool isChoosable() const { return risk == Risk::safe || (risk == Risk::check && unsureOwner); }
    /// Every application whose running keeps the folder in place: the owner's and the candidates'
    /// bundle identifiers, then `processes`.
    QList<RunningOwner> owners() const
    {
        QList<RunningOwner> all;
        if (bundleID)
            all << RunningOwner(*bundleID);
        for (const QString& id : relatedIDs)
            all << RunningOwner(id);
        all << processes;
        return all;
    }

    bool operator==(const CacheItem&) const = default;
};

} // namespace tidora
