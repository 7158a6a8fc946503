// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/HistoryStore.h"
#include "platform/LinuxTrash.h"

#include "support/GatedTrash.h"
#include "support/Scrappable.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

TrashedFile trashMeasured(const QString& path)
{
    const qint64 size = FS::size(path);
    const TrashMove m = LinuxTrash::instance().put(path);
    EXPECT_TRUE(m.ok()) << m.message.toStdString();
    return {path, m.path, size, FS::fileNumber(m.path), false};
}

HistoryEntry entryOf(QList<TrashedFile> files)
{
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = QDateTime::currentDateTimeUtc();
    e.symbol = QStringLiteral("trash");
    e.title = QStringLiteral("정리");
    e.files = std::move(files);
    return e;
}

const HistoryEntry* find(const HistoryStore& store, const QUuid& id)
{
    for (const HistoryEntry& e : store.entries())
        if (e.id == id)
            return &e;
    return nullptr;
}

// The real Trash, refusing to put back what lies at the listed trashed paths.
class RefusingTrash : public LinuxTrash {
public:
    QSet<QString> refused;
    TrashMove putBack(const QString& trashedPath, const QString& destination) const override
    {
        if (refused.contains(trashedPath))
            return TrashMove::refused(TrashMove::Kind::denied, EACCES, QStringLiteral("refused"));
        return LinuxTrash::putBack(trashedPath, destination);
    }
};

// A test home whose history writes have all landed before it is removed.
struct Home : test::TestHome {
    ~Home() { HistoryStore::flushSaves(); }
};

// Records what the store tells the busy counter, for as long as it lives.
struct BusyLog {
    QList<int> deltas;
    BusyLog()
    {
        HistoryStore::setBusyCounter([this](int d) { deltas << d; });
    }
    ~BusyLog() { HistoryStore::setBusyCounter({}); }
};

} // namespace

TEST(HistoryStoreRestore, MarksWhatCameBackSavesAndRecounts)
{
    Home home;
    BusyLog busy;
    HistoryStore store;
    // Saves wait for the file to be read, so the check of the saved file below must too.
    ASSERT_TRUE(test::spinUntil([&] { return store.isLoaded(); }));
    const QString a = home.file(QStringLiteral("Documents/a.txt"), "a");
    const QString b = home.file(QStringLiteral("Documents/b.txt"), "b");
    const HistoryEntry e = entryOf({trashMeasured(a), trashMeasured(b)});
    store.upsert(e);
    ASSERT_TRUE(test::spinUntil([&] { return store.restorableCount(e) == 2; }));

    EXPECT_EQ(QCoro::waitFor(store.restore(e.id)), 0);
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(readAll(b), "b");
    const HistoryEntry* after = find(store, e.id);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->restored);
    for (const TrashedFile& f : after->files)
        EXPECT_EQ(f.restored, std::optional<bool>(true));
    EXPECT_TRUE(store.restoring().isEmpty());
    EXPECT_EQ(busy.deltas, (QList<int>{+1, -1}));
    EXPECT_TRUE(test::spinUntil([&] { return !store.restorableCounts().contains(e.id); }))
        << "a restored entry has no count";

    HistoryStore::flushSaves();
    EXPECT_EQ(HistoryFile::decode(readAll(store.url())), store.entries());

    // A second restore finds everything back: nothing moves, nothing fails.
    EXPECT_EQ(QCoro::waitFor(store.restore(e.id)), 0);
    EXPECT_EQ(store.lastRenamed(), 0);
    EXPECT_TRUE(find(store, e.id)->restored);
}

TEST(HistoryStoreRestore, AFailedItemKeepsItsFlagAndIsTriedAgain)
{
    Home home;
    RefusingTrash refusing;
    HistoryStore store;
    store.setTrash(&refusing);
    const QString a = home.file(QStringLiteral("Documents/a.txt"), "a");
    const QString b = home.file(QStringLiteral("Documents/b.txt"), "b");
    const HistoryEntry e = entryOf({trashMeasured(a), trashMeasured(b)});
    home.file(QStringLiteral("Documents/a.txt"), "new a"); // so the first comes back renamed
    store.upsert(e);
    refusing.refused.insert(e.files[1].trashed);

    EXPECT_EQ(QCoro::waitFor(store.restore(e.id)), 1);
    EXPECT_EQ(store.lastRenamed(), 1);
    EXPECT_EQ(readAll(home.path(QStringLiteral("Documents/a (2).txt"))), "a");
    const HistoryEntry* after = find(store, e.id);
    EXPECT_FALSE(after->restored);
    EXPECT_EQ(after->files[0].restored, std::optional<bool>(true));
    EXPECT_EQ(after->files[1].restored, std::optional<bool>(false));

    refusing.refused.clear();
    EXPECT_EQ(QCoro::waitFor(store.restore(e.id)), 0);
    EXPECT_EQ(store.lastRenamed(), 0);
    EXPECT_EQ(readAll(b), "b");
    EXPECT_TRUE(find(store, e.id)->restored);
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("Documents/a (3).txt")))) << "the first is not moved again";
}

TEST(HistoryStoreRestore, UnknownOrAlreadyRestoringEntriesGiveZeroAndChangeNothing)
{
    Home home;
    BusyLog busy;
    test::GatedTrash gated;
    HistoryStore store;
    store.setTrash(&gated);
    const QString a = home.file(QStringLiteral("Documents/a.txt"), "a");
    const HistoryEntry e = entryOf({trashMeasured(a)});
    store.upsert(e);

    EXPECT_EQ(QCoro::waitFor(store.restore(QUuid::createUuid())), 0);
    EXPECT_TRUE(busy.deltas.isEmpty());

    QSignalSpy restoringChanged(&store, &HistoryStore::restoringChanged);
    auto first = store.restore(e.id);
    EXPECT_TRUE(store.restoring().contains(e.id));
    auto second = store.restore(e.id);
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(QCoro::waitFor(second), 0);
    EXPECT_EQ(busy.deltas, QList<int>{+1}) << "the second restore did not count itself";

    // Meanwhile a later chunk of the same clean-up adds a file, and a newer clean-up lands in front.
    const QString late = home.file(QStringLiteral("Documents/late.txt"), "late");
    HistoryEntry grown = e;
    grown.files << trashMeasured(late);
    store.upsert(grown);
    store.upsert(entryOf({}));

    gated.open();
    EXPECT_EQ(QCoro::waitFor(first), 0);
    EXPECT_EQ(busy.deltas, (QList<int>{+1, -1}));
    EXPECT_EQ(restoringChanged.count(), 2);
    const HistoryEntry* after = find(store, e.id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->files[0].restored, std::optional<bool>(true));
    EXPECT_EQ(after->files[1].restored, std::optional<bool>(false)) << "not part of this attempt";
    EXPECT_FALSE(after->restored) << "the late file can still be put back";
    EXPECT_TRUE(test::spinUntil([&] { return store.restorableCount(*after) == 1; }));
}

// The store goes while a restore and a recount wait on the pool (its first reading of the file too): the files still
// come back, the busy count is given back, and nothing touches the store (AddressSanitizer watches its memory).
TEST(HistoryStoreRestore, AStoreDestroyedWhileItRestoresIsLeftAlone)
{
    Home home;
    BusyLog busy;
    test::GatedTrash gated;
    test::Scrappable<HistoryStore> store;
    store->setTrash(&gated);
    const QString a = home.file(QStringLiteral("Documents/a.txt"), "a");
    const HistoryEntry e = entryOf({trashMeasured(a)});
    store->upsert(e);

    auto restoring = store->restore(e.id);
    auto recounting = store->refreshRestorable();
    store.scrap();
    gated.open();
    EXPECT_EQ(QCoro::waitFor(restoring), 0);
    QCoro::waitFor(recounting);
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(busy.deltas, (QList<int>{+1, -1}));
}
