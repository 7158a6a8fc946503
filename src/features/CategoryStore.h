// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

namespace tidora {

/// What every category store shares: the scanning and scanned flags the panes and the application
/// model read and write. Main thread; owned by the application model for the life of the process.
class CategoryStore : public QObject {
    Q_OBJECT

public:
    bool isScanning() const { return m_isScanning; }
    void setIsScanning(bool scanning);
    /// True once a scan has completed; a pane scans again when it is shown while this is false.
    bool scanned() const { return m_scanned; }
    void setScanned(bool scanned);

    /// Whether `path`, or a folder above it, is in `cleaned` (FS::isInside). Exact text comparison;
    /// the root "/" is never looked up as an ancestor.
    static bool isCovered(const QString& path, const QSet<QString>& cleaned);

Q_SIGNALS:
    void isScanningChanged(bool scanning);
    void scannedChanged(bool scanned);

protected:
    explicit CategoryStore(QObject* parent = nullptr);

    /// Starts a scan: raises `isScanning` and returns the scan's number.
    quint64 beginScan();
    /// Whether the scan numbered `generation` is still the newest: only the newest publishes.
    bool isNewest(quint64 generation) const { return generation == m_generation; }
    /// The newest scan has published: sets `scanned`, then lowers `isScanning`.
    void endScan();
    /// Suspends a superseded scan until the newest one has published, so whoever awaits the older
    /// scan resumes with the newest result in the store.
    QCoro::Task<> untilPublished();

private:
    quint64 m_generation = 0;
    bool m_isScanning = false;
    bool m_scanned = false;
};

} // namespace tidora
