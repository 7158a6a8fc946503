// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/leftovers/Orphan.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class ScanSizes;

/// The leftovers of removed applications, for the leftovers pane and the review: which orphans the
/// last scan found, less what clean-ups moved since, and what the user chose of each. Main thread;
/// the collection runs on the background pool. Overlapping scans are allowed and only the newest
/// one publishes.
///
/// The static members find the orphans. They block (listings, external tools, sizes) and may run
/// on any thread. Conservative throughout: a file of an application that may still be installed
/// is never offered, and without the system's tools nothing is.
class OrphanStore : public CategoryStore {
    Q_OBJECT

public:
    /// Where a collection looks and how it asks; `current()` for the real ones, a test hands in its own.
    struct Places {
        /// The user's Library (~/Library).
        QString library;
        /// Where the applications the workspace could locate are searched.
        QStringList appFolders;
        /// The applications on unmounted volumes (lower case); nothing when unknown.
        std::function<std::optional<QSet<QString>>()> offlineApps;
        /// Limit for each run of the plug-in registry and Spotlight tools.
        std::chrono::milliseconds toolLimit = std::chrono::seconds(30);
        /// What the scan under way already measured (FS::size).
        ScanSizes* sizes = nullptr;

        static Places current();
    };

    /// What one collection found, and whether anything could say what is installed: without an
    /// answer an empty list means "cannot tell", not "nothing left".
    struct Scan {
        Scan(QList<Orphan> orphans = {}, bool answered = true) : orphans(std::move(orphans)), answered(answered) {}
        QList<Orphan> orphans;
        bool answered = true;
    };
    /// Finds the orphans for the installed applications; runs on the background pool.
    using Scanner = std::function<Scan(const QSet<QString>& installed)>;

    static constexpr const char* kPluginTool = "/usr/bin/pluginkit";
    static constexpr const char* kSpotlightTool = "/usr/bin/mdfind";

    explicit OrphanStore(QObject* parent = nullptr);

    /// The orphans left by applications that are not among `installed` (lower-cased bundle
    /// identifiers), by the size of their files, largest first (data only counts as 0). Blocking.
    static QList<Orphan> collect(const QSet<QString>& installed, const Places& places = Places::current());
    /// The same; `answered` is set false when candidates were found but the system's tools could
    /// not be asked about them.
    static QList<Orphan> collect(const QSet<QString>& installed, const Places& places, bool* answered);
    /// The orphans of the Library and of the Linux home together (LinuxOrphans), largest first.
    static Scan collectAll(const QSet<QString>& installed, ScanSizes* sizes = nullptr);

    /// Lower-cased bundle identifiers of the applications LaunchServices lists on volumes that are not
    /// mounted now; nothing when its listing cannot be had. Shared by every search through one
    /// 600-second cache (OfflineApps::shared). Blocking; any thread.
    static std::optional<QSet<QString>> appsOnOfflineVolumes();
    /// The creator bundle identifier recorded in the container folder's metadata list, exactly as
    /// stored; nothing when the list or the text is missing. Blocking; any thread.
    static std::optional<QString> containerCreator(const QString& containerPath);
    /// Whether the launchd list still starts a program that is there, or whether that cannot be
    /// judged (unreadable list, no program, a relative one, one on an unmounted volume, a home
    /// folder of another user).
    static bool launchAgentIsLive(const QString& plistPath);
    /// The bundle identifiers (lower case) of the registered app extensions; nothing when the
    /// plug-in registry tool fails or lists none.
    static std::optional<QSet<QString>>
    registeredExtensionIDs(std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// Whether Spotlight finds an application with this identifier outside every Trash; also true
    /// when it cannot be asked.
    static bool appExistsSomewhere(const QString& bundleID, std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The identifiers listed by `pluginkit -mA` (the text before "(" of each line, lower case).
    static QSet<QString> parseExtensionIDs(const QStringList& lines);
    /// A reverse-domain name of at least three parts under a known first part ("com", "org", …).
    static bool looksLikeBundleID(const QString& name);
    /// Whether an identifier (lower case) is never a leftover: the system's own and the common helpers
    /// of other makers, an installed application, or a companion tool, plug-in or agent of one.
    static bool passedOver(const QString& key, const QSet<QString>& installed);
    /// "com.foo.my-app_pro" → "Foo · My app pro"; a name of one part unchanged.
    static QString prettyName(const QString& bundleID);

    const QList<Orphan>& items() const { return m_items; }
    /// Notifies only when the list differs.
    void setItems(const QList<Orphan>& items);
    /// Whether the last scan could ask anything that answers; true before the first.
    bool couldCheck() const { return m_couldCheck; }
    /// The sum of every orphan's files; kept data does not count.
    qint64 total() const;
    /// Flips the choice of the files, or of the data, of the first orphan with this identifier;
    /// nothing when none has it.
    void toggleFiles(const QString& bundleID);
    void toggleData(const QString& bundleID);

    /// Collects the orphans of the applications that are not in `apps` and, when no newer scan has
    /// started meanwhile, publishes them (less what was cleaned since the scan began), then sets
    /// `scanned` and clears `isScanning`. A superseded scan publishes nothing and returns once the
    /// newest has published. Never fails.
    QCoro::Task<> scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes = {});
    /// Removes the cleaned paths, and the paths below cleaned folders, from every orphan's files and
    /// kept data; an orphan left with neither goes. Applying the same set twice changes nothing more.
    /// A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void itemsChanged();
    void couldCheckChanged();

private:
    QList<Orphan> m_items;
    std::function<Scan(const QSet<QString>& installed, ScanSizes* sizes)> m_scanner;
    bool m_couldCheck = true;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
