// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/backups/DeviceBackup.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

namespace tidora {

class DirReader;
class ScanSizes;

/// The device backups found, largest first, for the backups pane, the sidebar and the review, and
/// which of them the user chose. Grades and pre-selects nothing. Main thread; the collection runs on
/// the background pool. Overlapping scans are allowed and only the newest one publishes.
class BackupStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the backups of the current home; runs on the background pool.
    using Scanner = std::function<QList<DeviceBackup>()>;

    /// Enough for the info list of a backup of a device with hundreds of apps (it carries their
    /// metadata and icons, megabytes of it); far larger is not a backup's list.
    static constexpr qint64 kInfoLimit = 64 * 1024 * 1024;

    explicit BackupStore(QObject* parent = nullptr);

    /// `~/Library/Application Support/MobileSync/Backup` of the current home.
    static QString defaultRoot();
    /// The backups in `root`: its visible folders with something in them (a link to a folder
    /// measures 0, an empty folder no more than itself), described from their "Info.plist" or its
    /// fallbacks, largest first, equal sizes in listing order. A root that cannot be listed gives
    /// none. Blocking; any thread.
    static QList<DeviceBackup> collect(const QString& root, ScanSizes* sizes = nullptr);
    /// The same through `reader`, so tests can refuse a folder.
    static QList<DeviceBackup> collect(const QString& root, const DirReader& reader, ScanSizes* sizes = nullptr);
    /// The display name of a raw product type ("iPhone15,2" → "iPhone"); the translated "device"
    /// for an empty one, anything unknown unchanged. Any thread.
    static QString prettyProduct(const QString& raw);

    const QList<DeviceBackup>& items() const { return m_items; }
    /// Notifies only when the list differs.
    void setItems(const QList<DeviceBackup>& items);
    /// Flips the choice of the first backup with this folder; nothing when none has it.
    void toggle(const QString& path);

    /// Collects the backups and, when no newer scan has started meanwhile, publishes them (all
    /// unselected, less what was cleaned since the scan began), then sets `scanned` and clears
    /// `isScanning`. Never fails.
    QCoro::Task<> scan(std::shared_ptr<ScanSizes> sizes = {});
    /// Drops every backup whose folder, or a folder above it, is in `paths` (one change; none when
    /// nothing went). A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<DeviceBackup> m_items;
    std::function<QList<DeviceBackup>(ScanSizes* sizes)> m_scanner;
    /// Raised by every scan; a scan publishes only while it is still the latest.
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
