// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/Guarded.h"
#include "core/Spot.h"
#include "features/finalcut/FCPScan.h"

#include <QCoroFuture>
#include <QHash>

namespace tidora {

// Keeps the libraries, the enabled kinds and the found count, and runs the scan that fills them. A
// scan passes the paths from the search to the scanner on the background pool, and publish() then
// filters the result, carries over the user's choices and stores it. Views read the state through
// the getters and learn of changes from the signals the setters emit. Search and scanner are held
// as functions, so either can be replaced before a scan starts.
FCPStore::FCPStore(QObject* parent) : CategoryStore(parent), m_search(&FCPStore::search), m_scanner(&FCPStore::collect)
{
}

QCoro::Task<QStringList> FCPStore::search()
{
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto query = Spot::query(SpotPredicate::nameEndsWith(QStringLiteral(".fcpbundle")), Spot::computerScope());
    co_return co_await query;
}

QList<FCPLibrary> FCPStore::collect(const QStringList& found, ScanSizes* sizes)
{
    return FCPScan::collect(found, AppPaths::home(), sizes);
}

const QStringList& FCPStore::fcpBundleIds()
{
    static const QStringList ids{QStringLiteral("com.apple.FinalCut"), QStringLiteral("com.apple.FinalCutTrial")};
    return ids;
}

bool FCPStore::fcpRunning(const RunningApps& running)
{
    for (const QString& id : fcpBundleIds())
        if (running.isRunning(id))
            return true;
    return false;
}

void FCPStore::setLibraries(const QList<FCPLibrary>& libraries)
{
    m_libraries = libraries;
    Q_EMIT librariesChanged();
}

void FCPStore::toggle(const QString& path)
{
    // The loop takes references, so the flip lands in the stored list and not in a copy. The
    // return right after the signal also means a slot that replaces the list cannot disturb an
    // iteration still under way.
    for (FCPLibrary& library : m_libraries)
        if (library.url == path) {
            library.selected = !library.selected;
            Q_EMIT librariesChanged();
            return;
        }
}

void FCPStore::setAllSelected(bool selected)
{
    for (FCPLibrary& library : m_libraries)
        library.selected = selected;
    Q_EMIT librariesChanged();
}

void FCPStore::setEnabled(const QSet<FCPKind>& kinds)
{
    // An equal set stays silent, unlike setLibraries(), so setting the same kinds again causes no
    // refresh.
    if (m_enabled == kinds)
        return;
    m_enabled = kinds;
    Q_EMIT enabledChanged();
}

void FCPStore::setFoundCount(int count)
{
    if (m_foundCount == count)
        return;
    m_foundCount = count;
    Q_EMIT foundCountChanged(count);
}

qint64 FCPStore::cleanableTotal() const
{
    qint64 sum = 0;
    for (const FCPLibrary& library : m_libraries)
        sum += library.total(std::array{FCPKind::render, FCPKind::analysis});
    return sum;
}

QCoro::Task<> FCPStore::scan(std::shared_ptr<ScanSizes> sizes)
{
    // Taken before the first wait, because the store may be destroyed while the scan is suspended;
    // after each wait, lost() is asked before any member is touched.
    const Guarded self(this);
    const quint64 generation = beginScan();
    auto searching = m_search();
    const QStringList found = co_await searching;
    if (self.lost())
        co_return;
    // A scan overtaken during its search skips the measuring, whose result would be dropped
    // anyway.
    if (isNewest(generation)) {
        // The task owns copies of the scanner and the paths and shares `sizes`, so nothing on the
        // pool reaches back into the store.
        auto measuring = Background::run([scanner = m_scanner, found, sizes] { return scanner(found, sizes.get()); });
        const QList<FCPLibrary> libraries = co_await measuring;
        if (self.lost())
            co_return;
        // A later scan started meanwhile: its result, read afterwards, is the one that counts.
        if (isNewest(generation)) {
            publish(libraries);
            co_return;
        }
    }
    // An overtaken scan ends up here from either check and finishes only after the wait for a
    // publication, so its caller can read the store's libraries afterwards.
    auto published = untilPublished();
    co_await published;
}

void FCPStore::publish(const QList<FCPLibrary>& found)
{
    // The choice as it stands now, so one changed while the scan ran survives it.
    QHash<QString, bool> chosen;
    for (const FCPLibrary& library : m_libraries)
        chosen.insert(library.url, library.selected);
    // Counts before the filter below: with five libraries found and two of them without cache
    // media, the count is 5 and the list holds 3.
    setFoundCount(int(found.size()));
    QList<FCPLibrary> kept;
    for (const FCPLibrary& library : found) {
        if (library.totalAll() <= 0)
            continue;
        FCPLibrary entry = library;
        // A path not in the list before starts chosen. That includes a library dropped earlier for
        // having no bytes, since its old choice went with it.
        entry.selected = chosen.value(library.url, true);
        kept << entry;
    }
    setLibraries(kept);
    // Comes last, so whoever reacts to the end of the scan finds the count and the libraries
    // already in place.
    endScan();
}

void FCPStore::setSearch(Search search)
{
    m_search = std::move(search);
}

void FCPStore::setScanner(Scanner scanner)
{
    // Wraps the one-argument scanner to fit the member's signature; the folder sizes given to
    // scan() are ignored from then on.
    m_scanner = [scanner = std::move(scanner)](const QStringList& found, ScanSizes*) { return scanner(found); };
}

} // namespace tidora
