// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Background.h"
#include "core/HistoryFile.h"
#include "core/HistoryJournal.h"
#include "core/Localization.h"

#include "support/HeldPool.h"
#include "support/LoadedHistory.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {
HistoryEntry storedEntry(const char* title, QList<TrashedFile> files = {})
{
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    e.symbol = QStringLiteral("trash");
    e.title = QString::fromUtf8(title);
    e.files = std::move(files);
    return e;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint64 inode(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_ino;
}

QStringList brokenCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.broken-*.json")}, QDir::Files);
}

QString defaultFile(const test::TestHome& home)
{
    return home.path(QStringLiteral(".local/share/Tidora/history.json"));
}
} // namespace

TEST(HistoryStore, FirstUpsertCreatesTheFileInTheDataFolder)
{
    test::TestHome home;
    HistoryStore store;
    test::loaded(store);
    EXPECT_EQ(store.url(), defaultFile(home));
    EXPECT_TRUE(store.entries().isEmpty());
    EXPECT_FALSE(QFile::exists(store.url()));

    const HistoryEntry e = storedEntry("캐시 정리", {{QStringLiteral("/a"), QStringLiteral("/t/a"), 10, 7, false}});
    store.upsert(e);
    HistoryStore::flushSaves();
    EXPECT_EQ(HistoryFile::decode(read(store.url())), QList<HistoryEntry>{e});
    HistoryStore again(store.url());
    EXPECT_EQ(test::loaded(again).entries(), QList<HistoryEntry>{e}) << "a new store reads it back";
}

TEST(HistoryStore, UpsertReplacesInPlaceOrPrepends)
{
    test::TestHome home;
    HistoryStore store;
    test::loaded(store);
    QSignalSpy changed(&store, &HistoryStore::entriesChanged);
    HistoryEntry a = storedEntry("a"), b = storedEntry("b"), c = storedEntry("c");
    store.upsert(a);
    store.upsert(b);
    store.upsert(c);
    a.files.push_back({QStringLiteral("/x"), QStringLiteral("/t/x"), 1, std::nullopt, false});
    store.upsert(a); // the next chunk of the same clean-up
    ASSERT_EQ(store.entries().size(), 3);
    EXPECT_EQ(store.entries()[0].title, QStringLiteral("c"));
    EXPECT_EQ(store.entries()[1].title, QStringLiteral("b"));
    EXPECT_EQ(store.entries()[2], a);
    EXPECT_EQ(changed.count(), 4);

    HistoryStore::flushSaves();
    EXPECT_EQ(HistoryFile::decode(read(store.url())), store.entries()) << "newest first on disk too";
}

TEST(HistoryStore, ManyQueuedSavesLeaveTheNewestList)
{
    test::TestHome home;
    HistoryStore store;
    test::loaded(store);
    for (int i = 0; i < 200; ++i)
        store.upsert(storedEntry(QByteArray::number(i).constData()));
    HistoryStore::flushSaves();
    const auto onDisk = HistoryFile::decode(read(store.url()));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, store.entries());
    EXPECT_EQ(QDir(home.path(QStringLiteral(".local/share/Tidora"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("history.json")})
        << "no temporary files left behind";
}

TEST(HistoryStore, LoadingKeepsOrAsidesTheFile)
{
    const HistoryEntry kept = storedEntry("kept");
    const struct {
        const char* name;
        QByteArray content;
        qsizetype entries;
        bool setAside;
    } cases[] = {
        {"empty array", "[]", 0, false},
        {"valid", HistoryFile::encode({kept}), 1, false},
        {"entry without restored",
         R"([{"id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1,"symbol":"s","title":"t","detail":"d","files":[]}])",
         0, true},
        {"empty file", "", 0, true},
        {"not JSON", "\x00\x01garbage", 0, true},
    };
    for (const auto& c : cases) {
        test::TestHome home;
        const QString file = home.file(QStringLiteral(".local/share/Tidora/history.json"), c.content);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        HistoryStore store;
        test::loaded(store);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        EXPECT_EQ(store.entries().size(), c.entries) << c.name;
        const QStringList copies = brokenCopies(QFileInfo(file).path());
        if (!c.setAside) {
            EXPECT_TRUE(copies.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(copies.size(), 1) << c.name;
        const qint64 n = copies[0].mid(QStringLiteral("history.broken-").size()).chopped(5).toLongLong();
        EXPECT_TRUE(n >= before && n <= after) << c.name << " " << copies[0].toStdString();
        EXPECT_EQ(read(QFileInfo(file).dir().filePath(copies[0])), c.content) << c.name;
        EXPECT_EQ(read(file), c.content) << "the rejected file stays until the next save";

        const HistoryEntry fresh = storedEntry("fresh");
        store.upsert(fresh);
        HistoryStore::flushSaves();
        EXPECT_EQ(HistoryFile::decode(read(file)), QList<HistoryEntry>{fresh}) << c.name;
        EXPECT_EQ(read(QFileInfo(file).dir().filePath(copies[0])), c.content) << "the copy is never overwritten";
    }
}

// Every save that cannot be written is told, the second in a row too, and the problem is no longer
// there once a save lands. The write fails here because the history's folder has become a file,
// which stops root too.
TEST(HistoryStore, EveryFailedSaveIsTold)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral("data"));
    HistoryStore store(folder + QStringLiteral("/history.json"));
    test::loaded(store);
    QSignalSpy told(&store, &HistoryStore::problemChanged);
    const QString failed =
        L("정리 기록을 저장하지 못했어요. 앱을 다시 열면 방금 정리한 항목을 되돌리지 못할 수도 있어요.");

    ASSERT_TRUE(QDir().rename(folder, home.path(QStringLiteral("data-away"))));
    home.file(QStringLiteral("data"), QByteArray("not a folder"));
    store.upsert(storedEntry("first"));
    HistoryStore::flushSaves();
    EXPECT_TRUE(test::spinUntil([&] { return store.problem() == failed; }));
    EXPECT_EQ(told.count(), 1);
    store.upsert(storedEntry("second"));
    HistoryStore::flushSaves();
    EXPECT_TRUE(test::spinUntil([&] { return told.count() == 2; })) << "told again";
    EXPECT_EQ(store.problem(), failed);

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(home.path(QStringLiteral("data-away")), folder));
    store.upsert(storedEntry("third"));
    HistoryStore::flushSaves();
    EXPECT_TRUE(test::spinUntil([&] { return store.problem().isEmpty(); }));
    EXPECT_EQ(told.count(), 3);
    EXPECT_EQ(HistoryFile::decode(read(folder + QStringLiteral("/history.json")))->size(), 3)
        << "the save that lands holds every entry";
}

TEST(HistoryStore, TruncatedFileIsReadWholeOrSetAsideAtEveryOffset)
{
    test::TestHome home;
    HistoryEntry first = storedEntry(
        "첫 정리", {{QStringLiteral("/home/u/a b"), QStringLiteral("/t/a b"), 4096, 18446744073709551615u, false},
                    {QStringLiteral("/home/u/c"), QStringLiteral("/t/c"), 1, std::nullopt, std::nullopt}});
    HistoryEntry second = storedEntry("둘째", {{QStringLiteral("/o"), QStringLiteral("/t"), 0, 3, true}});
    second.restored = true;
    const QList<HistoryEntry> whole{first, second};
    const QByteArray data = HistoryFile::encode(whole);
    for (qsizetype n = 0; n <= data.size(); ++n) {
        // A folder per offset: a second copy within the same second would not be made.
        const QString file = home.file(QStringLiteral("cut%1/history.json").arg(n), data.left(n));
        HistoryStore store(file);
        test::loaded(store);
        const bool complete = n == data.size();
        EXPECT_EQ(store.entries(), complete ? whole : QList<HistoryEntry>{}) << "cut at " << n;
        EXPECT_EQ(brokenCopies(QFileInfo(file).path()).size(), complete ? 0 : 1) << "cut at " << n;
    }
}

TEST(HistoryStore, CountsWhatIsStillInTheTrash)
{
    test::TestHome home;
    const QString trash = QStringLiteral(".local/share/Trash/files/");
    const QString kept = home.file(trash + QStringLiteral("kept"));
    const QString replaced = home.file(trash + QStringLiteral("replaced"));
    const QString unnumbered = home.file(trash + QStringLiteral("unnumbered"));
    const QString back = home.file(trash + QStringLiteral("back"));
    const QString link = home.symlink(trash + QStringLiteral("link"), home.path(QStringLiteral("nowhere")));
    const QString other = home.file(QStringLiteral("other"));

    HistoryEntry open = storedEntry(
        "open", {
                    {QStringLiteral("/o/kept"), kept, 1, inode(kept), false},
                    {QStringLiteral("/o/replaced"), replaced, 1, inode(other), false},
                    {QStringLiteral("/o/unnumbered"), unnumbered, 1, std::nullopt, std::nullopt},
                    {QStringLiteral("/o/back"), back, 1, inode(back), true},
                    {QStringLiteral("/o/gone"), home.path(trash + QStringLiteral("gone")), 1, std::nullopt, false},
                    // A dangling link is itself an item in the Trash.
                    {QStringLiteral("/o/link"), link, 1, inode(link), false},
                });
    HistoryEntry done = storedEntry("done", {{QStringLiteral("/o/kept"), kept, 1, inode(kept), false}});
    done.restored = true;
    HistoryEntry empty = storedEntry("empty");
    home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({open, done, empty}));

    HistoryStore store;
    ASSERT_TRUE(test::spinUntil([&] { return !store.restorableCounts().isEmpty(); })) << "construction counts";
    const QHash<QUuid, int> expected{{open.id, 3}, {empty.id, 0}};
    EXPECT_EQ(store.restorableCounts(), expected);
    EXPECT_EQ(store.restorableCount(open), 3);
    EXPECT_EQ(store.restorableCount(done), 0);
    HistoryEntry doneButCounted = done;
    doneButCounted.restored = false;
    EXPECT_EQ(store.restorableCount(doneButCounted), 0) << "no key: 0";

    QSignalSpy changed(&store, &HistoryStore::restorableCountsChanged);
    QFile::remove(kept);
    QCoro::waitFor(store.refreshRestorable());
    EXPECT_EQ(store.restorableCount(open), 2);
    QCoro::waitFor(store.refreshRestorable());
    EXPECT_EQ(changed.count(), 1) << "an equal map notifies nobody";

    // The entry's own flag wins over whatever the map holds.
    HistoryEntry marked = open;
    marked.restored = true;
    EXPECT_EQ(store.restorableCount(marked), 0);
}

TEST(HistoryStore, UpsertRecountsWithoutWaiting)
{
    test::TestHome home;
    HistoryStore store;
    const QString item = home.file(QStringLiteral(".local/share/Trash/files/x"));
    const HistoryEntry e = storedEntry("x", {{QStringLiteral("/o/x"), item, 1, inode(item), false}});
    store.upsert(e);
    EXPECT_TRUE(test::spinUntil([&] { return store.restorableCount(e) == 1; }));
}

TEST(HistoryStore, AnOlderCountFinishingLastNeverWins)
{
    // Each upsert starts a count of the list as it then stood; the counts run side by side, so
    // an early one can finish after a later one. Only the newest may publish.
    test::TestHome home;
    HistoryStore store;
    test::loaded(store);
    QList<HistoryEntry> added;
    for (int i = 0; i < 40; ++i) {
        const QString item = home.file(QStringLiteral(".local/share/Trash/files/x%1").arg(i));
        added << storedEntry(qPrintable(QStringLiteral("x%1").arg(i)),
                             {{QStringLiteral("/o/x%1").arg(i), item, 1, inode(item), false}});
        store.upsert(added.last());
    }
    Background::workPool()->waitForDone();
    ASSERT_TRUE(test::spinUntil([&] { return store.restorableCount(added.last()) == 1; }));
    for (int spins = 0; spins < 20; ++spins)
        QCoreApplication::processEvents();
    for (const HistoryEntry& e : added)
        EXPECT_EQ(store.restorableCount(e), 1);
}

TEST(HistoryStore, StoreGoneBeforeItsCountFinishesIsHarmless)
{
    // The pool is held, so the count is certainly still pending when the store goes: its result
    // must land nowhere, and the entry the store saved must not go with it.
    test::TestHome home;
    const QString item = home.file(QStringLiteral(".local/share/Trash/files/x"));
    const HistoryEntry e = storedEntry("x", {{QStringLiteral("/o/x"), item, 1, inode(item), false}});
    auto* store = new HistoryStore;
    test::loaded(*store);
    const QString url = store->url();
    {
        test::HeldPool held;
        store->upsert(e);
        delete store;
    }
    Background::workPool()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    HistoryStore::flushSaves();

    EXPECT_EQ(HistoryFile::decode(read(url)), QList<HistoryEntry>{e}) << "the save outlived the store";
    HistoryStore again(url);
    test::loaded(again);
    EXPECT_TRUE(test::spinUntil([&] { return again.restorableCount(e) == 1; })) << "a new store counts it";
}

// The history says where everything the user moved came from: it and the notes of a running clean-up
// are theirs alone to read, written so whatever the umask, and a history an older version left open
// to others is closed at start and still read.
TEST(HistoryStore, TheHistoryAndItsNotesArePrivate)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral(".local/share/Tidora"));
    const HistoryEntry old = storedEntry("old");
    const QString file = home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({old}));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(file).constData(), 0644);

    HistoryStore store;
    EXPECT_EQ(test::loaded(store).entries(), QList<HistoryEntry>{old});
    EXPECT_EQ(test::permissionsOf(folder), 0700U);
    EXPECT_EQ(test::permissionsOf(file), 0600U);

    const mode_t umask = ::umask(0);
    const HistoryEntry next = storedEntry("next");
    store.upsert(next);
    HistoryStore::flushSaves();
    const bool noted =
        HistoryJournal::note(store.journalFolder(), next, {{QStringLiteral("/a"), QStringLiteral("/a"), 1}});
    ::umask(umask);
    EXPECT_EQ(test::permissionsOf(file), 0600U);
    ASSERT_TRUE(noted);
    EXPECT_EQ(test::permissionsOf(store.journalFolder()), 0700U);
    EXPECT_EQ(test::permissionsOf(HistoryJournal::fileFor(store.journalFolder(), next.id)), 0600U);
}
