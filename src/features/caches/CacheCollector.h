// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"
#include "core/RunningOwner.h"
#include "features/apps/InstalledApp.h"
#include "features/caches/CacheAppIndex.h"
#include "features/caches/CacheKind.h"
#include "platform/CloudFolders.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

// What the sources of the caches scan share: the folder tests, the candidates they gather before
// anything is measured, and the vendor and internal-cache searches. Internal to the scan.
namespace tidora {
class LinuxPlaces;
}

namespace tidora::CacheScan {

/// One folder (or, for a session log, one file) a source found, with what the item will say.
struct Candidate {
    QString path;
    CacheKind kind;
    QString name;
    const InstalledApp* app;
    std::optional<QString> bundleID;
    Risk risk;
    QList<const InstalledApp*> related;
    /// How the owner's processes are recognised beyond the applications above.
    QList<RunningOwner> processes;
    qint64 size = 0;
    /// Only unsure of its owner, in a place that holds nothing but caches.
    bool unsureOwner = false;
};

/// Whether the path is a folder, links followed.
bool isFolder(const QString& path);
/// Whether an entry of any kind is there.
bool existsAny(const QString& path);
/// Direct entries without the hidden ones, in name order; none for a folder that cannot be listed.
QStringList listNames(const QString& folder);
QString join(const QString& folder, const QString& name);
/// The identifier of an application that has one.
std::optional<QString> idOf(const InstalledApp* app);

class Collector {
public:
    /// Reads where the sync clients keep their folders: nothing in one is a candidate.
    explicit Collector(const CacheAppIndex& index) : m_index(index), m_cloud(CloudFolders::read()) {}

    QList<Candidate> take() { return std::move(m_found); }
    const CacheAppIndex& index() const { return m_index; }

    /// Adds a folder that is no link; whether it is large enough is decided after measuring.
    void add(const QString& path, CacheKind kind, const QString& name, const InstalledApp* app,
             std::optional<QString> bundleID, Risk risk, QList<const InstalledApp*> related = {},
             QList<RunningOwner> processes = {});
    /// Adds a regular file that is no link (a log or cache file kept on its own).
    void addFile(const QString& path, CacheKind kind, const QString& name, Risk risk, const InstalledApp* app = nullptr,
                 QList<RunningOwner> processes = {});

    /// While set, a folder graded check for want of an owner may still be chosen by the user: the
    /// places being read hold nothing but caches, whoever wrote them.
    void setUnsureOwnerChoosable(bool choosable) { m_unsureChoosable = choosable; }

    /// A folder that no app matched but that names a vendor with apps installed: one item per folder
    /// inside it. False, with nothing added, for any other folder.
    bool addVendorFolder(const QString& folder, const InstalledApp* app, CacheKind kind, bool safeWhenUnknown);

    /// The cache folders below `folder`, `depth` + 1 levels down at most (depth 3: folder/a,
    /// folder/a/b, folder/a/b/c, folder/a/b/c/d), not entering a cache folder or a large game or
    /// user-data tree. `extraNames` (lowercased) count as cache folder names too.
    QStringList internalCaches(const QString& folder, int depth, const QStringList& extraNames = {}) const;
    /// Adds the internal caches of an application's data folder `entry` (named `name`), owned by `app`;
    /// in a vendor's folder that no app matched, each cache belongs to the app its subfolder names.
    /// `programs` go with the caches `app` owns.
    void addInternalCaches(const QString& entry, const QString& name, const InstalledApp* app,
                           const QStringList& extraNames = {}, const QList<RunningOwner>& processes = {});

private:
    void append(Candidate candidate);

    const CacheAppIndex& m_index;
    const CloudFolders m_cloud;
    QList<Candidate> m_found;
    bool m_unsureChoosable = false;
};

/// The owners the Linux sources name themselves (browsers, the desktop's and the system's caches,
/// Steam), made once per scan and kept at stable addresses for the candidates that point at them.
class LinuxOwners {
public:
    struct Fixed {
        const InstalledApp* app = nullptr;
        QList<RunningOwner> processes;
    };
    /// The fixed owner of a cache or config folder named `folderName`; no app for none.
    Fixed ofFolder(const QString& folderName);
    /// The fixed owner of a file at the top of the cache home; no app for none.
    Fixed ofFile(const QString& fileName);
    /// Steam: the installed application that stands for it, else the fixed owner.
    Fixed steam(const CacheAppIndex& index);

private:
    Fixed fixed(const QString& name, const QString& id, const QStringList& exeNames, const QString& fallbackName);

    std::deque<InstalledApp> m_apps;
};

/// The Linux counterparts of the Mac sources: $XDG_CACHE_HOME (folders, files, logs), ~/.thumbnails,
/// Flatpak and Snap caches, caches inside $XDG_CONFIG_HOME and a Flatpak's settings and data,
/// Steam's caches and logs, $XDG_STATE_HOME logs and the session's logs.
void scanLinux(Collector& c, const LinuxPlaces& places, LinuxOwners& owners);

/// How the processes of an installed application are recognised, when its kind says more than its
/// bundle identifier: its running match, and its program's executable name. None for a bundle.
QList<RunningOwner> processesOf(const InstalledApp& app);

/// Whether the owner is a browser and the folder lies in its web applications' offline data
/// ("Service Worker", "CacheStorage"), which the scan leaves alone.
bool isOfflineData(const InstalledApp* owner, const QStringList& parts);

} // namespace tidora::CacheScan
