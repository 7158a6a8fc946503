// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheCollector.h"

#include "core/FS.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace tidora::CacheScan {

namespace {

// Names of the cache folders collected inside application-support folders, lowercased.
const QSet<QString> kCacheFolderNames{
    QStringLiteral("cache"),       QStringLiteral("code cache"),      QStringLiteral("gpucache"),
    QStringLiteral("dawncache"),   QStringLiteral("dawnwebgpucache"), QStringLiteral("dawngraphitecache"),
    QStringLiteral("shadercache"),
};
// Large game and user-data trees the internal-cache search never enters.
const QSet<QString> kSkippedFolderNames{QStringLiteral("steamapps"), QStringLiteral("games"), QStringLiteral("saves"),
                                        QStringLiteral("savegames"), QStringLiteral("userdata")};
// Browsers keep web applications' offline data under these folder names, beside their real caches.
const QSet<QString> kBrowsers{
    QStringLiteral("com.google.chrome"),          QStringLiteral("com.google.chrome.beta"),
    QStringLiteral("com.google.chrome.canary"),   QStringLiteral("com.microsoft.edgemac"),
    QStringLiteral("com.brave.browser"),          QStringLiteral("com.vivaldi.vivaldi"),
    QStringLiteral("company.thebrowser.browser"), QStringLiteral("com.operasoftware.opera"),
    QStringLiteral("org.chromium.chromium"),      QStringLiteral("com.naver.whale"),
    QStringLiteral("org.mozilla.firefox"),
};
const QSet<QString> kOfflineDataFolders{QStringLiteral("service worker"), QStringLiteral("cachestorage")};

const QString kSeparator = QStringLiteral(" \u00B7 ");

bool statFollowing(const QString& path, struct stat* st)
{
    return ::stat(QFile::encodeName(path).constData(), st) == 0;
}

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool isFolder(const QString& path)
{
    struct stat st {};
    return statFollowing(path, &st) && S_ISDIR(st.st_mode);
}

bool existsAny(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// In name order so that equal sizes sort the same every time.
QStringList listNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

std::optional<QString> idOf(const InstalledApp* app)
{
    if (!app || app->bundleID.isEmpty())
        return std::nullopt;
    return app->bundleID;
}

void Collector::append(Candidate candidate)
{
    // Judged where it really is: ~/.cache may be a link into a synced folder.
    if (FS::liesInCloud(candidate.path, m_cloud))
        return;
    candidate.unsureOwner = m_unsureChoosable && !candidate.app && candidate.risk == Risk::check;
    m_found.append(std::move(candidate));
}

void Collector::add(const QString& path, CacheKind kind, const QString& name, const InstalledApp* app,
                    std::optional<QString> bundleID, Risk risk, QList<const InstalledApp*> related,
                    QList<RunningOwner> processes)
{
    // A link test that fails counts as no link.
    if (!isFolder(path) || FS::isSymlink(path))
        return;
    append(
        {QDir::cleanPath(path), kind, name, app, std::move(bundleID), risk, std::move(related), std::move(processes)});
}

void Collector::addFile(const QString& path, CacheKind kind, const QString& name, Risk risk, const InstalledApp* app,
                        QList<RunningOwner> processes)
{
    if (!isRegularFile(path))
        return;
    append({QDir::cleanPath(path), kind, name, app, idOf(app), risk, {}, std::move(processes)});
}

bool Collector::addVendorFolder(const QString& folder, const InstalledApp* app, CacheKind kind, bool safeWhenUnknown)
{
    if (app)
        return false;
    const QString vendorName = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    const QList<const InstalledApp*> vendor = m_index.vendorApps(vendorName);
    if (vendor.isEmpty())
        return false;
    for (const QString& name : listNames(folder)) {
        const QString entry = join(folder, name);
        if (!isFolder(entry) || FS::isSymlink(entry))
            continue;
        const InstalledApp* owner = m_index.pick(name, vendorName);
        const Risk grade = owner || safeWhenUnknown ? Risk::safe : Risk::check;
        add(entry, kind, vendorName + kSeparator + name, owner, std::nullopt, grade,
            owner ? QList<const InstalledApp*>{} : vendor);
    }
    return true;
}

QStringList Collector::internalCaches(const QString& folder, int depth, const QStringList& extraNames) const
{
    QStringList result;
    if (depth < 0)
        return result;
    for (const QString& name : listNames(folder)) {
        const QString entry = join(folder, name);
        if (!isFolder(entry) || FS::isSymlink(entry))
            continue;
        const QString lower = name.toLower();
        if (kSkippedFolderNames.contains(lower))
            continue;
        if (kCacheFolderNames.contains(lower) || extraNames.contains(lower))
            result << entry;
        else if (depth != 0)
            result << internalCaches(entry, depth - 1, extraNames);
    }
    return result;
}

void Collector::addInternalCaches(const QString& entry, const QString& name, const InstalledApp* app,
                                  const QStringList& extraNames, const QList<RunningOwner>& processes)
{
    const QList<const InstalledApp*> vendor = app ? QList<const InstalledApp*>{} : m_index.vendorApps(name);
    for (const QString& cache : internalCaches(entry, 3, extraNames)) {
        const QStringList parts = cache.mid(entry.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!vendor.isEmpty()) {
            const InstalledApp* owner = parts.size() >= 2 ? m_index.pick(parts.first(), name) : nullptr;
            if (isOfflineData(owner, parts))
                continue;
            add(cache, CacheKind::internalCache, name, owner, std::nullopt, owner ? Risk::safe : Risk::check,
                owner ? QList<const InstalledApp*>{} : vendor);
        } else {
            if (isOfflineData(app, parts))
                continue;
            add(cache, CacheKind::internalCache, name, app, idOf(app), app ? Risk::safe : Risk::check, {}, processes);
        }
    }
}

bool isOfflineData(const InstalledApp* owner, const QStringList& parts)
{
    if (!owner || !kBrowsers.contains(owner->bundleID.toLower()))
        return false;
    return std::any_of(parts.cbegin(), parts.cend(),
                       [](const QString& part) { return kOfflineDataFolders.contains(part.toLower()); });
}

} // namespace tidora::CacheScan
