// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"
#include "core/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;
using test::RunHarness;

TEST(CleanRunChunks, SizeFollowsTheCountToMove)
{
    const struct {
        qsizetype toMove;
        qsizetype size;
    } cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 1}, {39, 1}, {40, 2}, {45, 2}, {59, 2}, {60, 3}, {1000, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(CleanRun::chunkSize(c.toMove), c.size) << c.toMove;
}

// The moves the Trash really receives: one batch per chunk, in request order.
TEST(CleanRunChunks, OneMovePerChunk)
{
    const struct {
        int targets;
        QList<qsizetype> batchSizes; // run-length: every batch but the last has the first size
        qsizetype batches;
    } cases[] = {
        {1, {1}, 1}, {19, {1}, 19}, {20, {1}, 20}, {39, {1}, 39}, {40, {2}, 20}, {45, {2, 1}, 23},
    };
    for (const auto& c : cases) {
        RunHarness h;
        QList<CleanTarget> targets;
        QStringList paths;
        for (int i = 0; i < c.targets; ++i) {
            paths << h.cache(QStringLiteral("com.example.t%1").arg(i, 2, 10, QLatin1Char('0')), 100);
            targets << RunHarness::target(paths.last(), 100);
        }
        const auto run = h.runToEnd(h.request(targets));

        const QList<QStringList> batches = h.trash.batches();
        ASSERT_EQ(batches.size(), c.batches) << c.targets;
        QStringList sent;
        for (qsizetype i = 0; i < batches.size(); ++i) {
            const qsizetype expected = i + 1 == batches.size() ? c.batchSizes.last() : c.batchSizes.first();
            EXPECT_EQ(batches[i].size(), expected) << c.targets << " batch " << i;
            sent << batches[i];
        }
        EXPECT_EQ(sent, paths);
        EXPECT_EQ(run->phase(), CleanRun::Phase::done(100LL * c.targets, 0));
        EXPECT_EQ(run->progress(), 1.0);
        ASSERT_EQ(h.model.history().entries().size(), 1);
        EXPECT_EQ(h.model.history().entries().first().files.size(), c.targets);
    }
}

// The application goes first; its own files follow in chunks of their own, only when it went.
TEST(CleanRunChunks, DependentsFollowTheirApplication)
{
    for (const bool appMoves : {true, false}) {
        RunHarness h;
        const QString app = h.home.app(QStringLiteral("Applications/Tool.app"), QStringLiteral("com.example.tool"));
        const QString support = h.home.file(QStringLiteral("Library/Application Support/Tool/db"));
        const QString prefs = h.home.file(QStringLiteral("Library/Preferences/com.example.tool.plist"));
        const QString other = h.cache(QStringLiteral("com.example.other"));
        if (!appMoves)
            h.trash.refuse.insert(app, EBUSY);
        CleanTarget supportTarget = RunHarness::target(QFileInfo(support).path());
        supportTarget.dependsOn = app;
        CleanTarget prefsTarget = RunHarness::target(prefs);
        prefsTarget.dependsOn = app;
        // The dependents come first in the request; they still wait for every independent.
        const auto run =
            h.runToEnd(h.request({supportTarget, prefsTarget, RunHarness::target(app), RunHarness::target(other)}));

        QStringList order;
        for (const QStringList& batch : h.trash.batches())
            order << batch.join(QLatin1Char('+'));
        if (appMoves) {
            EXPECT_EQ(order, (QStringList{app, other, supportTarget.url, prefs}));
            EXPECT_EQ(run->phase(), CleanRun::Phase::done(4 * 4096, 0));
        } else {
            // Nothing is ever sent for the files of an application that stayed.
            EXPECT_EQ(order, (QStringList{app, other}));
            const QString reason = QStringLiteral("앱을 옮기지 못해서 그대로 뒀어요");
            // The system's EBUSY, in the interface's words.
            EXPECT_EQ(run->failures(),
                      (QList<CleanRun::Failure>{{QStringLiteral("Tool.app"), L("다른 프로그램이 사용 중이에요")},
                                                {QStringLiteral("Tool"), reason},
                                                {QStringLiteral("com.example.tool.plist"), reason}}));
            EXPECT_TRUE(QFileInfo::exists(support) && QFileInfo::exists(prefs));
            EXPECT_EQ(run->phase(), CleanRun::Phase::done(4096, 3));
        }
    }
}

// A chunk whose crash note cannot be written does not move: a kill right after its move would leave
// it out of undo. It is reported with its reason, and the run goes on as with any failed move.
TEST(CleanRunChunks, AChunkWhoseNoteCannotBeWrittenStays)
{
    const QString reason = QStringLiteral("되돌리기 기록을 남길 수 없어서 옮기지 않았어요");
    for (const int notedChunks : {0, 1}) {
        SCOPED_TRACE(notedChunks);
        RunHarness h;
        QList<CleanTarget> targets;
        QStringList paths;
        for (int i = 0; i < 4; ++i) {
            paths << h.cache(QStringLiteral("com.example.t%1").arg(i), 100);
            targets << RunHarness::target(paths.last(), 100);
        }
        // A link of the user's that leads nowhere where the notes' folder belongs (a disk that is not
        // there): no note can be written from then on, even as root.
        const QString notes = h.model.history().journalFolder();
        auto block = [notes] {
            QDir(notes).removeRecursively();
            QDir().mkpath(QFileInfo(notes).path());
            ASSERT_TRUE(QFile::link(notes + QStringLiteral(".gone/notes"), notes));
        };
        if (notedChunks == 0)
            block();
        else
            h.trash.afterBatch = [&](qsizetype batches) {
                if (batches == notedChunks)
                    block();
            };
        const auto run = h.runToEnd(h.request(targets));

        EXPECT_EQ(h.trash.batches().size(), notedChunks) << "a chunk without its note is never sent";
        QList<CleanRun::Failure> failures;
        for (int i = notedChunks; i < 4; ++i) {
            failures << CleanRun::Failure{QStringLiteral("com.example.t%1").arg(i), reason};
            EXPECT_TRUE(QFileInfo::exists(paths[i])) << i;
        }
        EXPECT_EQ(run->failures(), failures);
        EXPECT_EQ(run->phase(), CleanRun::Phase::done(100LL * notedChunks, 4 - notedChunks));
        EXPECT_EQ(run->progress(), 1.0);
        const qsizetype recorded =
            h.model.history().entries().isEmpty() ? 0 : h.model.history().entries().first().files.size();
        EXPECT_EQ(recorded, notedChunks);
    }
}
