// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Termination.h"
#include "app/AppDelegate.h"
#include "core/HistoryFile.h"

#include "features/clean/CleanRunHarness.h"
#include "support/Spin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace tidora;

// SIGTERM in the middle of a clean-up: the chunk being moved finishes and is recorded, the rest stays
// where it is, the history is on disk, and only then does the application end.
TEST(Termination, SigtermFinishesTheChunkSavesAndQuits)
{
    test::RunHarness h;
    AppModel::setCurrent(&h.model);
    AppDelegate delegate;
    int ends = 0;
    delegate.setEndAction([&] { ++ends; });
    Termination termination(h.model, delegate);

    QList<CleanTarget> targets;
    for (int i = 0; i < 40; ++i)
        targets << test::RunHarness::target(h.cache(QStringLiteral("com.example/f%1").arg(i)));
    h.trash.holdAfter(1); // the second chunk waits until the signal has arrived
    auto run = h.make(h.request(targets));
    run->confirm();
    ASSERT_TRUE(test::spinUntil([&] { return h.trash.batches().size() == 1 && run->progress() > 0; }));
    ::raise(SIGTERM);
    ASSERT_TRUE(test::spinUntil([&] { return h.model.stopping(); }));
    EXPECT_EQ(ends, 0) << "the clean-up still runs";
    h.trash.release();
    ASSERT_TRUE(test::spinUntil([&] { return ends == 1; }));

    EXPECT_EQ(h.trash.batches().size(), 2) << "no chunk starts after the signal";
    EXPECT_EQ(run->phase(), CleanRun::Phase::done(4 * 4096, 36));
    int stayed = 0;
    for (const CleanTarget& t : targets)
        stayed += QFileInfo::exists(t.url) ? 1 : 0;
    EXPECT_EQ(stayed, 36);
    QFile file(h.model.history().url());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto onDisk = HistoryFile::decode(file.readAll());
    ASSERT_TRUE(onDisk && onDisk->size() == 1);
    EXPECT_EQ(onDisk->first().files.size(), 4) << "both chunks are recorded before the end";
    EXPECT_TRUE(QDir(h.model.history().journalFolder()).entryList(QDir::Files).isEmpty());
    AppModel::setCurrent(nullptr);
}
