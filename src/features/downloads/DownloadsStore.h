// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/downloads/DLItem.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class ApplicationFiles;
class CloudFolders;
class DirReader;
class Metadata;
class ScanSizes;

/// The classified top level of the Downloads folder (installers, archives, old files) for the
/// Downloads pane, the quick scan and the review, with the user's choice among them. Main thread;
/// the classification runs on the background pool. Overlapping scans are allowed and only the
/// newest one publishes.
class DownloadsStore : public CategoryStore {
    Q_OBJECT

public:
    /// An installed application's letters-only name and the name itself.
    struct AppKey {
        QString key;
        QString name;
        bool operator==(const AppKey&) const = default;
    };
    /// An installed AppImage's name and the version the applications scan read for it (its
    /// integration entry's, else its file name's).
    struct InstalledImage {
        QString name;
        QString version;
        bool operator==(const InstalledImage&) const = default;
    };
    /// What a classification reads besides the folder; null and invalid mean the real ones.
    struct Sources {
        const Metadata* metadata = nullptr;
        const DirReader* reader = nullptr;
        /// The moment old files are measured from.
        QDateTime now;
        /// The installed versions of Debian packages by name; null: the package database.
        std::function<QHash<QString, QString>(const QStringList& packages)> packageVersions;
        /// The installed AppImages (`appImages`), for the AppImages of the folder.
        QHash<QString, InstalledImage> appImages;
        /// What the scan under way already measured (FS::size).
        ScanSizes* sizes = nullptr;
        /// The files that are themselves installed applications, for the installers of the folder;
        /// null: the installed AppImages and programs in `installedPrograms`, the launchers of the
        /// system and what runs now.
        const ApplicationFiles* applicationFiles = nullptr;
        /// `ApplicationFiles::programsOf` the installed applications.
        QHash<QString, QString> installedPrograms;
    };
    /// Classifies the Downloads folder; runs on the background pool.
    using Scanner = std::function<QList<DLItem>(const QList<InstalledApp>&)>;

    explicit DownloadsStore(QObject* parent = nullptr);

    const QList<DLItem>& items() const { return m_items; }
    /// Notifies only of a real change.
    void setItems(const QList<DLItem>& items);
    /// The safe items, in list order.
    QList<DLItem> safe() const;
    /// Whether the newest scan could list the folder (a missing folder counts as listed: there is
    /// simply nothing in it). True until a scan says otherwise.
    bool folderReadable() const { return m_folderReadable; }
    /// Whether the newest scan found the folder kept in step with a cloud and so left it unread.
    /// False until a scan says otherwise.
    bool folderSynced() const { return m_folderSynced; }

    /// Classifies the folder with the names and versions of `apps` and, when no newer scan started
    /// meanwhile, publishes the items (less what was cleaned since), then sets `scanned` and clears
    /// `isScanning`. Never fails. `sizes`: the folder sizes of the review under way.
    QCoro::Task<> scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes = {});
    /// Drops every item whose path, or a folder above it, is in `paths` (one change; none when
    /// nothing went). A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);
    /// Flips the choice of the first item with this path; nothing when none has it.
    void toggle(const QString& path);
    /// Sets the choice of every item whose path is in `paths`.
    void setSelected(const QSet<QString>& paths, bool selected);

    /// Replaces the classification (tests); the folder's readability is still probed.
    void setScanner(Scanner scanner);
    /// Lists the folder through `reader` (not owned; null for the real system calls).
    void setDirReader(const DirReader* reader);

    /// The user's Downloads folder: where the desktop's user-dirs.dirs says, in whatever language,
    /// else "Downloads" in the home folder.
    static QString folder();
    /// Whether the Downloads folder `folder` lies in a synced folder, as written or where its link
    /// leads: such a folder is never scanned, since moving a file there removes it everywhere.
    static bool isSynced(const QString& folder, const CloudFolders& cloud);
    /// The applications' keys (longer than 2 characters), in the given order.
    static QList<AppKey> appKeys(const QList<InstalledApp>& apps);
    /// Name to version; the first application of a name keeps its version.
    static QHash<QString, QString> versions(const QList<InstalledApp>& apps);
    /// The installed AppImages by the `norm` of the name their file name gives and of their own
    /// name; the first AppImage of a name keeps it.
    static QHash<QString, InstalledImage> appImages(const QList<InstalledApp>& apps);

    /// The classification of the folder's top level, largest first. Blocking; any thread.
    static QList<DLItem> collect(const QList<AppKey>& appNames, const QHash<QString, QString>& versions);
    static QList<DLItem> collect(const QList<AppKey>& appNames, const QHash<QString, QString>& versions,
                                 const Sources& sources);

    /// `text` lowercased with everything but letters (of any script, with their combining marks)
    /// removed: "Visual Studio Code 2" gives "visualstudiocode". Pure; any thread.
    static QString norm(const QString& text);
    /// An installer's file name reduced to the application it installs: lowercased, its letters up
    /// to the first number, without trailing words such as "installer" or "mac". Counted in
    /// user-perceived characters. Pure; any thread.
    static QString key(const QString& fileName);
    /// The first application whose key is the file's key and whose name carries every release
    /// channel ("beta", "rc", …) the file name carries; keys compare under canonical equivalence.
    static std::optional<AppKey> installedMatch(const QString& fileName, const QList<AppKey>& appNames);
    /// The file name without its extension and without the architecture words whose digits are no
    /// version ("zoom_x86_64.rpm" gives "zoom_"): where an installer's version is read.
    static QString versionText(const QString& fileName);
    /// The first run of decimal digits as a number; none without one or past 64 bits.
    static std::optional<qint64> majorVersion(const QString& text);
    /// Whether every file of the ZIP archive lies in `folder` with its recorded size: none when that
    /// cannot be told (not a ZIP, unreadable, no files, a size not recorded, a name that could
    /// lead out of the folder). Blocking; any thread.
    static std::optional<bool> extractedCompletely(const QString& archive, const QString& folder);

    /// The one folder every file of the ZIP archive lies in ("go/…" gives "go"), as the archive spells
    /// it; none when the files lie in several, at the top, or the archive cannot be read or names a
    /// file that could lead out of a folder. Blocking; any thread.
    static std::optional<QString> zipTopFolder(const QString& archive);

    /// A file name's extension (after the last "." that does not start it), as written.
    static QString extensionOf(const QString& fileName);
    /// A file name without that extension.
    static QString withoutExtension(const QString& fileName);

Q_SIGNALS:
    void itemsChanged();
    void folderReadableChanged(bool readable);
    void folderSyncedChanged(bool synced);

private:
    void setFolderReadable(bool readable);
    void setFolderSynced(bool synced);

    QList<DLItem> m_items;
    bool m_folderReadable = true;
    bool m_folderSynced = false;
    Scanner m_scanner;
    const DirReader* m_reader = nullptr;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
