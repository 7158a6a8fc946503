// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/clean/CleanRun.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/extras/FakeTmutil.h"
#include "features/extras/SnapshotSheet.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewCleaning.h"
#include "features/review/ReviewStore.h"
#include "platform/RunningApps.h"
#include "ui/GradientButton.h"

#include "ReviewHome.h"
#include "features/downloads/DownloadsFixture.h"
#include "support/CloudFixtures.h"
#include "support/EndToEnd.h"
#include "support/OwnerIds.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kBlob = test::ReviewHome::kBlob;
constexpr qint64 kCopy = test::ReviewHome::kCopy;

CleanTarget endToEndTarget(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

/// The sample home with the scanners answering as found (the extras and leftovers lists are set).
struct ReviewHome : test::ReviewHome {
    ReviewHome() { answerAsFound(); }

    /// The model's pending request run as the confirmation sheet runs it once confirmed, with
    /// `running` as the applications open at that moment.
    std::shared_ptr<CleanRun> confirm(QStringList running = {})
    {
        CleanRun::Environment env;
        env.runningApps = [running] {
            QList<RunningApps::App> apps;
            for (const QString& id : running)
                apps << RunningApps::App{1, QStringLiteral("/Applications/") + id + QStringLiteral(".app"), id};
            return RunningApps::fromList(apps);
        };
        env.wait = &test::noPause;
        auto run = std::make_shared<CleanRun>(*model.request(), &model, env);
        QCoro::waitFor(run->run());
        model.setRequest(std::nullopt);
        return run;
    }
};

QStringList modelGroupIds(const AppModel& model)
{
    QStringList out;
    for (const ReviewGroup& g : model.review().groups())
        out << g.id;
    return out;
}

} // namespace

// The review's road: nine steps, the proposal with the safe items chosen, one check item added, one
// request, the Trash and the history, the groups pruned, and undo. Along the way a duplicate that
// changed since the review is held back and a running application's cache stays.
TEST(ReviewEndToEnd, ReviewChooseCleanPruneAndUndo)
{
    ReviewHome h;
    h.review();
    EXPECT_EQ(h.model.pane(), Pane::review); // finished on the overview
    for (const ReviewStep& s : h.model.review().steps())
        EXPECT_EQ(s.state, ReviewStep::State::done) << s.id.toStdString();
    EXPECT_EQ(modelGroupIds(h.model), (QStringList{"basic", "dups", "orphans"}));

    QStringList chosen;
    for (const ReviewItem& i : h.model.review().selectedItems())
        chosen << i.id;
    EXPECT_EQ(chosen, (QStringList{"dl", "cache-0-1", QStringLiteral("dup-") + h.docKeep, "orphan-com.example.gone"}));
    h.model.review().toggle(QStringLiteral("basic"), QStringLiteral("cache-0-2")); // informational: refused
    h.model.review().toggle(QStringLiteral("dups"), QStringLiteral("dup-") + h.docKeep2);
    EXPECT_EQ(h.model.review().selectedItems().size(), 5);

    // The Downloads copy changes after the review compared it.
    h.home.file(QStringLiteral("Downloads/Report.pdf"), QByteArray(kCopy, 'X'));

    ReviewCleaning::clean(h.model);
    ASSERT_TRUE(h.model.request());
    EXPECT_EQ(test::bundleIdsOf(h.model.request()->skipWhileRunning.value(h.cacheRunning)),
              QStringList{"com.example.run"});
    const auto run = h.confirm({QStringLiteral("com.example.run")});
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_EQ(run->failures().size(), 2); // the running application's cache and the changed copy

    const QStringList moved{h.installer, h.cacheA, h.deskCopy,
                            h.home.path(QStringLiteral("Library/Logs/com.example.gone"))};
    QStringList sortedMoved = moved;
    sortedMoved.sort();
    EXPECT_EQ(test::trashList(), sortedMoved);
    for (const QString& stays : {h.cacheRunning, h.dlCopy, h.docKeep, h.docKeep2, h.cacheUnsure})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();

    ASSERT_EQ(h.model.history().entries().size(), 1);
    const HistoryEntry entry = h.model.history().entries().first();
    EXPECT_EQ(entry.title, L("검토 결과 정리"));
    EXPECT_EQ(entry.symbol, QStringLiteral("magnifyingglass"));
    EXPECT_EQ(entry.files.size(), 4);

    // What moved is gone from the review; the cache item keeps the folder that stayed.
    EXPECT_EQ(modelGroupIds(h.model), (QStringList{"basic", "dups"}));
    EXPECT_FALSE(h.item(QStringLiteral("dl")));
    const ReviewItem* caches = h.item(QStringLiteral("cache-0-1"));
    ASSERT_TRUE(caches);
    EXPECT_EQ(caches->targets, (QList<CleanTarget>{endToEndTarget(h.cacheRunning, kBlob)}));
    EXPECT_EQ(caches->size, kBlob);
    EXPECT_TRUE(caches->selected);
    EXPECT_TRUE(h.item(QStringLiteral("dup-") + h.docKeep));
    EXPECT_FALSE(h.item(QStringLiteral("dup-") + h.docKeep2));
    EXPECT_FALSE(h.model.lastScan());

    QCoro::waitFor(h.model.undo(entry.id));
    for (const QString& back : moved)
        EXPECT_TRUE(QFileInfo::exists(back)) << back.toStdString();
    EXPECT_TRUE(test::trashList().isEmpty());
}

TEST(ReviewEndToEnd, FinalCutMediaIsRefusedWhileFinalCutRuns)
{
    ReviewHome h;
    const QString render = h.home.file(QStringLiteral("Movies/L.fcpbundle/Render Files/r.mov"), kBlob);
    FCPLibrary library;
    library.url = h.home.path(QStringLiteral("Movies/L.fcpbundle"));
    library.targets[FCPKind::render] = {endToEndTarget(render, kBlob)};
    library.sizes[FCPKind::render] = kBlob;
    h.model.fcp().setScanner([library](const QStringList&) { return QList<FCPLibrary>{library}; });
    h.review();
    ASSERT_TRUE(h.item(QStringLiteral("fcp-render")));
    EXPECT_TRUE(h.item(QStringLiteral("fcp-render"))->selected);

    const auto request = ReviewCleaning::request(h.model, [] {
        return RunningApps::fromList(
            {{1, QStringLiteral("/Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut")}});
    });
    ASSERT_TRUE(request);
    h.model.setRequest(*request);
    const auto run = h.confirm();
    EXPECT_EQ(run->phase().kind, CleanRun::Phase::Kind::failed);
    EXPECT_EQ(run->phase().message, L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요."));
    EXPECT_TRUE(QFileInfo::exists(render));
    EXPECT_TRUE(QFileInfo::exists(h.installer));
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_TRUE(h.item(QStringLiteral("fcp-render")));
}

// Local snapshots as the system tool lists them, with the duplicates found for real: their group
// comes last but one, nothing selects them, a clean-up neither thins them nor drops their item, and
// the thinning sheet does both.
TEST(ReviewEndToEnd, LocalSnapshotsStayThroughACleanUpUntilThinned)
{
    ReviewHome h;
    const QStringList dates{QStringLiteral("2026-12-14-101500"), QStringLiteral("2026-12-15-101500")};
    test::FakeTmutil tmutil(h.home, dates);
    h.model.extras().setScanner([] { return ExtraStore::collect(); });
    h.review();
    EXPECT_EQ(h.model.extras().snapshots(), dates);
    EXPECT_EQ(modelGroupIds(h.model), (QStringList{"basic", "dups", "orphans", "system"}));
    const ReviewItem* snapshots = h.item(QStringLiteral("snapshots"));
    ASSERT_TRUE(snapshots);
    EXPECT_EQ(snapshots->title, QStringLiteral("Time Machine 임시 백업 2개"));
    EXPECT_FALSE(snapshots->selected);
    EXPECT_TRUE(snapshots->targets.isEmpty());
    ASSERT_TRUE(h.item(QStringLiteral("dup-") + h.docKeep));
    EXPECT_TRUE(h.item(QStringLiteral("dup-") + h.docKeep2));

    ReviewCleaning::clean(h.model);
    ASSERT_TRUE(h.model.request());
    const auto run = h.confirm();
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(test::trashList().contains(h.dlCopy)) << "the copy found for real moved";
    // The safe cache, the installer, the Downloads copy and the leftovers moved; the unchosen copy on
    // the Desktop and the informational cache stayed.
    EXPECT_EQ(modelGroupIds(h.model), (QStringList{"basic", "dups", "system"}));
    EXPECT_EQ(tmutil.runs(), QStringList{"listlocalsnapshotdates /"}) << "a clean-up never thins";

    SnapshotSheet sheet(h.model);
    sheet.show();
    sheet.thinButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return sheet.phase() != SnapshotSheet::Phase::working; }, 30000));
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::done);
    EXPECT_EQ(modelGroupIds(h.model), (QStringList{"basic", "dups"}));
    EXPECT_TRUE(h.model.extras().snapshots().isEmpty());
    EXPECT_EQ(h.model.history().entries().size(), 1) << "thinning bypasses the Trash and the history";
}

// The review proposes nothing that lies in a synced folder, also when ~/Downloads leads into one:
// not the extracted archive, not the spare copy of a document, not the old file. Into a plain
// folder, the same Downloads is reviewed as ever.
TEST(ReviewEndToEnd, NothingInASyncedFolderIsProposed)
{
    namespace cloud = test::CloudFixtures;
    struct Case {
        const char* what;
        QString folder;
        std::optional<cloud::Client> client;
        bool proposed;
    };
    const Case cases[] = {
        {"a plain folder", QStringLiteral("Disk"), std::nullopt, true},
        {"Dropbox (Personal)", QStringLiteral("Dropbox (Personal)"), std::nullopt, false},
        {"Synology Drive", QStringLiteral("Team Files"), cloud::Client::synology, false},
        {"ownCloud", QStringLiteral("Team Files"), cloud::Client::owncloud, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EndToEndModel e2e;
        test::TestHome& h = e2e.home;
        AppModel& m = e2e.model;
        const QString folder = h.dir(c.folder);
        if (c.client)
            cloud::configure(h, *c.client, folder);
        const QString real = c.folder + QStringLiteral("/Downloads");
        test::extracted(h, real + QStringLiteral("/photos.zip"), real + QStringLiteral("/photos"),
                        {test::ZipEntry::file(QStringLiteral("a.jpg"), QByteArray(4000, 'a'))});
        const QByteArray report(kCopy, 'r');
        h.file(QStringLiteral("Documents/Report.pdf"), report);
        h.file(real + QStringLiteral("/Report.pdf"), report);
        h.file(real + QStringLiteral("/old-backup.iso"), kCopy);
        const QDateTime longAgo = QDateTime::currentDateTime().addYears(-1);
        h.setTimes(real + QStringLiteral("/old-backup.iso"), longAgo, longAgo);
        h.symlink(QStringLiteral("Downloads"), h.path(real));

        m.installed().setScanner([] { return QList<InstalledApp>{}; });
        m.orphans().setScanner([](const QSet<QString>&) { return QList<Orphan>{}; });
        m.caches().setRunningProbe([] { return RunningApps(); });
        m.review().setRunningSource([] { return RunningApps(); });
        m.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
        m.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
        m.review().start(m);
        ASSERT_TRUE(test::spinUntil([&] { return m.review().phase() == ReviewStore::Phase::done; }, 60000));

        QStringList inside;
        for (const ReviewGroup& g : m.review().groups())
            for (const ReviewItem& item : g.items)
                for (const CleanTarget& t : item.targets)
                    if (t.url.startsWith(h.path(QStringLiteral("Downloads/"))) ||
                        t.url.startsWith(folder + QLatin1Char('/')))
                        inside << t.url.mid(h.root().size() + 1);
        inside.sort();
        if (c.proposed) {
            EXPECT_EQ(inside,
                      (QStringList{QStringLiteral("Downloads/Report.pdf"), QStringLiteral("Downloads/photos.zip")}));
        } else {
            EXPECT_EQ(inside, QStringList{});
        }
    }
}
