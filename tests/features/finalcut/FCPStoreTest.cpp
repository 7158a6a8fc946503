// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPStore.h"

#include "support/FCPFixtures.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace tidora;

namespace {

using test::Gate;

// Checks how the store turns scans into published state. A scan awaits the search task, hands the
// found paths to the scanner and publishes the libraries with their count; most cases replace both
// steps through setSearch() and setScanner(), which must happen before scan(). Gates hold a
// scanner back so that a choice or a second scan can fall in the middle of a running one. This
// helper builds a library from sizes alone: a size of 0 leaves the kind out, so library(path, 0)
// stands for one without cache media.
FCPLibrary library(const QString& path, qint64 render, qint64 proxy = 0)
{
    FCPLibrary l;
    l.url = path;
    if (render > 0)
        l.sizes[FCPKind::render] = render;
    if (proxy > 0)
        l.sizes[FCPKind::proxy] = proxy;
    return l;
}

QStringList libraryPaths(const QList<FCPLibrary>& libraries)
{
    QStringList p;
    for (const FCPLibrary& l : libraries)
        p << l.url;
    return p;
}

// Finishes with an empty list, so a scan goes on to the scanner without touching the disk.
QCoro::Task<QStringList> noSearch()
{
    co_return QStringList{};
}

/// A store whose scans answer, one after the other, with the lists handed in.
void answer(FCPStore& store, std::shared_ptr<QList<QList<FCPLibrary>>> answers)
{
    store.setSearch(&noSearch);
    // The lambda shares ownership of the lists, so they live as long as the scanner does.
    // takeFirst() needs a non-empty list, so a test must supply one answer for each scan it
    // starts.
    store.setScanner([answers](const QStringList&) { return answers->takeFirst(); });
}

} // namespace

TEST(FCPStore, PublishesTheFoundCountAndOnlyLibrariesWithCacheMedia)
{
    FCPStore store;
    store.setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{QStringLiteral("/found/A.fcpbundle")}; });
    QStringList handed;
    store.setScanner([&handed](const QStringList& found) {
        handed = found;
        return QList<FCPLibrary>{library("/m/A.fcpbundle", 5000), library("/m/B.fcpbundle", 0),
                                 library("/m/C.fcpbundle", 0)};
    });
    QSignalSpy libs(&store, &FCPStore::librariesChanged);
    QCoro::waitFor(store.scan());
    EXPECT_EQ(handed, QStringList{"/found/A.fcpbundle"});
    // The count covers all three scanned libraries, while the published list holds just the one
    // with something to clean.
    EXPECT_EQ(store.foundCount(), 3);
    EXPECT_EQ(libraryPaths(store.libraries()), QStringList{"/m/A.fcpbundle"});
    EXPECT_TRUE(store.libraries().first().selected);
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.isScanning());
    EXPECT_EQ(libs.count(), 1);
    // Every assignment of the list tells, equal or not; the other fields only on a change.
    store.setLibraries(store.libraries());
    EXPECT_EQ(libs.count(), 2);
    QSignalSpy enabled(&store, &FCPStore::enabledChanged);
    // The same two kinds the store starts with, so this assignment changes nothing and must stay
    // silent.
    store.setEnabled({FCPKind::analysis, FCPKind::render});
    EXPECT_EQ(enabled.count(), 0);
}

TEST(FCPStore, ChoiceOutlivesRescansAndNewLibrariesStartChosen)
{
    FCPStore store;
    // The second answer moves A from the first place to the last and puts C in between. A choice
    // carried over by position would land on B; it has to follow the path.
    auto answers = std::make_shared<QList<QList<FCPLibrary>>>(QList<QList<FCPLibrary>>{
        {library("/m/A.fcpbundle", 10), library("/m/B.fcpbundle", 20)},
        {library("/m/B.fcpbundle", 20), library("/m/C.fcpbundle", 5), library("/m/A.fcpbundle", 1)},
    });
    answer(store, answers);
    QCoro::waitFor(store.scan());
    store.toggle(QStringLiteral("/m/A.fcpbundle"));
    QCoro::waitFor(store.scan());
    ASSERT_EQ(libraryPaths(store.libraries()), (QStringList{"/m/B.fcpbundle", "/m/C.fcpbundle", "/m/A.fcpbundle"}));
    EXPECT_TRUE(store.libraries()[0].selected);
    EXPECT_TRUE(store.libraries()[1].selected);
    EXPECT_FALSE(store.libraries()[2].selected);

    store.setAllSelected(false);
    EXPECT_TRUE(std::none_of(store.libraries().begin(), store.libraries().end(),
                             [](const FCPLibrary& l) { return l.selected; }));
}

TEST(FCPStore, AChoiceMadeWhileAScanRunsIsKept)
{
    FCPStore store;
    auto answers = std::make_shared<QList<QList<FCPLibrary>>>(
        QList<QList<FCPLibrary>>{{library("/m/A.fcpbundle", 10)}, {library("/m/A.fcpbundle", 12)}});
    answer(store, answers);
    QCoro::waitFor(store.scan());
    auto gate = std::make_shared<Gate>();
    // Replaces the scanner for the second scan only. The first has already taken its answer, so
    // the list with size 12 is the one left.
    store.setScanner([gate, answers](const QStringList&) {
        gate->wait();
        return answers->takeFirst();
    });
    // The task is kept instead of awaited, so the scan is still held at the gate when the toggle
    // below arrives.
    auto scan = store.scan();
    ASSERT_TRUE(store.isScanning());
    store.toggle(QStringLiteral("/m/A.fcpbundle"));
    gate->open();
    QCoro::waitFor(std::move(scan));
    ASSERT_EQ(store.libraries().size(), 1);
    EXPECT_FALSE(store.libraries().first().selected);
    // The size comes from the new scan and the choice from the toggle made while it ran. The store
    // must therefore merge the choice when it publishes, not from a copy taken when the scan
    // began.
    EXPECT_EQ(store.libraries().first().sizes.value(FCPKind::render), 12);
}

// A clean-up's rescan and a restore's can overlap; whichever finishes last, the newest one's
// result stands and the store stays busy until it has landed.
TEST(FCPStore, OnlyTheNewestScanPublishes)
{
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older finishes first" : "older finishes last");
        FCPStore store;
        store.setSearch(&noSearch);
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        store.setScanner([older](const QStringList&) {
            older->wait();
            return QList<FCPLibrary>{library("/m/Stale.fcpbundle", 10)};
        });
        auto first = store.scan();
        // The first scan must have picked up its scanner by now, since this call replaces it; the
        // two scans then return different libraries and can be told apart.
        store.setScanner([newer](const QStringList&) {
            newer->wait();
            return QList<FCPLibrary>{library("/m/Fresh.fcpbundle", 10), library("/m/Empty.fcpbundle", 0)};
        });
        auto second = store.scan();
        if (olderFinishesFirst) {
            older->open();
            // The older caller resumes only with the newer result, never in between.
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
            EXPECT_TRUE(store.isScanning());
            EXPECT_FALSE(store.scanned());
            EXPECT_TRUE(store.libraries().isEmpty());
            // Opened before either wait, because the older task also waits for the newer result
            // and would otherwise never finish.
            newer->open();
            QCoro::waitFor(std::move(second));
            QCoro::waitFor(std::move(first));
        } else {
            newer->open();
            QCoro::waitFor(std::move(second));
            // The newer result is already published here, so the stale list arriving late has to
            // be dropped.
            older->open();
            QCoro::waitFor(std::move(first));
        }
        EXPECT_EQ(libraryPaths(store.libraries()), QStringList{"/m/Fresh.fcpbundle"});
        // Two comes from the newer scan, Fresh and Empty; the stale scan found one library, so its
        // count must not leak through either.
        EXPECT_EQ(store.foundCount(), 2);
        EXPECT_FALSE(store.isScanning());
        EXPECT_TRUE(store.scanned());
    }
}

TEST(FCPStore, CleanableTotalCountsRenderAndAnalysisWhateverIsEnabled)
{
    FCPStore store;
    FCPLibrary a = library("/m/A.fcpbundle", 2000, 9000);
    a.sizes[FCPKind::analysis] = 300;
    a.selected = false;
    store.setLibraries({a, library("/m/B.fcpbundle", 1000)});
    store.setEnabled({FCPKind::proxy});
    // 2000 + 300 from A and 1000 from B. A counts although it is not selected, and its 9000 bytes
    // of proxies stay out although proxy is the one enabled kind.
    EXPECT_EQ(store.cleanableTotal(), 3300);
    // total() adds just the kinds asked for: 2000 for render and nothing for optimized, which A
    // does not have.
    EXPECT_EQ(a.total(QSet<FCPKind>{FCPKind::render, FCPKind::optimized}), 2000);
}

TEST(FCPStore, FinalCutRunsWhenEitherEditionDoes)
{
    // The path is the same neutral one each time, so the identifier alone decides the answer.
    auto running = [](const char* id) {
        return RunningApps::fromList({{7, QStringLiteral("/Applications/X.app"), QString::fromUtf8(id)}});
    };
    EXPECT_TRUE(FCPStore::fcpRunning(running("com.apple.FinalCut")));
    EXPECT_TRUE(FCPStore::fcpRunning(running("com.apple.FinalCutTrial")));
    EXPECT_TRUE(FCPStore::fcpRunning(running("COM.APPLE.FINALCUT")));
    // The whole identifier has to match; a longer one that merely begins with it is another app.
    EXPECT_FALSE(FCPStore::fcpRunning(running("com.apple.FinalCutExtra")));
    EXPECT_FALSE(FCPStore::fcpRunning(RunningApps()));
}

// The store's own search and measuring on a home: libraries in the Trash are not counted.
TEST(FCPStore, ScansTheHomeWithTheRealSearch)
{
    test::TestHome h;
    test::fcpMedia(h, QStringLiteral("Movies/A.fcpbundle"), FCPKind::render, {QStringLiteral("r.mov")});
    h.dir(QStringLiteral("Movies/Nothing.fcpbundle"));
    // Lies outside Movies and several levels down, where the Movies walk does not go, so finding
    // it depends on the wider search.
    test::fcpMedia(h, QStringLiteral("Work/Far/Away/B.fcpbundle"), FCPKind::analysis, {QStringLiteral("a")});
    test::fcpMedia(h, QStringLiteral(".local/share/Trash/files/C.fcpbundle"), FCPKind::render,
                   {QStringLiteral("r.mov")});
    FCPStore store;
    QCoro::waitFor(store.scan());
    // A, Nothing and B make three. Nothing has no cache media but is still counted, while C lies
    // in the home trash and is not.
    EXPECT_EQ(store.foundCount(), 3);
    QStringList found = libraryPaths(store.libraries());
    found.sort();
    EXPECT_EQ(found, (QStringList{h.path(QStringLiteral("Movies/A.fcpbundle")),
                                  h.path(QStringLiteral("Work/Far/Away/B.fcpbundle"))}));
}
