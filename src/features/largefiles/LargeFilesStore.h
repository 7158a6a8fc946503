// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/largefiles/LargeFile.h"
#include "features/largefiles/SizeThreshold.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// The large files of the home for the large files pane: what the newest scan found at the chosen
/// threshold, less what was cleaned since, and which of them the user chose. Main thread; the scan
/// runs on the background pool. Only the pane scans; overlapping scans are allowed and only the
/// newest one publishes.
class LargeFilesStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the files of at least `min` allocated bytes; runs on the background pool.
    using Scanner = std::function<QList<LargeFile>(qint64 min, const QList<InstalledApp>& apps)>;

    explicit LargeFilesStore(QObject* parent = nullptr);

    /// The scan of the current home, owners named from `apps`. Blocking; any thread.
    static QList<LargeFile> collect(qint64 min, const QList<InstalledApp>& apps);

    const QList<LargeFile>& files() const { return m_files; }
    /// Every assignment notifies, equal or not.
    void setFiles(const QList<LargeFile>& files);
    /// Flips the choice of the first file with this path; nothing when none has it.
    void toggle(const QString& path);

    SizeThreshold threshold() const { return m_threshold; }
    void setThreshold(SizeThreshold threshold);

    /// Scans at the threshold of the moment (a later change does not alter a running scan) and, when
    /// no newer scan has started meanwhile, publishes the files, then sets `scanned` and clears
    /// `isScanning`. The installed applications name the owners of Library files. Never fails.
    QCoro::Task<> scan(QList<InstalledApp> apps);
    /// Drops every file whose path, or a folder above it, is in `paths` (one change; none when
    /// nothing went). A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void filesChanged();
    void thresholdChanged(tidora::SizeThreshold threshold);

private:
    QList<LargeFile> m_files;
    SizeThreshold m_threshold = SizeThreshold::half;
    Scanner m_scanner;
    /// Raised by every scan; a scan publishes only while it is still the latest.
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
