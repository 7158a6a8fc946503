// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/trash/TrashStore.h"

#include "core/FS.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "core/Trasher.h"

#include "support/GatedTrash.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

// Moves the files to the Trash as a clean-up does and records them in the model's history.
HistoryEntry clean(AppModel& model, const QStringList& paths)
{
    QMap<QString, qint64> sizes;
    for (const QString& p : paths)
        sizes.insert(p, FS::size(p));
    auto moving = Trasher::recycle(paths);
    const TrashResult moved = QCoro::waitFor(moving);
    EXPECT_TRUE(moved.failures.isEmpty());
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = QDateTime::currentDateTimeUtc();
    e.symbol = QStringLiteral("trash");
    e.title = QStringLiteral("정리");
    for (const QString& p : paths)
        e.files << TrashedFile{p, moved.moved.value(p), sizes.value(p), FS::fileNumber(moved.moved.value(p)), false};
    model.history().upsert(e);
    return e;
}

// Every notice the model puts on screen, in order.
struct Notices {
    QList<Toast> shown;
    explicit Notices(AppModel& model)
    {
        QObject::connect(&model, &AppModel::toastChanged, &model, [this, &model] {
            if (model.toast())
                shown << *model.toast();
        });
    }
};

// A model on a stepped clock that runs out every countdown it started before it goes, so no
// countdown stays suspended for good, and whose history is on disk before the test home goes.
struct Model {
    std::shared_ptr<test::ManualTicks> ticks = std::make_shared<test::ManualTicks>();
    AppModel model{ticks};
    ~Model()
    {
        ticks->advance(48);
        HistoryStore::flushSaves();
    }
};

struct CurrentModel {
    explicit CurrentModel(AppModel& model) { AppModel::setCurrent(&model); }
    ~CurrentModel() { AppModel::setCurrent(nullptr); }
};

} // namespace

TEST(AppModelUndo, PutsTheFilesBackAndMakesEveryPaneScanAgain)
{
    test::TestHome home;
    Model fixture;
    AppModel& model = fixture.model;
    CurrentModel current(model);
    const QString file = home.file(QStringLiteral("Library/Caches/com.x/cache.db"), "cached");
    const HistoryEntry e = clean(model, {file});
    ASSERT_FALSE(QFile::exists(file));
    auto cacheScans = std::make_shared<std::atomic<int>>(0);
    model.installed().setScanner([] { return QList<InstalledApp>{}; });
    model.caches().setScanner([cacheScans](const QList<InstalledApp>&) {
        ++*cacheScans;
        return QList<CacheItem>{};
    });
    model.caches().setScanned(true);
    model.setLastScan(QDateTime::currentDateTime());

    Notices notices(model);
    QList<qint64> counts;
    QObject::connect(&model, &AppModel::cleaningCountChanged, &model, [&counts](qint64 n) { counts << n; });
    const QDateTime before = QDateTime::currentDateTime();
    QCoro::waitFor(model.undo(e.id));
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(readAll(file), "cached");
    EXPECT_EQ(model.restoreVersion(), 1);
    EXPECT_EQ(counts, (QList<qint64>{1, 0})) << "the restore counts as work in progress while it runs";
    // The pane that had shown results scans again by itself.
    EXPECT_TRUE(test::spinUntil([&] { return *cacheScans == 1 && model.caches().scanned(); }));
    EXPECT_FALSE(model.lastScan().has_value());
    EXPECT_GE(model.trash().ignoreDropsUntil(), before.addSecs(15));
    EXPECT_LE(model.trash().ignoreDropsUntil(), after.addSecs(15));
    EXPECT_TRUE(model.history().entries().constFirst().restored);

    ASSERT_EQ(notices.shown.size(), 2);
    EXPECT_EQ(notices.shown[0].message, L("되돌리는 중…"));
    EXPECT_EQ(notices.shown[0].style, Toast::Style::progress);
    EXPECT_EQ(notices.shown[1].message, L("되돌렸어요. 원래 있던 자리로 옮겼어요"));
    EXPECT_EQ(notices.shown[1].style, Toast::Style::success);
    EXPECT_FALSE(notices.shown[1].undoEntry.has_value());
}

TEST(AppModelUndo, TheResultNoticeTellsWhatWasLeftOrRenamed)
{
    const struct {
        const char* name;
        int clashes; // files whose name is taken again by then
        int emptied; // files gone from the Trash by then
        QString message;
        Toast::Style style;
    } cases[] = {
        {"all back", 0, 0, L("되돌렸어요. 원래 있던 자리로 옮겼어요"), Toast::Style::success},
        {"two renamed", 2, 0,
         L("되돌렸어요. %1$@개는 같은 이름이 있어서 이름 뒤에 (2)를 붙였어요", QStringLiteral("2")),
         Toast::Style::warning},
        // What stayed behind matters more than what was renamed.
        {"three left, one renamed", 1, 3,
         L("%1$@개는 되돌리지 못했어요 · 정리 이력에서 다시 시도할 수 있어요", QStringLiteral("3")),
         Toast::Style::warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        Model fixture;
        AppModel& model = fixture.model;
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << home.file(QStringLiteral("Downloads/file %1.zip").arg(i), "zip");
        const HistoryEntry e = clean(model, paths);
        for (int i = 0; i < c.clashes; ++i)
            home.file(QStringLiteral("Downloads/file %1.zip").arg(i), "newer");
        for (int i = 0; i < c.emptied; ++i)
            QFile::remove(e.files[3 - i].trashed);

        QCoro::waitFor(model.undo(e.id));
        ASSERT_TRUE(model.toast().has_value());
        EXPECT_EQ(model.toast()->message, c.message);
        EXPECT_EQ(model.toast()->style, c.style);
    }
}

// A record from an older version (no flag saying whether a restore tried it) whose item is gone from
// the Trash: "back" only when the item at its place is the one that was moved. A cache folder its
// application made again is not, and the undo says what it could not bring back.
TEST(AppModelUndo, AnItemGoneFromTheTrashIsBackOnlyWhenItIsTheMovedOne)
{
    enum class AtHome { theItem, madeAgain };
    const struct {
        const char* name;
        AtHome atHome;
        bool recordNumber;
        QString message;
        Toast::Style style;
    } cases[] = {
        {"put back by hand", AtHome::theItem, true, L("되돌렸어요. 원래 있던 자리로 옮겼어요"), Toast::Style::success},
        {"made again by its application", AtHome::madeAgain, true,
         L("%1$@개는 되돌리지 못했어요 · 정리 이력에서 다시 시도할 수 있어요", QStringLiteral("1")),
         Toast::Style::warning},
        {"put back by hand, recorded without a file number", AtHome::theItem, false,
         L("%1$@개는 되돌리지 못했어요 · 정리 이력에서 다시 시도할 수 있어요", QStringLiteral("1")),
         Toast::Style::warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        Model fixture;
        AppModel& model = fixture.model;
        const QString folder = home.path(QStringLiteral("Library/Caches/com.example.app"));
        home.file(QStringLiteral("Library/Caches/com.example.app/data.bin"), "cached");
        HistoryEntry e = clean(model, {folder});
        e.files[0].restored.reset();
        if (!c.recordNumber)
            e.files[0].fileID.reset();
        model.history().upsert(e);
        if (c.atHome == AtHome::madeAgain) {
            // Made while the moved folder still exists, so it cannot get the same file number.
            home.file(QStringLiteral("Library/Caches/com.example.app/fresh.bin"), "fresh");
            ASSERT_TRUE(QDir(e.files[0].trashed).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(e.files[0].trashed, folder));
        }

        QCoro::waitFor(model.undo(e.id));
        ASSERT_TRUE(model.toast().has_value());
        EXPECT_EQ(model.toast()->message, c.message);
        EXPECT_EQ(model.toast()->style, c.style);
        EXPECT_EQ(model.history().entries().first().restored, c.style == Toast::Style::success);
    }
}

TEST(AppModelUndo, ASecondUndoOfTheSameEntryWhileTheFirstRunsDoesNothing)
{
    test::TestHome home;
    Model fixture;
    AppModel& model = fixture.model;
    const HistoryEntry e = clean(model, {home.file(QStringLiteral("Movies/clip.mov"), "clip")});
    Notices notices(model);
    test::GatedTrash gated;
    model.history().setTrash(&gated);

    auto first = model.undo(e.id);
    ASSERT_EQ(notices.shown.size(), 1) << "the first undo shows its progress";
    auto second = model.undo(e.id);
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(notices.shown.size(), 1);

    gated.open();
    QCoro::waitFor(first);
    EXPECT_EQ(notices.shown.size(), 2);
    EXPECT_EQ(model.restoreVersion(), 1);
}
