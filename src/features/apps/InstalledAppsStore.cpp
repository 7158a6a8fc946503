// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/InstalledAppsStore.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "core/Months.h"
#include "platform/RunningApps.h"

#include <QCoroFuture>
#include <QCoroSignal>

namespace tidora {

// Holds the installed applications and fills the list in two stages: a background scan publishes
// the records, then a detached loop adds the missing sizes one at a time. scan() admits one run
// and lets other callers wait for it, while runScan() merges the result with known sizes and with
// removals made meanwhile. The coroutines check after their background waits that the store still
// exists before touching it. List changes pass through setApps() and setSize(), which decide
// whether to notify.
InstalledAppsStore::InstalledAppsStore(QObject* parent)
    : CategoryStore(parent), m_scanner([] { return QList<InstalledApp>{}; }),
      m_sizer([](const QString& path) { return Background::size(path); })
{
}

void InstalledAppsStore::setApps(const QList<InstalledApp>& apps)
{
    // Records equal by path and size may still differ in version or dates: kept, without a notice.
    const bool same = m_apps == apps;
    m_apps = apps;
    if (!same)
        Q_EMIT appsChanged();
}

QCoro::Task<> InstalledAppsStore::scan()
{
    // The running scan emits scanDone() after publishing, which resumes this caller with the list
    // already in place.
    if (m_scanInFlight) {
        co_await qCoro(this, &InstalledAppsStore::scanDone);
        co_return;
    }
    const Guarded self(this);
    m_scanInFlight = true;
    co_await runScan();
    if (self.lost())
        co_return;
    // Cleared before the signal: a resumed caller that scans again must start a new run, not wait
    // for a signal already sent.
    m_scanInFlight = false;
    Q_EMIT scanDone();
}

QCoro::Task<> InstalledAppsStore::scanIfNeeded()
{
    // A running scan is joined even if an earlier one has finished, so the caller gets the newer
    // list.
    if (!m_scanInFlight && scanned())
        co_return;
    co_await scan();
}

QCoro::Task<> InstalledAppsStore::runScan()
{
    const Guarded self(this);
    m_cleanedMeanwhile.clear();
    setIsScanning(true);
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run(m_scanner);
    QList<InstalledApp> found = co_await work;
    if (self.lost())
        co_return;
    // The scanner may have listed these bundles before remove() dropped them; without this step
    // they would reappear.
    if (!m_cleanedMeanwhile.isEmpty()) {
        found.removeIf([&](const InstalledApp& app) { return isCovered(app.url, m_cleanedMeanwhile); });
        m_cleanedMeanwhile.clear();
    }

    // Sizes already measured, by path. With duplicate paths the first record that has a size wins.
    QHash<QString, qint64> known;
    for (const InstalledApp& app : std::as_const(m_apps))
        if (app.size && !known.contains(app.url))
            known.insert(app.url, *app.size);
    QList<InstalledApp> published = found;
    for (InstalledApp& app : published) {
        const auto it = known.constFind(app.url);
        // Replaces whatever size the scanner gave, so a path not measured before is published
        // without one.
        app.size = it == known.constEnd() ? std::nullopt : std::optional(*it);
    }
    setApps(published);
    setScanned(true);
    setIsScanning(false);

    // Not awaited: the sizes arrive after the list; a later scan stops this one by the generation.
    measure(std::move(found), std::move(known), ++m_sizeGeneration);
}

// The arguments are taken by value because this coroutine outlives the runScan() call that started
// it. If a second scan publishes while generation 1 is measuring, the counter becomes 2 and this
// loop ends at its next answer, which is dropped.
QCoro::Task<> InstalledAppsStore::measure(QList<InstalledApp> found, QHash<QString, qint64> known, quint64 generation)
{
    const Guarded self(this);
    // A copy, so a sizer set during the loop takes effect from the next scan.
    const Sizer sizer = m_sizer;
    for (const InstalledApp& app : found) {
        if (known.contains(app.url))
            continue;
        // A package's database already knows its size: no walk for it.
        const QFuture<qint64> measuring =
            app.listedSize ? QtFuture::makeReadyFuture(*app.listedSize) : sizer(app.measuredPath());
        // Awaited as a plain future: a measurement that was given up has no value to read.
        co_await QFuture<void>(measuring);
        if (self.lost() || m_sizeGeneration != generation)
            co_return;
        if (!measuring.isCanceled() && measuring.resultCount() > 0)
            setSize(app.url, measuring.result());
    }
}

void InstalledAppsStore::setSize(const QString& path, qint64 size)
{
    for (InstalledApp& app : m_apps) {
        if (app.url != path)
            continue;
        if (app.size == size)
            return;
        app.size = size;
        Q_EMIT appsChanged();
        // Returns right after the signal, since a listener may have changed the list being walked.
        return;
    }
}

void InstalledAppsStore::apply(const QHash<QString, qint64>& sizes)
{
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
        setSize(it.key(), it.value());
}

void InstalledAppsStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    // Remembered only while scanning; runScan() filters its result by these paths and then forgets
    // them.
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    QList<InstalledApp> kept;
    for (const InstalledApp& app : std::as_const(m_apps))
        if (!isCovered(app.url, paths))
            kept << app;
    setApps(kept);
}

bool InstalledAppsStore::isQuiet(const InstalledApp& app, const RunningApps& running, const QDateTime& now)
{
    // An unknown last use never counts as quiet. The running check comes last, so it is made only
    // for applications that pass the date test.
    return app.lastUsed && Months::between(*app.lastUsed, now) >= quietMonths && !running.runs(app.runningMatch());
}

QList<InstalledApp> InstalledAppsStore::quietApps(const RunningApps& running, const QDateTime& now) const
{
    QList<InstalledApp> quiet;
    for (const InstalledApp& app : m_apps)
        if (isQuiet(app, running, now))
            quiet << app;
    return quiet;
}

void InstalledAppsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

void InstalledAppsStore::setSizer(Sizer sizer)
{
    m_sizer = std::move(sizer);
}

} // namespace tidora
