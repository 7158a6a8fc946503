// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraStore.h"

#include "features/extras/ExtraScan.h"
#include "features/extras/FakeTmutil.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;
using test::Gate;

namespace {

// Checks the store that holds the extras findings: its total, the pruning after a clean-up, and
// the publishing of scans. Most tests feed it made-up findings with paths under /h, through the
// setters or a replaced scanner; one runs the real scan over a test home. A scan works in the
// background and publishes its result later, so the tests use gates to hold it at a chosen moment
// and then start another scan or remove paths. What must hold is that listeners see one consistent
// set of findings, from the newest scan, without anything cleaned meanwhile.
DuplicateSet set(const char* keep, std::initializer_list<const char*> extras, qint64 size)
{
    DuplicateSet s;
    s.keep = QString::fromUtf8(keep);
    for (const char* e : extras)
        s.extras << QString::fromUtf8(e);
    s.size = size;
    return s;
}

// The tag goes into the installer and the snapshot, which shows which scan a published result came
// from. The duplicates are the same for every tag.
ExtraStore::Findings taggedFindings(const char* tag)
{
    ExtraStore::Findings f;
    f.installers = {BigInstaller{QStringLiteral("/h/Downloads/%1.app").arg(QLatin1String(tag)), QString::fromUtf8(tag),
                                 BigInstaller::Kind::macOS, 10}};
    // The two extras lie in different folders, so a removal can take one and leave the other.
    f.duplicates = {set("/h/Documents/a", {"/h/Downloads/a", "/h/Desktop/a"}, 5)};
    f.snapshots = {QString::fromUtf8(tag)};
    f.purgeable = 1;
    return f;
}

QStringList installerNames(const ExtraStore& store)
{
    QStringList names;
    for (const BigInstaller& i : store.installers())
        names << i.name;
    return names;
}

} // namespace

TEST(ExtraStore, DuplicatesTotalIsEachSizeTimesItsExtras)
{
    ExtraStore store;
    EXPECT_EQ(store.duplicatesTotal(), 0);
    // 3 extras of 5'000'000 and 1 of 10'000'000 make 25'000'000; the kept copies do not count.
    store.setDuplicates({set("/h/Documents/a", {"/h/Downloads/a", "/h/Downloads/b", "/h/Desktop/a"}, 5'000'000),
                         set("/h/Documents/c", {"/h/Downloads/c"}, 10'000'000)});
    EXPECT_EQ(store.duplicatesTotal(), 25'000'000);
}

TEST(ExtraStore, RemovePrunesInstallersAndSetsByCleanedPaths)
{
    // Cleaning the kept copy drops the whole set, since its extras are no longer spare. Cleaning a
    // folder takes everything below it, both the installer and the extra in Downloads. A path only
    // covers others at a slash: "/h/Down" does not reach "/h/Downloads/a".
    const struct {
        const char* name;
        QSet<QString> cleaned;
        QStringList installers;
        QList<DuplicateSet> sets;
    } cases[] = {
        {"the kept copy", {QStringLiteral("/h/Documents/a")}, {QStringLiteral("x")}, {}},
        {"one of two extras",
         {QStringLiteral("/h/Desktop/a")},
         {QStringLiteral("x")},
         {set("/h/Documents/a", {"/h/Downloads/a"}, 5)}},
        {"the Downloads folder", {QStringLiteral("/h/Downloads")}, {}, {set("/h/Documents/a", {"/h/Desktop/a"}, 5)}},
        {"a sibling that shares a prefix",
         {QStringLiteral("/h/Down")},
         {QStringLiteral("x")},
         {set("/h/Documents/a", {"/h/Downloads/a", "/h/Desktop/a"}, 5)}},
    };
    for (const auto& c : cases) {
        ExtraStore store;
        const auto f = taggedFindings("x");
        store.setInstallers(f.installers);
        store.setDuplicates(f.duplicates);
        store.setSnapshots({QStringLiteral("2025-01-02-030405")});
        store.remove(c.cleaned);
        EXPECT_EQ(installerNames(store), c.installers) << c.name;
        EXPECT_EQ(store.duplicates(), c.sets) << c.name;
        EXPECT_EQ(store.snapshots().size(), 1) << "snapshots are not touched by removals";
    }
}

// The real scan of a home: all four findings arrive together, then `scanned` rises and `isScanning`
// falls. Whichever signal comes first, the other three values are already the new ones.
TEST(ExtraStore, ScanPublishesTheFourFindingsInOneChange)
{
    test::TestHome home;
    // Declared before the store and kept to the end, as every scan below looks up the tool through
    // the environment it sets.
    test::FakeTmutil tmutil(home, {QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506"),
                                   QStringLiteral("2025-01-04-050607")});
    home.app(QStringLiteral("Downloads/Install macOS Sonoma.app"), QStringLiteral("com.apple.InstallAssistant.Sonoma"));
    const QByteArray copy(1'200'000, 'c');
    home.file(QStringLiteral("Documents/report.pdf"), copy);
    home.file(QStringLiteral("Downloads/report.pdf"), copy);
    // This pair is equal too, but too small to be reported, so exactly one set is expected.
    home.file(QStringLiteral("Documents/small.txt"), QByteArray(1000, 's'));
    home.file(QStringLiteral("Downloads/small.txt"), QByteArray(1000, 's'));

    ExtraStore store;
    QStringList heard;
    // Runs inside each signal and reads the other findings as well, so a store that set one value
    // and signalled before setting the next would fail here.
    const auto check = [&](const char* name) {
        heard << QString::fromLatin1(name);
        EXPECT_EQ(store.installers().size(), 1) << name;
        EXPECT_EQ(store.duplicates().size(), 1) << name;
        EXPECT_EQ(store.snapshots().size(), 3) << name;
        EXPECT_FALSE(store.scanned()) << name << ": scanned rises after the findings";
    };
    // One receiver for all three connections lets a single disconnect drop them before the second
    // scan, when scanned is already true and these checks would fail.
    QObject context;
    QObject::connect(&store, &ExtraStore::installersChanged, &context, [&] { check("installers"); });
    QObject::connect(&store, &ExtraStore::duplicatesChanged, &context, [&] { check("duplicates"); });
    QObject::connect(&store, &ExtraStore::snapshotsChanged, &context, [&] { check("snapshots"); });

    // The scan marks itself as running before anything waits for it, which the next line relies
    // on.
    auto scan = store.scan();
    EXPECT_TRUE(store.isScanning());
    QCoro::waitFor(std::move(scan));
    EXPECT_EQ(heard,
              (QStringList{QStringLiteral("installers"), QStringLiteral("duplicates"), QStringLiteral("snapshots")}));
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.isScanning());
    EXPECT_EQ(installerNames(store), QStringList{QStringLiteral("Install macOS Sonoma")});
    ASSERT_EQ(store.duplicates().size(), 1);
    // Of the two equal files the one in Documents is kept and the one in Downloads becomes the
    // extra.
    EXPECT_EQ(store.duplicates()[0].keep, home.path(QStringLiteral("Documents/report.pdf")));
    EXPECT_EQ(store.duplicatesTotal(), 1'200'000) << "the small pair is below a megabyte";
    EXPECT_EQ(store.purgeable(), std::nullopt) << "nothing here tells what could be freed";
    EXPECT_TRUE(store.snapshotsKnown());
    // One scan asks the tool once.
    EXPECT_EQ(tmutil.runs(), QStringList{QStringLiteral("listlocalsnapshotdates /")});

    // Without the tool the scan still finishes, with no snapshots and the word that none were seen.
    QObject::disconnect(&store, nullptr, &context, nullptr);
    // The fake is still found on PATH but now fails, so the snapshots count as unknown.
    qunsetenv("TIDORA_FAKE_TMUTIL_DATES");
    // Created after the first scan, so it counts only the change from three snapshots to none.
    QSignalSpy snapshotsChanged(&store, &ExtraStore::snapshotsChanged);
    QCoro::waitFor(store.scan());
    EXPECT_TRUE(store.snapshots().isEmpty());
    EXPECT_FALSE(store.snapshotsKnown());
    EXPECT_EQ(snapshotsChanged.count(), 1);
    EXPECT_EQ(store.duplicates().size(), 1);

    // A system with no Time Machine at all has no snapshots to doubt.
    const QByteArray path = qgetenv("PATH");
    // With an empty folder as PATH the tool cannot be found at all. That counts as a known "none",
    // unlike the failing tool above.
    qputenv("PATH", QFile::encodeName(home.dir(QStringLiteral("empty-bin"))));
    QCoro::waitFor(store.scan());
    // Put back before the checks, so that nothing later runs with the empty PATH.
    qputenv("PATH", path);
    EXPECT_TRUE(store.snapshots().isEmpty());
    EXPECT_TRUE(store.snapshotsKnown());
}

TEST(ExtraStore, OnlyTheNewestScanPublishes)
{
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older first" : "newer first");
        ExtraStore store;
        // A value neither scan yields, so any early publishing shows.
        store.setSnapshots({QStringLiteral("shown")});
        // Shared with the scanner, which holds its own reference while it waits on another thread.
        // Were the scanner run on this thread, the closed gate would block the test for good.
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        store.setScanner([older] {
            older->wait();
            return taggedFindings("older");
        });
        auto first = store.scan();
        // Replaces the scanner only for scans started from here on; the first one keeps waiting at
        // its own gate.
        store.setScanner([newer] {
            newer->wait();
            return taggedFindings("newer");
        });
        auto second = store.scan();

        (olderFinishesFirst ? older : newer)->open();
        if (olderFinishesFirst) {
            // The older caller resumes only with the newer result, never in between.
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
            EXPECT_EQ(store.snapshots(), QStringList{QStringLiteral("shown")});
            EXPECT_TRUE(store.isScanning());
        } else {
            // The newer result is published while the older scan is still held; opening the older
            // gate afterwards must change nothing.
            QCoro::waitFor(std::move(second));
        }
        (olderFinishesFirst ? newer : older)->open();
        QCoro::waitFor(std::move(first));
        // In the other order this task was already moved from and waited for above.
        if (olderFinishesFirst)
            QCoro::waitFor(std::move(second));
        EXPECT_EQ(store.snapshots(), QStringList{QStringLiteral("newer")});
        EXPECT_EQ(installerNames(store), QStringList{QStringLiteral("newer")});
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}

// A clean-up that lands while the scan reads the disk: the late result must not bring back what moved.
TEST(ExtraStore, PathsCleanedDuringAScanStayOut)
{
    ExtraStore store;
    // Holds the scan open, so the removal surely comes before its result.
    auto gate = std::make_shared<Gate>();
    store.setScanner([gate] {
        gate->wait();
        return taggedFindings("x");
    });
    auto scan = store.scan();
    // The store is still empty here, so there is nothing to prune yet: the paths have to be
    // remembered and applied when the result arrives.
    store.remove({QStringLiteral("/h/Downloads/a"), QStringLiteral("/h/Downloads/x.app")});
    gate->open();
    QCoro::waitFor(std::move(scan));
    EXPECT_TRUE(store.installers().isEmpty());
    // Of the extras in Downloads and on the Desktop, only the second is left.
    EXPECT_EQ(store.duplicates(), QList<DuplicateSet>{set("/h/Documents/a", {"/h/Desktop/a"}, 5)});

    // The same findings again, without a gate. The remembered paths apply only to the scan they
    // interrupted, so a file that is found again is listed again.
    store.setScanner([] { return taggedFindings("x"); });
    QCoro::waitFor(store.scan());
    EXPECT_EQ(store.installers().size(), 1) << "later scans start afresh";
}
