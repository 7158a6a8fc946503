// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/HistoryJournal.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"

#include "support/ChildProcess.h"
#include "support/HeldPool.h"
#include "support/Impostors.h"
#include "support/LoadedHistory.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

HistoryEntry historyEntry(const QString& title, QList<TrashedFile> files = {}, QUuid id = QUuid::createUuid())
{
    HistoryEntry e;
    e.id = id;
    e.date = QDateTime::currentDateTimeUtc().addSecs(-60);
    e.symbol = QStringLiteral("trash");
    e.title = title;
    e.files = std::move(files);
    return e;
}

TrashedFile trashNow(const QString& path)
{
    const TrashMove m = LinuxTrash::instance().put(path);
    EXPECT_TRUE(m.ok()) << m.message.toStdString();
    return {path, m.path, 4096, FS::fileNumber(m.path), false};
}

QString historyFile(const test::TestHome& home)
{
    return home.path(QStringLiteral(".local/share/Tidora/history.json"));
}

QStringList setAside(const test::TestHome& home)
{
    return QDir(home.path(QStringLiteral(".local/share/Tidora")))
        .entryList({QStringLiteral("history.unreadable-*")}, QDir::AllEntries | QDir::System);
}

// In a process of its own (as the user nobody when the test runs as root): loads the history of the
// home given, records one clean-up, waits for the write and prints the store's problem.
int recordOneCleanUp(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    HistoryStore store;
    test::loaded(store);
    store.upsert(historyEntry(QStringLiteral("new")));
    HistoryStore::flushSaves();
    QTextStream(stdout) << store.problem();
    return 0;
}
const test::ChildRegistration recordOne("record-one-clean-up", &recordOneCleanUp);

} // namespace

// A history file that exists but cannot be read is never saved over: it is set aside first, or, when
// even that is refused, left alone with saving refused; either way the user is told.
TEST(HistoryLoad, AFileThatCannotBeReadIsNeverSavedOver)
{
    const QByteArray old = HistoryFile::encode({historyEntry(QStringLiteral("old"))});
    enum class Kind { folderInItsPlace, noReadPermission, noReadNorFolderWrite };
    const struct {
        const char* name;
        Kind kind;
        bool setAside;
    } cases[] = {
        {"a folder in its place", Kind::folderInItsPlace, true},
        {"no read permission", Kind::noReadPermission, true},
        {"no read permission, folder not writable", Kind::noReadNorFolderWrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home{test::TestHome::ForOrdinaryUser{}};
        const QString file = historyFile(home);
        if (c.kind == Kind::folderInItsPlace)
            home.file(QStringLiteral(".local/share/Tidora/history.json/inside"), old);
        else
            home.file(QStringLiteral(".local/share/Tidora/history.json"), old);
        test::giveToNobody(home.root());
        if (c.kind != Kind::folderInItsPlace)
            ::chmod(QFile::encodeName(file).constData(), 0);
        if (c.kind == Kind::noReadNorFolderWrite)
            ::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0555);

        const auto child = test::startChild("record-one-clean-up", {home.root()}, true);
        ASSERT_TRUE(child->waitForFinished(60000));
        ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        const QString problem = QString::fromUtf8(child->readAllStandardOutput());
        ::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0755);

        const QStringList aside = setAside(home);
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1);
            const QString kept = QFileInfo(file).dir().filePath(aside.first());
            EXPECT_EQ(readAll(c.kind == Kind::folderInItsPlace ? kept + QStringLiteral("/inside") : kept), old)
                << "the old history is kept whole";
            const auto now = HistoryFile::decode(readAll(file));
            ASSERT_TRUE(now);
            EXPECT_EQ(now->size(), 1);
            EXPECT_EQ(problem, L("정리 기록 파일을 읽을 수 없어서 %1$@(으)로 옮겨 두고 새로 기록해요.", aside.first()));
        } else {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(readAll(file), old) << "never saved over";
            EXPECT_EQ(problem, L("정리 기록 파일을 읽을 수 없어요. 덮어쓰지 않도록 새 기록을 저장하지 않아요."));
        }
    }
}

// Whatever stands in the history file's place is never followed, waited on or read whole: it is set
// aside as it stands, the user is told where it went, and the next save writes a regular file there.
// The files the links lead to stay as they were.
TEST(HistoryLoad, AnythingButARegularFileInItsPlaceIsSetAsideNeverFollowed)
{
    for (const test::Impostors::Case& c : test::Impostors::all()) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString file = historyFile(home);
        c.plant(home, file, HistoryFile::kMaxFileBytes + 1);

        HistoryStore store;
        test::loaded(store);
        EXPECT_TRUE(store.entries().isEmpty());
        const QStringList aside = setAside(home);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(store.problem(),
                  L("정리 기록 파일을 읽을 수 없어서 %1$@(으)로 옮겨 두고 새로 기록해요.", aside.first()));

        const HistoryEntry fresh = historyEntry(QStringLiteral("fresh"));
        store.upsert(fresh);
        HistoryStore::flushSaves();
        EXPECT_TRUE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        EXPECT_EQ(HistoryFile::decode(readAll(file)), QList<HistoryEntry>{fresh});

        // The same in a clean-up's note: noted afresh, read back, nothing waited on or followed.
        const HistoryEntry run = historyEntry(QStringLiteral("run"));
        const QString notes = store.journalFolder();
        c.plant(home, HistoryJournal::fileFor(notes, run.id), 300LL << 20);
        bool noted = false;
        QList<HistoryJournal::Note> found;
        const auto noteAndRead = [&] {
            noted = HistoryJournal::note(notes, run, {{QStringLiteral("/x"), QStringLiteral("/x"), 1}});
            found = HistoryJournal::read(notes);
        };
        if (!test::Impostors::finishesAlone(noteAndRead, HistoryJournal::fileFor(notes, run.id))) {
            ADD_FAILURE() << "waited on the note";
            continue;
        }
        EXPECT_TRUE(noted);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().intents.size(), 1);
        EXPECT_TRUE(test::Impostors::victimsUntouched(home));
    }
}

// Two entries that share one identifier: each gets its own, so restoring one reaches its own items and
// never reports success for items that stayed in the Trash.
TEST(HistoryLoad, AnIdentifierMetTwiceIsMadeUniqueAndRestoresReachTheirOwnEntry)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("Documents/a.txt"), "a");
    const QString b = home.file(QStringLiteral("Documents/b.txt"), "b");
    const QUuid shared = QUuid::createUuid();
    const HistoryEntry first = historyEntry(QStringLiteral("first"), {trashNow(a)}, shared);
    const HistoryEntry second = historyEntry(QStringLiteral("second"), {trashNow(b)}, shared);
    home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({first, second}));

    HistoryStore store;
    test::loaded(store);
    ASSERT_EQ(store.entries().size(), 2);
    EXPECT_EQ(store.entries()[0].id, shared) << "the newest keeps its identifier";
    const QUuid other = store.entries()[1].id;
    EXPECT_NE(other, shared);

    EXPECT_EQ(QCoro::waitFor(store.restore(other)), 0);
    EXPECT_EQ(readAll(b), "b") << "the entry asked for came back";
    EXPECT_FALSE(QFileInfo::exists(a)) << "the other stayed in the Trash";
    EXPECT_TRUE(store.entries()[1].restored);
    EXPECT_FALSE(store.entries()[0].restored);
    HistoryStore::flushSaves();
    const auto onDisk = HistoryFile::decode(readAll(store.url()));
    ASSERT_TRUE(onDisk);
    EXPECT_NE((*onDisk)[0].id, (*onDisk)[1].id) << "the file keeps them apart from now on";
}

// The file is read off the main thread; a clean-up recorded meanwhile is neither lost nor written
// over the file before it has been read.
TEST(HistoryLoad, CleanUpsRecordedWhileTheFileIsReadStayInFront)
{
    test::TestHome home;
    const HistoryEntry old = historyEntry(QStringLiteral("old"));
    home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({old}));
    // The pool is held until the clean-up is recorded: a read that finished at once would land before
    // the constructor returns and leave nothing to test.
    test::HeldPool pool;
    HistoryStore store;
    EXPECT_FALSE(store.isLoaded()) << "construction does not wait for the disk";
    const HistoryEntry fresh = historyEntry(QStringLiteral("fresh"));
    store.upsert(fresh);
    HistoryStore::flushSaves();
    EXPECT_EQ(HistoryFile::decode(readAll(store.url())), QList<HistoryEntry>{old}) << "nothing written yet";
    pool.release();

    test::loaded(store);
    EXPECT_EQ(store.entries(), (QList<HistoryEntry>{fresh, old}));
    HistoryStore::flushSaves();
    EXPECT_EQ(HistoryFile::decode(readAll(store.url())), (QList<HistoryEntry>{fresh, old}));
}

// A run killed between its moves and their history write left a note of what it was moving: the
// next start finds those items in the Trash by their records and puts them in the history, so undo
// reaches them; the note goes once the history file holds them.
TEST(HistoryLoad, ItemsOfACrashedCleanUpAreRecoveredFromTheTrash)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("Library/Caches/x/a"), "a");
    const QString b = home.file(QStringLiteral("Library/Caches/x/b"), "b");
    const QString c = home.file(QStringLiteral("Library/Caches/x/c"), "c");
    const QString d = home.file(QStringLiteral("Library/Caches/y/d"), "d");
    // Something trashed from b's place long before the run: not the run's own.
    const QString earlier = LinuxTrash::homeTrash() + QStringLiteral("/files/b-earlier");
    home.file(QDir(home.root()).relativeFilePath(earlier), "earlier");
    home.file(QDir(home.root()).relativeFilePath(LinuxTrash::homeTrash() + QStringLiteral("/info/b-earlier.trashinfo")),
              TrashInfoFile::text(QFile::encodeName(b), QDateTime::currentDateTime().addDays(-3)));
    // Something trashed from c's place by a tool that dated nothing: nothing shows it is the run's.
    const QString undated = LinuxTrash::homeTrash() + QStringLiteral("/files/c-undated");
    home.file(QDir(home.root()).relativeFilePath(undated), "undated");
    home.file(QDir(home.root()).relativeFilePath(LinuxTrash::homeTrash() + QStringLiteral("/info/c-undated.trashinfo")),
              "[Trash Info]\nPath=" + TrashInfoFile::encodePath(QFile::encodeName(c)) + "\n");

    HistoryEntry recorded = historyEntry(QStringLiteral("recorded"));
    HistoryEntry unrecorded = historyEntry(QStringLiteral("unrecorded"));
    const QString notes = HistoryJournal::folderFor(historyFile(home));
    ASSERT_TRUE(HistoryJournal::note(notes, recorded, {{a, a, 1}, {b, b, 2}}));
    ASSERT_TRUE(HistoryJournal::note(notes, recorded, {{c, c, 3}}));
    ASSERT_TRUE(HistoryJournal::note(notes, unrecorded, {{d, d, 4}}));
    recorded.files << trashNow(a); // the first chunk reached the history…
    trashNow(b);                   // …the second moved and the process died: c never moved
    trashNow(d);
    home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({recorded}));

    HistoryStore store;
    test::loaded(store);
    ASSERT_EQ(store.entries().size(), 2);
    const HistoryEntry& found = store.entries()[0];
    EXPECT_EQ(found.id, unrecorded.id);
    ASSERT_EQ(found.files.size(), 1);
    EXPECT_EQ(found.files[0].original, d);
    EXPECT_EQ(found.files[0].size, 4);
    const HistoryEntry& mended = store.entries()[1];
    EXPECT_EQ(mended.id, recorded.id);
    ASSERT_EQ(mended.files.size(), 2);
    EXPECT_EQ(mended.files[1].original, b);
    EXPECT_NE(mended.files[1].trashed, earlier);
    HistoryStore::flushSaves();
    EXPECT_TRUE(QDir(notes).entryList(QDir::Files).isEmpty()) << "the notes are settled";

    EXPECT_EQ(QCoro::waitFor(store.restore(mended.id)), 0);
    EXPECT_EQ(QCoro::waitFor(store.restore(found.id)), 0);
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(readAll(b), "b");
    EXPECT_EQ(readAll(c), "c");
    EXPECT_EQ(readAll(d), "d");
    EXPECT_EQ(readAll(earlier), "earlier") << "what was not the run's stays in the Trash";
    EXPECT_EQ(readAll(undated), "undated");
}

// A note whose run is under way (the run holds it) is that run's alone: a read of the history
// neither recovers, settles nor removes it, and leaves alone a record that looks like a crashed run's
// stray, which the running one could be half-way through writing. A note whose run is gone is
// settled as ever, and once the run is gone too, so is its note.
TEST(HistoryLoad, ARunningCleanUpsNoteIsLeftToItsRun)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("Library/Caches/x/a"), "a");
    const QString b = home.file(QStringLiteral("Library/Caches/x/b"), "b");
    const QString notes = HistoryJournal::folderFor(historyFile(home));
    const HistoryEntry crashed = historyEntry(QStringLiteral("crashed"));
    ASSERT_TRUE(HistoryJournal::note(notes, crashed, {{a, a, 1}}));
    trashNow(a);
    const HistoryEntry running = historyEntry(QStringLiteral("running"));
    auto live = HistoryJournal::LiveNote::open(notes, running);
    ASSERT_TRUE(live && live->add({{b, b, 2}}));
    trashNow(b);
    const QString runningNote = HistoryJournal::fileFor(notes, running.id);
    const QByteArray noted = readAll(runningNote);
    // Empty, with nothing under its name in the Trash.
    const QString stray = LinuxTrash::homeTrash() + QStringLiteral("/info/c.trashinfo");
    home.file(QDir(home.root()).relativeFilePath(stray), QByteArray());

    {
        HistoryStore store;
        test::loaded(store);
        ASSERT_EQ(store.entries().size(), 1);
        EXPECT_EQ(store.entries()[0].id, crashed.id);
        HistoryStore::flushSaves();
        EXPECT_FALSE(QFileInfo::exists(HistoryJournal::fileFor(notes, crashed.id))) << "the crashed run's is settled";
        EXPECT_EQ(readAll(runningNote), noted) << "the running one's is left as it was";
        EXPECT_TRUE(QFileInfo::exists(stray)) << "not looked for while a run is under way";
    }

    live.reset(); // its process is gone
    HistoryStore store;
    test::loaded(store);
    ASSERT_EQ(store.entries().size(), 2);
    EXPECT_EQ(store.entries()[0].id, running.id);
    ASSERT_EQ(store.entries()[0].files.size(), 1);
    EXPECT_EQ(store.entries()[0].files[0].original, b);
    HistoryStore::flushSaves();
    EXPECT_FALSE(QFileInfo::exists(runningNote));
    EXPECT_FALSE(QFileInfo::exists(stray));
}

// A run killed while it wrote a record can have left it empty or cut short (as records once were
// written in place), or left the record it was writing under its temporary name. At the next start
// each of them goes when it was written since the run began and nothing is under its name in the
// Trash; what was there before the run, and a record whose item is in the Trash, stay.
TEST(HistoryLoad, BrokenRecordsOfACrashedRunAreRemoved)
{
    const struct {
        const char* what;
        const char* name;
        QByteArray content;
        bool itemInTrash;
        bool beforeTheRun;
        bool removed;
    } cases[] = {
        {"an empty record", "a.trashinfo", "", false, false, true},
        {"a record cut short before its path", "b.trashinfo", "[Trash Info]\nPa", false, false, true},
        {"a record that is no record at all", "c.trashinfo", "\x01\x02 not a record", false, false, true},
        {"an empty record whose item is in the Trash", "d.trashinfo", "", true, false, false},
        {"an empty record from before the run", "e.trashinfo", "", false, true, false},
        {"Tidora's record being written", ".tidora-1f.trashinfo-part", "[Trash Info]\n", false, false, true},
        {"Tidora's record being written before the run", ".tidora-2f.trashinfo-part", "", false, true, false},
    };
    test::TestHome home;
    const QString trash = LinuxTrash::homeTrash();
    for (const auto& c : cases) {
        const QString record = QDir(home.root()).relativeFilePath(trash + QStringLiteral("/info/") + c.name);
        home.file(record, c.content);
        if (c.beforeTheRun)
            home.setTimes(record, QDateTime::currentDateTime().addDays(-1));
        const QString item = trash + QStringLiteral("/files/") + QString::fromUtf8(c.name).chopped(10);
        if (c.itemInTrash)
            home.file(QDir(home.root()).relativeFilePath(item));
    }
    HistoryJournal::Note note;
    note.header = historyEntry(QStringLiteral("run"));
    note.header.date = QDateTime::currentDateTime().addSecs(-60);

    EXPECT_EQ(HistoryJournal::removeStrayRecords({}, LinuxTrash::instance()), 0) << "no crashed run, nothing goes";
    HistoryJournal::removeStrayRecords({note}, LinuxTrash::instance());
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(trash + QStringLiteral("/info/") + c.name), !c.removed) << c.what;
}

// After a chunk only the run's own entry is counted again, whatever the length of the history.
TEST(HistoryLoad, AnUpsertRecountsOnlyItsEntry)
{
    test::TestHome home;
    const QString x = home.file(QStringLiteral("Documents/x"));
    const HistoryEntry old = historyEntry(QStringLiteral("old"), {trashNow(x)});
    home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode({old}));
    HistoryStore store;
    test::loaded(store);
    ASSERT_TRUE(test::spinUntil([&] { return store.restorableCount(old) == 1; }));

    QFile::remove(old.files[0].trashed); // gone from the Trash, but nobody has looked again
    const QString y = home.file(QStringLiteral("Documents/y"));
    const HistoryEntry fresh = historyEntry(QStringLiteral("fresh"), {trashNow(y)});
    store.upsert(fresh);
    ASSERT_TRUE(test::spinUntil([&] { return store.restorableCount(fresh) == 1; }));
    EXPECT_EQ(store.restorableCount(old), 1) << "the older entry was not counted again";
    QCoro::waitFor(store.refreshRestorable());
    EXPECT_EQ(store.restorableCount(old), 0) << "a whole count still sees everything";
    EXPECT_EQ(store.restorableCount(fresh), 1);
}
