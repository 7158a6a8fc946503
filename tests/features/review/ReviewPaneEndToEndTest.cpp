#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewAppFiles.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewGroupTile.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "platform/RunningApps.h"
#include "ui/GradientButton.h"
#include "ui/SelectBox.h"
#include "ui/TileButton.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kBlob = 64 << 10;

/// A home with one safe cache folder and one application unused for a year, with one related file.
struct PaneHome {
    test::EndToEndModel e2e;
    test::TestHome& home = e2e.home;
    AppModel& model = e2e.model;
    QString cache, bundle, prefs;

    PaneHome()
    {
        cache = home.dir(QStringLiteral("Library/Caches/com.example.a"));
        home.file(QStringLiteral("Library/Caches/com.example.a/blob"), kBlob);
        bundle = home.dir(QStringLiteral("Applications/Quiet.app"));
        home.file(QStringLiteral("Applications/Quiet.app/Contents/MacOS/Quiet"), kBlob);
        prefs = home.file(QStringLiteral("Library/Preferences/com.example.quiet.plist"), 100);

        InstalledApp app;
        app.url = bundle;
        app.name = QStringLiteral("Quiet");
        app.bundleID = QStringLiteral("com.example.quiet");
        app.lastUsed = QDateTime::currentDateTime().addYears(-1);
        app.size = kBlob;
        model.installed().setScanner([app] { return QList<InstalledApp>{app}; });
        CacheItem c;
        c.url = cache;
        c.appName = QStringLiteral("A");
        c.bundleID = QStringLiteral("com.example.a");
        c.size = kBlob;
        model.caches().setScanner([c](const QList<InstalledApp>&) { return QList<CacheItem>{c}; });
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.downloads().setScanner([](const QList<InstalledApp>&) { return QList<DLItem>{}; });
        model.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
        model.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
        model.orphans().setItems({});
        model.review().setRunningSource([] { return RunningApps(); });
        model.setPane(Pane::review);
    }

    QStringList groupIds() const
    {
        QStringList out;
        for (const ReviewGroup& g : model.review().groups())
            out << g.id;
        return out;
    }
};

} // namespace

// Start on the hero card, follow the progress, open a group, change the choice, clean it, see the
// Trash, the history and the figures drop, then undo. And the removal of a quiet application.
TEST(ReviewPaneEndToEnd, StartChooseCleanAndUndoThroughThePane)
{
    PaneHome h;
    ReviewView view(h.model);
    view.resize(1240, 800);
    view.show();
    ASSERT_EQ(view.screen(), ReviewView::Screen::start);
    static_cast<QAbstractButton*>(view.heroCard()->button(ReviewStore::Phase::idle))->click();
    EXPECT_EQ(view.screen(), ReviewView::Screen::progress);
    ASSERT_TRUE(test::spinUntil([&] { return h.model.review().phase() == ReviewStore::Phase::done; }));
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
    ASSERT_TRUE(h.groupIds().contains(QStringLiteral("basic")));
    ASSERT_TRUE(h.groupIds().contains(QStringLiteral("stale")));

    ReviewGroupTile* tile = view.tile(QStringLiteral("basic"));
    ASSERT_TRUE(tile);
    const QString before = tile->totalLabel()->text();
    tile->tile()->click();
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    ReviewItemRow* row = view.detail()->rows().first();
    ASSERT_TRUE(row->selectBox());
    ASSERT_TRUE(row->selectBox()->isOn());
    row->selectBox()->click();
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    row->selectBox()->click();
    ASSERT_TRUE(view.cleanButton()->isEnabled());
    view.cleanButton()->click();
    ASSERT_TRUE(h.model.request());
    test::runPendingRequest(h.model);

    EXPECT_EQ(test::trashList(), QStringList{h.cache});
    ASSERT_EQ(h.model.history().entries().size(), 1);
    EXPECT_FALSE(h.groupIds().contains(QStringLiteral("basic")));
    EXPECT_NE(view.screen(), ReviewView::Screen::detail); // the cleaned group closed its detail
    EXPECT_FALSE(view.tile(QStringLiteral("basic")));
    EXPECT_FALSE(before.isEmpty());

    QCoro::waitFor(h.model.undo(h.model.history().entries().first().id));
    EXPECT_TRUE(QFileInfo::exists(h.cache));
    EXPECT_TRUE(test::trashList().isEmpty());
}

TEST(ReviewPaneEndToEnd, RemoveAQuietApplicationWithItsFilesAndUndo)
{
    PaneHome h;
    ReviewView view(h.model);
    view.appFiles().setSearch([prefs = h.prefs](const InstalledApp&) {
        Leftover l;
        l.url = prefs;
        l.size = 100;
        l.selected = true;
        return QList<Leftover>{l};
    });
    view.resize(1240, 800);
    view.show();
    h.model.review().start(h.model);
    ASSERT_TRUE(test::spinUntil([&] { return h.model.review().phase() == ReviewStore::Phase::done; }));
    view.tile(QStringLiteral("stale"))->tile()->click();
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    ASSERT_TRUE(test::spinUntil([&] { return view.appFiles().cached(h.bundle).has_value(); }));
    auto* remove = view.inspector()->content()->findChild<GradientButton*>(QStringLiteral("main"));
    ASSERT_TRUE(remove);
    remove->click();
    ASSERT_TRUE(test::spinUntil([&] { return h.model.request().has_value(); }));
    QStringList targets;
    for (const CleanTarget& t : h.model.request()->targets)
        targets << t.url;
    EXPECT_EQ(targets, (QStringList{h.bundle, h.prefs}));
    test::runPendingRequest(h.model);

    QStringList expected{h.bundle, h.prefs};
    expected.sort();
    EXPECT_EQ(test::trashList(), expected);
    EXPECT_FALSE(h.groupIds().contains(QStringLiteral("stale")));
    EXPECT_TRUE(h.model.installed().apps().isEmpty());
    EXPECT_FALSE(view.appFiles().cached(h.bundle));

    QCoro::waitFor(h.model.undo(h.model.history().entries().first().id));
    EXPECT_TRUE(QFileInfo::exists(h.bundle + QStringLiteral("/Contents/MacOS/Quiet")));
    EXPECT_TRUE(QFileInfo::exists(h.prefs));
}
