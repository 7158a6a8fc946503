// SPDX-License-Identifier: GPL-3.0-or-later
// The classification of the Downloads folder's top level into installers, archives and old files.
#include "core/AppPaths.h"
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/downloads/ApplicationFiles.h"
#include "features/downloads/Canonical.h"
#include "features/downloads/DownloadsStore.h"
#include "features/trash/TrashScan.h"
#include "platform/AppImages.h"
#include "platform/CloudFolders.h"
#include "platform/CreationDate.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxMetadata.h"
#include "platform/PackageVersions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace tidora {

namespace {

// With their Linux counterparts: Debian and RPM packages, AppImages and Flatpak references.
constexpr std::array<QLatin1StringView, 8> kInstallerExtensions{
    QLatin1StringView("dmg"), QLatin1StringView("pkg"), QLatin1StringView("mpkg"),     QLatin1StringView("xip"),
    QLatin1StringView("deb"), QLatin1StringView("rpm"), QLatin1StringView("appimage"), QLatin1StringView("flatpakref")};
// With the compressed tar files Linux distributes software in (.tar.xz, .tar.zst, .tar.bz2, .txz).
constexpr std::array<QLatin1StringView, 10> kArchiveExtensions{
    QLatin1StringView("zip"), QLatin1StringView("rar"), QLatin1StringView("7z"), QLatin1StringView("tar"),
    QLatin1StringView("gz"),  QLatin1StringView("tgz"), QLatin1StringView("xz"), QLatin1StringView("zst"),
    QLatin1StringView("bz2"), QLatin1StringView("txz")};
/// 90 days: an entry last used longer ago than this is old.
constexpr qint64 kOldAfterSeconds = 7'776'000;
/// Decimal bytes an old entry must exceed.
constexpr qint64 kOldMinBytes = 1'000'000;

template <size_t N> bool among(const std::array<QLatin1StringView, N>& list, const QString& extension)
{
    return std::find(list.begin(), list.end(), extension) != list.end();
}

DLItem row(DLGroup group, const QString& badge, DLTone tone, Risk risk, const QString& warn = {})
{
    DLItem item;
    item.group = group;
    item.badge = badge;
    item.badgeTone = tone;
    item.risk = risk;
    item.warn = warn;
    item.selected = risk == Risk::safe;
    return item;
}

struct Context {
    const QList<DownloadsStore::AppKey>& appNames;
    const QHash<QString, QString>& versions;
    const Metadata& metadata;
    const DirReader& reader;
    QDateTime now;
    QString folder;
    /// Installed Debian packages (name → version) among those the folder's .deb files are named after.
    QHash<QString, QString> packages;
    QHash<QString, DownloadsStore::InstalledImage> appImages;
    ScanSizes* sizes;
    const ApplicationFiles& applications;
};

std::optional<DLItem> installer(const Context& c, const QString& path, const QString& name)
{
    // An AppImage kept here and started from here is the application, not its installer: nothing
    // to reclaim, so no candidate at all. Removing it is the applications pane's business.
    if (c.applications.applicationAt(path))
        return std::nullopt;
    std::optional<DownloadsStore::AppKey> match;
    std::optional<QString> matchedVersion;
    // A file copied from a disk says nothing about where it came from: only downloads are matched.
    if (FS::wasDownloaded(path, c.metadata)) {
        // What the file itself names comes first: the Debian package it installs, the AppImage of
        // the same application already kept in the AppImage folders; then the applications' names.
        const QString package = PackageVersions::debPackage(name);
        const auto image = AppImages::hasAppImageName(name)
                               ? c.appImages.constFind(DownloadsStore::norm(AppImages::fromFileName(name).name))
                               : c.appImages.cend();
        if (c.packages.contains(package)) {
            match = DownloadsStore::AppKey{DownloadsStore::key(name), package};
            matchedVersion = PackageVersions::withoutEpoch(c.packages.value(package));
        } else if (image != c.appImages.cend()) {
            match = DownloadsStore::AppKey{DownloadsStore::key(name), image->name};
            matchedVersion = image->version;
        } else {
            match = DownloadsStore::installedMatch(name, c.appNames);
        }
    }
    DLItem item;
    if (!match) {
        item = row(DLGroup::installer, L("설치 여부 모름"), DLTone::amber, Risk::check,
                   L("설치한 앱을 찾지 못했어요. 아직 설치 전이라면 지운 뒤 다시 내려받아야 해요."));
    } else {
        const auto fileMajor = DownloadsStore::majorVersion(DownloadsStore::versionText(name));
        const auto version = c.versions.constFind(match->name);
        const auto installedMajor = matchedVersion                 ? DownloadsStore::majorVersion(*matchedVersion)
                                    : version == c.versions.cend() ? std::nullopt
                                                                   : DownloadsStore::majorVersion(*version);
        const QString badge = L("설치됨 · %1$@", match->name);
        if (!fileMajor || !installedMajor || fileMajor == installedMajor)
            item = row(DLGroup::installer, badge, DLTone::green, Risk::safe);
        else
            item = row(DLGroup::installer, badge, DLTone::amber, Risk::check,
                       L("설치된 앱과 버전이 달라요. 이 버전이 필요한지 확인해 주세요."));
    }
    item.size = FS::size(path, c.reader, c.sizes);
    return item;
}

// A compressed tar's name without both its extensions ("go1.23.4.linux-amd64.tar.gz" gives
// "go1.23.4.linux-amd64"), as file managers and tar name the folder; empty for any other name.
QString withoutTarExtension(const QString& name)
{
    for (const char* ext : {".tar.gz", ".tar.xz", ".tar.zst", ".tar.bz2"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive) && name.size() > qsizetype(qstrlen(ext)))
            return name.chopped(qsizetype(qstrlen(ext)));
    return {};
}

// The folders beside the archive it may have been extracted to, each once: its name without the last
// extension (photos.tar.gz looks for photos.tar), a compressed tar's name without both, and a ZIP's
// single top folder (from the central directory).
QStringList extractionFolders(const Context& c, const QString& path, const QString& name, bool zip)
{
    QStringList names{DownloadsStore::withoutExtension(name), withoutTarExtension(name)};
    if (zip)
        if (const auto top = DownloadsStore::zipTopFolder(path))
            names << Canonical::forms(*top);
    QStringList folders;
    for (const QString& n : names) {
        const QString folder = c.folder + QLatin1Char('/') + n;
        if (!n.isEmpty() && !folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

DLItem archive(const Context& c, const QString& path, const QString& name)
{
    const bool zip = DownloadsStore::extensionOf(name).toLower() == QLatin1String("zip");
    const QStringList folders = extractionFolders(c, path, name, zip);
    // Only a ZIP can be looked into: a folder of another name may hold any other archive's files,
    // so without a ZIP's central directory there is no telling that it was never extracted.
    std::optional<bool> complete;
    QString extracted;
    bool unknown = !zip;
    for (const QString& folder : folders) {
        if (!zip)
            break;
        complete = DownloadsStore::extractedCompletely(path, folder);
        if (complete && *complete) {
            extracted = folder;
            break;
        }
        unknown = unknown || !complete;
    }
    DLItem item;
    if (!extracted.isEmpty()) {
        item = row(DLGroup::archive, L("압축 푼 폴더 있음"), DLTone::green, Risk::safe);
        item.requiresPath = extracted;
    } else if (unknown) {
        item = row(DLGroup::archive, L("내용 확인 못 함"), DLTone::amber, Risk::check,
                   L("이 압축 형식은 안을 들여다볼 수 없어서, 옆 폴더에 모두 풀렸는지 확인하지 못했어요."));
    } else if (folders.isEmpty()) {
        item = row(DLGroup::archive, L("압축 안 풂"), DLTone::secondary, Risk::danger,
                   L("압축을 푼 적이 없어요. 이 파일이 유일한 사본일 수 있으니 열어서 확인한 뒤 지우세요."));
    } else {
        item = row(DLGroup::archive, L("풀린 폴더에 빠진 파일 있음"), DLTone::rose, Risk::danger,
                   L("옆 폴더에 없는 파일이 이 압축 파일 안에 있어요. 지우면 그 파일들의 유일한 사본이 사라질 수 "
                     "있어요."));
    }
    item.size = FS::size(path, c.reader, c.sizes);
    return item;
}

std::optional<DLItem> old(const Context& c, const QString& path, const std::optional<QDateTime>& added)
{
    // Read before anything looks inside the entry; the size walk itself leaves access times alone.
    std::optional<QDateTime> lastUsed = c.metadata.lastUsed(path);
    if (!lastUsed)
        lastUsed = added;
    if (!lastUsed || !(*lastUsed < c.now.addSecs(-kOldAfterSeconds)))
        return std::nullopt;
    const qint64 size = FS::size(path, c.reader, c.sizes);
    if (size <= kOldMinBytes)
        return std::nullopt;
    DLItem item = row(DLGroup::old, L("%1$@ 사용", Fmt::ago(lastUsed)), DLTone::secondary, Risk::check,
                      L("직접 받은 문서나 사진일 수 있어요. 필요한 파일인지 확인해 주세요."));
    item.size = size;
    return item;
}

} // namespace

QList<DLItem> DownloadsStore::collect(const QList<AppKey>& appNames, const QHash<QString, QString>& versions)
{
    return collect(appNames, versions, Sources{});
}

QList<DLItem> DownloadsStore::collect(const QList<AppKey>& appNames, const QHash<QString, QString>& versions,
                                      const Sources& sources)
{
    std::optional<ApplicationFiles> ownApplications;
    if (!sources.applicationFiles) {
        ApplicationFiles::Sources applications;
        applications.programs = sources.installedPrograms;
        ownApplications.emplace(std::move(applications));
    }
    Context c{appNames,
              versions,
              sources.metadata ? *sources.metadata : LinuxMetadata::instance(),
              sources.reader ? *sources.reader : LinuxDirReader::instance(),
              sources.now.isValid() ? sources.now : QDateTime::currentDateTime(),
              folder(),
              {},
              sources.appImages,
              sources.sizes,
              sources.applicationFiles ? *sources.applicationFiles : *ownApplications};
    // Listed where a linked Downloads folder leads; the items keep the path as the user knows it.
    const QFileInfo info(c.folder);
    const QString listed = info.isSymLink() ? info.canonicalFilePath() : c.folder;
    // A folder kept in step with a cloud is not scanned: moving a file there removes it everywhere.
    const CloudFolders cloud = CloudFolders::read();
    if (isSynced(c.folder, cloud))
        return {};
    const auto names = TrashScan::list(QFile::encodeName(listed), c.reader);
    if (!names)
        return {};

    // One question to the package database for every .deb of the folder.
    QStringList debs;
    for (const QByteArray& raw : *names)
        if (const QString package = PackageVersions::debPackage(QFile::decodeName(raw)); !package.isEmpty())
            debs << package;
    if (!debs.isEmpty()) {
        const auto lookup = sources.packageVersions ? sources.packageVersions : [](const QStringList& packages) {
            // The database the applications scan read, unless dpkg changed it since.
            return PackageVersions::installed(packages, PackageDatabase::current(AppPaths::cacheDir()));
        };
        c.packages = lookup(debs);
    }

    QList<DLItem> items;
    for (const QByteArray& raw : *names) {
        if (raw.startsWith('.'))
            continue;
        const QString name = QFile::decodeName(raw);
        // A name that is not valid UTF-8 does not survive the trip through a path text: such an
        // entry could never be moved by the path an item would carry.
        if (QFile::encodeName(name) != raw)
            continue;
        const QString path = c.folder + QLatin1Char('/') + name;
        if (FS::isCloud(path, cloud))
            continue;
        std::optional<QDateTime> added = c.metadata.dateAdded(path);
        if (!added)
            added = CreationDate::of(path);
        const QString extension = extensionOf(name).toLower();
        std::optional<DLItem> item;
        if (among(kInstallerExtensions, extension))
            item = installer(c, path, name);
        // A folder named like an archive (photos.tar, which photos.tar.gz extracts to) is none.
        else if (among(kArchiveExtensions, extension) && !QFileInfo(path).isDir())
            item = archive(c, path, name);
        else
            item = old(c, path, added);
        if (!item)
            continue;
        item->url = path;
        item->added = added;
        items << *item;
    }
    std::stable_sort(items.begin(), items.end(), [](const DLItem& a, const DLItem& b) { return a.size > b.size; });
    return items;
}

} // namespace tidora
