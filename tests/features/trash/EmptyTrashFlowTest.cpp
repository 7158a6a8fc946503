// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/EmptyTrashFlow.h"

#include "core/FS.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/trash/TrashStore.h"

#include "TrashFixture.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;
using test::spinUntil;
using test::TestHome;

namespace {

// A model for the busy count, a Trash store over the fixture's folders only, and a history with one
// entry whose item lies in the home Trash.
struct TrashScene {
    // Members are built in the order they are declared, whatever this list says: home comes first
    // because the history takes its file path from it, and trashFolders precedes the store that
    // keeps a pointer to it.
    explicit TrashScene(QStringList volumes = {}) : trashFolders(std::move(volumes))
    {
        trash.setTrash(&trashFolders);
        const QString item = test::trashFile(home, test::homeTrashRel(), QStringLiteral("report.pdf"), 40000);
        HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = QDateTime::currentDateTime();
        // The record ties the old place to the item in the Trash, with its size and file number.
        e.files << TrashedFile{home.path(QStringLiteral("Documents/report.pdf")), item, 40000, FS::fileNumber(item),
                               std::nullopt};
        history.upsert(e);
        entry = e;
    }

    void measure()
    {
        trash.refresh();
        // loaded() alone could still be true from an earlier measurement, so the wait also needs
        // running() to be over. A failed ASSERT here leaves only this helper; the test goes on.
        ASSERT_TRUE(spinUntil([&] { return trash.loaded() && !trash.running(); }));
    }

    void runAndWait(EmptyTrashFlow& flow)
    {
        flow.run();
        // A run first checks the Trash, then deletes. Waiting for both to be over also covers a
        // run that stops after the check and returns to the confirmation.
        ASSERT_TRUE(spinUntil([&] { return !flow.checking() && flow.phase() != EmptyTrashFlow::Phase::working; }));
    }

    int restorable() const { return history.restorableCount(entry); }

    TestHome home;
    AppModel model;
    test::FixtureTrash trashFolders;
    TrashStore trash;
    HistoryStore history{home.path(QStringLiteral("history.json"))};
    HistoryEntry entry;
};

} // namespace

TEST(EmptyTrashFlow, EmptiesFreesAndRecountsWhileHoldingTheBusyCount)
{
    TrashScene s;
    s.measure();
    // The history counts restorable files in the background, so the first answer may come late.
    ASSERT_TRUE(spinUntil([&] { return s.restorable() == 1; }));
    EmptyTrashFlow flow(s.model, s.trash, s.history);
    // opened() takes the measured figures as what the user is asked to confirm; run() later
    // compares the Trash with them.
    flow.opened();
    const qint64 before = s.trash.info().total;
    EXPECT_GT(before, 0);
    EXPECT_EQ(flow.shown().count, 1);
    EXPECT_TRUE(flow.canEmpty());

    QList<qint64> busy;
    QObject::connect(&s.model, &AppModel::cleaningCountChanged, &flow, [&](qint64 n) { busy << n; });
    s.runAndWait(flow);

    EXPECT_EQ(flow.phase(), EmptyTrashFlow::Phase::done);
    EXPECT_EQ(flow.freed(), before);
    EXPECT_EQ(s.trash.info().total, 0) << "measured again after emptying";
    // Exactly one rise and one fall: the count must not drop to 0 between the steps of a run.
    EXPECT_EQ(busy, (QList<qint64>{1, 0})) << "quitting waits while files are deleted";
    EXPECT_EQ(s.restorable(), 0);
    EXPECT_TRUE(QDir(s.home.path(test::homeTrashRel() + QStringLiteral("/files"))).isEmpty());

    // An empty Trash empties again without complaint and frees nothing.
    EmptyTrashFlow again(s.model, s.trash, s.history);
    again.opened();
    EXPECT_EQ(again.shown().count, 0);
    // An empty Trash does not block the button; only the busy count does in these tests.
    EXPECT_TRUE(again.canEmpty());
    s.runAndWait(again);
    EXPECT_EQ(again.phase(), EmptyTrashFlow::Phase::done);
    EXPECT_EQ(again.freed(), 0);
}

TEST(EmptyTrashFlow, AsksAgainWhenTheTrashGrewSinceItWasShown)
{
    TrashScene s;
    s.measure();
    EmptyTrashFlow flow(s.model, s.trash, s.history);
    flow.opened();
    ASSERT_EQ(flow.shown().count, 1);
    // Added after opened(), so the confirmation still speaks of one item while the folder holds
    // two.
    const QString late = test::trashFile(s.home, test::homeTrashRel(), QStringLiteral("late.iso"), 200000);

    s.runAndWait(flow);
    EXPECT_EQ(flow.phase(), EmptyTrashFlow::Phase::confirm);
    EXPECT_TRUE(flow.grew());
    EXPECT_EQ(flow.shown().count, 2) << "the confirmation now shows what would go";
    EXPECT_TRUE(QFileInfo::exists(late)) << "nothing unconfirmed is deleted";

    // Now 2 items are shown and 2 are found, so this run goes through to deleting.
    s.runAndWait(flow);
    EXPECT_EQ(flow.phase(), EmptyTrashFlow::Phase::done);
    EXPECT_FALSE(QFileInfo::exists(late));
}

TEST(EmptyTrashFlow, AFailureShowsWhatStayedAndStillRecounts)
{
    TrashScene s;
    TestHome* home = &s.home;
    // A volume whose files/ is a link out of the Trash: refused, and the rest still goes.
    home->dir(QStringLiteral("vol/.Trash-") + test::uid() + QStringLiteral("/info"));
    home->file(QStringLiteral("elsewhere/x"), 10);
    home->symlink(QStringLiteral("vol/.Trash-") + test::uid() + QStringLiteral("/files"),
                  home->path(QStringLiteral("elsewhere")));
    const test::FixtureTrash withVolume({home->path(QStringLiteral("vol"))});
    // Has to be set before measuring, so that the figures and the emptying cover the same folders.
    s.trash.setTrash(&withVolume);
    s.measure();
    ASSERT_TRUE(spinUntil([&] { return s.restorable() == 1; }));

    EmptyTrashFlow flow(s.model, s.trash, s.history);
    flow.opened();
    s.runAndWait(flow);
    EXPECT_EQ(flow.phase(), EmptyTrashFlow::Phase::failed);
    // A failure reads as the path, a colon and the reason; here the path is the linked files/
    // itself, not something behind the link.
    EXPECT_TRUE(
        flow.message().startsWith(home->path(QStringLiteral("vol/.Trash-") + test::uid() + QStringLiteral("/files: "))))
        << flow.message().toStdString();
    EXPECT_EQ(s.restorable(), 0) << "the home Trash went, so the entry is no longer restorable";
    EXPECT_TRUE(QFileInfo::exists(home->path(QStringLiteral("elsewhere/x"))));
    // The busy count is given back after a failure too; left at 1, it would keep the button
    // disabled.
    EXPECT_EQ(s.model.cleaningCount(), 0);
}

TEST(EmptyTrashFlow, TheButtonWaitsForRunningCleanUps)
{
    TrashScene s;
    s.measure();
    EmptyTrashFlow flow(s.model, s.trash, s.history);
    flow.opened();
    // Stands for a clean-up running elsewhere in the application.
    s.model.setCleaningCount(1);
    EXPECT_FALSE(flow.canEmpty());
    // run() refuses while the count is above 0, so the wait is over at once and the phase never
    // leaves confirm.
    s.runAndWait(flow);
    EXPECT_EQ(flow.phase(), EmptyTrashFlow::Phase::confirm);
    EXPECT_EQ(s.trash.info().count, 1) << "nothing was deleted";
    s.model.setCleaningCount(0);
    EXPECT_TRUE(flow.canEmpty());
}
