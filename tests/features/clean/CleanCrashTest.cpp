// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"

#include "core/HistoryFile.h"
#include "core/HistoryJournal.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"

#include "support/ChildProcess.h"
#include "support/LoadedHistory.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tidora;

namespace {

constexpr int kCrashTargets = 60; // three to a chunk
constexpr int kDiesAfter = 26;

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString targetPath(const test::TestHome& home, int i)
{
    return home.path(QStringLiteral("Library/Caches/com.example/f%1").arg(i));
}

// The real Trash, until the process is killed right after one of its moves, before the run could
// record it: what kill -9 or a power cut does at the worst moment.
class DyingTrash final : public LinuxTrash {
public:
    explicit DyingTrash(int diesAfter = kDiesAfter) : m_diesAfter(diesAfter) {}

    TrashMove putReviewed(const QString& path, const ItemIdentity& reviewed) const override
    {
        const TrashMove m = LinuxTrash::putReviewed(path, reviewed);
        if (m.ok() && ++m_moves == m_diesAfter)
            ::kill(::getpid(), SIGKILL);
        return m;
    }

private:
    const int m_diesAfter;
    mutable std::atomic<int> m_moves{0};
};

// The real Trash, except that a read of the history that comes to look into the Trash folders
// waits there until the test lets it go on.
class HeldAtTheFolders final : public LinuxTrash {
public:
    ~HeldAtTheFolders() override { open(); }

    QStringList folders() const override
    {
        m_reached = true;
        m_gate.acquire();
        m_gate.release();
        return LinuxTrash::folders();
    }
    bool reached() const { return m_reached; }
    void open() { m_gate.release(1 << 20); }

private:
    mutable std::atomic<bool> m_reached{false};
    mutable QSemaphore m_gate;
};

constexpr int kManyTargets = 200; // ten to a chunk

// The real Trash, until the process is killed with the third item's record written and the item
// itself not yet renamed into the Trash.
class DyingBeforeRename final : public LinuxTrash {
protected:
    void recordWritten() const override
    {
        if (++m_records == 3)
            ::kill(::getpid(), SIGKILL);
    }

private:
    mutable std::atomic<int> m_records{0};
};

// The real Trash, until the process is killed while it writes the third item's record: from then on
// no file may hold a byte (and no core is dumped), so the first byte of the record ends the process.
class DyingWhileWritingARecord final : public LinuxTrash {
public:
    TrashMove putReviewed(const QString& path, const ItemIdentity& reviewed) const override
    {
        if (++m_items == 3) {
            struct rlimit none = {};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        return LinuxTrash::putReviewed(path, reviewed);
    }

private:
    mutable std::atomic<int> m_items{0};
};

// Cleans the first `count` items of `home` through `trash`, which ends the process on the way.
int cleanUntilKilled(AppModel& model, const test::TestHome& home, int count, const LinuxTrash& trash,
                     const QString& title = {}, CleanRun::Environment env = {})
{
    CleanRequest request;
    for (int i = 0; i < count; ++i)
        request.targets << CleanTarget{targetPath(home, i), 4096, std::nullopt, std::nullopt, std::nullopt};
    request.historyTitle = title;
    env.trash = &trash;
    auto run = std::make_shared<CleanRun>(request, &model, env);
    QCoro::waitFor(run->run());
    return 3; // never reached
}

int cleanThenDieWritingARecord(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    AppModel model;
    test::loaded(model.history());
    return cleanUntilKilled(model, home, 5, DyingWhileWritingARecord());
}
const test::ChildRegistration diesWritingARecord("clean-then-die-writing-a-record", &cleanThenDieWritingARecord);

int cleanThenDieBeforeRename(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    AppModel model;
    test::loaded(model.history());
    return cleanUntilKilled(model, home, 5, DyingBeforeRename());
}
const test::ChildRegistration diesBeforeRename("clean-then-die-before-rename", &cleanThenDieBeforeRename);

int cleanThenDie(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    AppModel model;
    test::loaded(model.history());
    return cleanUntilKilled(model, home, kCrashTargets, DyingTrash(), QStringLiteral("Caches"));
}
const test::ChildRegistration dies("clean-then-die", &cleanThenDie);

// Cleans kManyTargets items and is killed right after the move of the item numbered args[1]. With
// "reader", a second read of the history (as another Tidora starting would make) begins while the
// third chunk is about to be noted, and finishes, saving what it found, just before the fourth. With
// "starting", the run begins while the model is still reading its own history.
int cleanThenDieAt(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    const int diesAfter = args.value(1).toInt();
    const bool reader = args.value(2) == QLatin1String("reader");
    AppModel model;
    if (reader)
        test::loaded(model.history());
    HeldAtTheFolders held;
    std::unique_ptr<HistoryStore> second;
    CleanRun::Environment env;
    if (reader) {
        env.beforeChunk = [&](qsizetype chunk) -> QCoro::Task<> {
            if (chunk == 2) {
                second = std::make_unique<HistoryStore>(model.history().url(), &held);
                test::spinUntil([&] { return held.reached() || second->isLoaded(); });
            } else if (chunk == 3) {
                held.open();
                test::loaded(*second);
                HistoryStore::flushSaves();
            }
            co_return;
        };
    }
    return cleanUntilKilled(model, home, kManyTargets, DyingTrash(diesAfter), QStringLiteral("Caches"), env);
}
const test::ChildRegistration diesAt("clean-then-die-at", &cleanThenDieAt);

// Reads the history of the home given, as another Tidora starting would, and waits for what it writes.
int readTheHistory(const QStringList& args)
{
    test::TestHome home(args.value(0), true);
    HistoryStore store;
    test::loaded(store);
    HistoryStore::flushSaves();
    return 0;
}
const test::ChildRegistration reads("read-the-history", &readTheHistory);

// A history of `count` past clean-ups of three items each.
QList<HistoryEntry> longHistory(int count)
{
    QList<HistoryEntry> entries;
    entries.reserve(count);
    const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-400);
    for (int i = 0; i < count; ++i) {
        HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = first.addSecs(qint64(count - i) * 600);
        e.symbol = QStringLiteral("trash");
        e.title = QStringLiteral("Old %1").arg(i);
        for (int j = 0; j < 3; ++j)
            e.files << TrashedFile{QStringLiteral("/home/u/old/%1/%2").arg(i).arg(j),
                                   QStringLiteral("/home/u/.local/share/Trash/files/o%1-%2").arg(i).arg(j), 4096,
                                   quint64(i * 3 + j + 1), false};
        entries << e;
    }
    return entries;
}

} // namespace

// Killed in the middle of a clean-up, between a move and its history write: at the next start every
// item that left its place is in the history, and undo brings every one of them back.
TEST(CleanCrash, EveryMovedItemIsRestorableAfterAKill)
{
    test::TestHome home;
    for (int i = 0; i < kCrashTargets; ++i)
        home.file(QStringLiteral("Library/Caches/com.example/f%1").arg(i), QByteArray::number(i));
    QString errors;
    ASSERT_EQ(test::runChild("clean-then-die", {home.root()}, false, &errors), -1) << errors.toStdString();

    int gone = 0;
    for (int i = 0; i < kCrashTargets; ++i)
        gone += QFileInfo::exists(targetPath(home, i)) ? 0 : 1;
    EXPECT_EQ(gone, kDiesAfter);

    HistoryStore history;
    test::loaded(history);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().files.size(), kDiesAfter) << "every moved item is recorded";
    EXPECT_EQ(QCoro::waitFor(history.restore(history.entries().first().id)), 0);
    for (int i = 0; i < kCrashTargets; ++i) {
        QFile f(targetPath(home, i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(f.readAll(), QByteArray::number(i));
    }
}

// Killed at any record of a long run, with a long history, while a read of the history meets the
// run's note half-way (another Tidora starting, or the run's own start-up read still under way): at
// the next start every item in the Trash is in the history, and undo brings every one of them back.
TEST(CleanCrash, AKillAtAnyRecordLeavesEveryTrashedItemInTheHistory)
{
    const struct {
        const char* what;
        int history;
        int diesAfter;
        const char* reader;
    } cases[] = {
        {"a second read, killed in the next chunk", 5000, 35, "reader"},
        {"a second read, killed mid-run", 5000, 118, "reader"},
        {"a second read, killed in the last chunk", 5000, 199, "reader"},
        {"a second read, short history", 3, 64, "reader"},
        {"a second read, very long history", 40000, 57, "reader"},
        {"the start-up read under way, killed mid-run", 5000, 120, "starting"},
        {"the start-up read under way, killed late", 5000, 190, "starting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        home.file(QStringLiteral(".local/share/Tidora/history.json"), HistoryFile::encode(longHistory(c.history)));
        for (int i = 0; i < kManyTargets; ++i)
            home.file(QStringLiteral("Library/Caches/com.example/f%1").arg(i), QByteArray::number(i));
        QString errors;
        ASSERT_EQ(
            test::runChild("clean-then-die-at", {home.root(), QString::number(c.diesAfter), c.reader}, false, &errors),
            -1)
            << errors.toStdString();
        const QStringList inTrash = QDir(LinuxTrash::homeTrash() + QStringLiteral("/files")).entryList(QDir::Files);
        ASSERT_EQ(inTrash.size(), c.diesAfter);

        HistoryStore history;
        test::loaded(history);
        ASSERT_EQ(history.entries().size(), c.history + 1);
        const HistoryEntry run = history.entries().first();
        ASSERT_EQ(run.title, QStringLiteral("Caches"));
        QSet<QString> recorded;
        for (const TrashedFile& f : run.files)
            recorded.insert(QFileInfo(f.trashed).fileName());
        QStringList lost;
        for (const QString& name : inTrash)
            if (!recorded.contains(name))
                lost << name;
        EXPECT_EQ(lost.size(), 0) << "in the Trash, not in the history: " << lost.join(u' ').toStdString();
        EXPECT_EQ(recorded.size(), inTrash.size());

        EXPECT_EQ(QCoro::waitFor(history.restore(run.id)), 0);
        int back = 0;
        for (int i = 0; i < kManyTargets; ++i)
            back += fileContent(targetPath(home, i)) == QByteArray::number(i) ? 1 : 0;
        EXPECT_EQ(back, kManyTargets);
        HistoryStore::flushSaves();
    }
}

// Another Tidora that starts while a clean-up runs leaves the run's note as it is: it neither takes
// it for a crashed run's nor removes it, and the run ends with all its items in the history.
TEST(CleanCrash, AnotherTidoraStartingMidRunLeavesTheRunsNoteAlone)
{
    test::RunHarness h;
    HistoryStore& history = h.model.history();
    QList<CleanTarget> targets;
    for (int i = 0; i < 40; ++i) // two to a chunk
        targets << test::RunHarness::target(h.cache(QStringLiteral("com.example/f%1").arg(i), 100), 100);
    h.trash.holdAfter(3);
    const auto run = h.make(h.request(targets));
    run->confirm();
    QString note;
    // Three chunks moved, the fourth noted and waiting to move.
    ASSERT_TRUE(test::spinUntil([&] {
        if (history.entries().isEmpty())
            return false;
        note = HistoryJournal::fileFor(history.journalFolder(), history.entries().first().id);
        return h.trash.batches().size() == 3 && fileContent(note).count('\n') == 1 + 8;
    }));
    const QByteArray noted = fileContent(note);

    QString errors;
    ASSERT_EQ(test::runChild("read-the-history", {h.home.root()}, false, &errors), 0) << errors.toStdString();
    EXPECT_EQ(fileContent(note), noted) << "the live run's note is left as it was";

    h.trash.release();
    ASSERT_TRUE(test::spinUntil([&] { return run->phase().kind == CleanRun::Phase::Kind::done; }));
    HistoryStore::flushSaves();
    const auto after = HistoryFile::decode(fileContent(history.url()));
    ASSERT_TRUE(after && after->size() == 1);
    EXPECT_EQ(after->first().files.size(), 40);
    EXPECT_FALSE(QFileInfo::exists(note));
}

// Mid-run, the history file waits for the run's end only while the run's note can stand in for it
// after a crash; when the note cannot be written, what has moved is in the file at once. Either way
// the finished run is in the file and its note is gone.
TEST(CleanCrash, TheNoteCoversARunUntilItsHistoryIsWrittenAtTheEnd)
{
    test::RunHarness h;
    HistoryStore& history = h.model.history();
    QList<CleanTarget> targets;
    for (int i = 0; i < 40; ++i) // two to a chunk
        targets << test::RunHarness::target(h.cache(QStringLiteral("com.example/f%1").arg(i), 100), 100);
    h.trash.holdAfter(3);
    const auto run = h.make(h.request(targets));
    run->confirm();
    ASSERT_TRUE(test::spinUntil([&] {
        return h.trash.batches().size() == 3 && !history.entries().isEmpty() &&
               history.entries().first().files.size() == 6;
    }));
    HistoryStore::flushSaves();
    const auto midway = HistoryFile::decode(fileContent(history.url()));
    EXPECT_TRUE(!midway || midway->isEmpty()) << "the note covers the run; the file is not rewritten per chunk";
    EXPECT_TRUE(QFileInfo::exists(HistoryJournal::fileFor(history.journalFolder(), history.entries().first().id)));

    h.trash.release();
    ASSERT_TRUE(test::spinUntil([&] { return run->phase().kind == CleanRun::Phase::Kind::done; }));
    HistoryStore::flushSaves();
    const auto after = HistoryFile::decode(fileContent(history.url()));
    ASSERT_TRUE(after && after->size() == 1);
    EXPECT_EQ(after->first().files.size(), 40);
    EXPECT_FALSE(QFileInfo::exists(HistoryJournal::fileFor(history.journalFolder(), after->first().id)));
}

// Killed between writing an item's Trash record and moving the item in: at the next start the record
// that names an item still in its place goes, so the Trash lists no item that is not there. Records
// whose items are in the Trash, and one another program left for the same item before, stay.
TEST(CleanCrash, ARecordWhoseItemNeverMovedIsRemovedAtTheNextStart)
{
    test::TestHome home;
    for (int i = 0; i < 5; ++i)
        home.file(QStringLiteral("Library/Caches/com.example/f%1").arg(i), QByteArray::number(i));
    const QString info = LinuxTrash::homeTrash() + QStringLiteral("/info/");
    const QString foreign = info + QStringLiteral("other.trashinfo");
    home.file(QDir(home.root()).relativeFilePath(foreign),
              TrashInfoFile::text(QFile::encodeName(targetPath(home, 2)), QDateTime::currentDateTime().addDays(-1)));
    QString errors;
    ASSERT_EQ(test::runChild("clean-then-die-before-rename", {home.root()}, false, &errors), -1)
        << errors.toStdString();

    const QString files = LinuxTrash::homeTrash() + QStringLiteral("/files/");
    EXPECT_EQ(QDir(files).entryList(QDir::Files), (QStringList{"f0", "f1"}));
    ASSERT_TRUE(QFileInfo::exists(info + QStringLiteral("f2.trashinfo"))) << "the record written before the kill";
    EXPECT_TRUE(QFileInfo::exists(targetPath(home, 2))) << "its item never moved";

    HistoryStore history;
    test::loaded(history);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().files.size(), 2);
    EXPECT_EQ(QDir(info).entryList(QDir::Files),
              (QStringList{"f0.trashinfo", "f1.trashinfo", "other.trashinfo"}));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(fileContent(targetPath(home, i)), QByteArray::number(i));
}

// Killed while an item's record is being written: no empty or cut-short record is ever left under a
// record's name, only the record Tidora was writing, under its temporary name; the next start removes
// that, so the Trash holds exactly the items that moved and their records. An empty record another
// program left before the run stays.
TEST(CleanCrash, AKillWhileARecordIsWrittenLeavesNoBrokenRecord)
{
    test::TestHome home;
    for (int i = 0; i < 5; ++i)
        home.file(QStringLiteral("Library/Caches/com.example/f%1").arg(i), QByteArray::number(i));
    const QString info = LinuxTrash::homeTrash() + QStringLiteral("/info/");
    const QString foreign = QStringLiteral("other.trashinfo");
    home.file(QDir(home.root()).relativeFilePath(info + foreign), QByteArray());
    home.setTimes(QDir(home.root()).relativeFilePath(info + foreign), QDateTime::currentDateTime().addDays(-1));
    QString errors;
    ASSERT_EQ(test::runChild("clean-then-die-writing-a-record", {home.root()}, false, &errors), -1)
        << errors.toStdString();

    const QString files = LinuxTrash::homeTrash() + QStringLiteral("/files/");
    EXPECT_EQ(QDir(files).entryList(QDir::Files), (QStringList{"f0", "f1"}));
    EXPECT_TRUE(QFileInfo::exists(targetPath(home, 2))) << "its item never moved";
    const QStringList left = QDir(info).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^f\\d\\.trashinfo$"))),
              (QStringList{"f0.trashinfo", "f1.trashinfo"}))
        << "no record of f2 under its name: " << left.join(u' ').toStdString();
    EXPECT_EQ(left.filter(QStringLiteral(".tidora-")).size(), 1) << "the record being written, under its own name";

    HistoryStore history;
    test::loaded(history);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().files.size(), 2);
    EXPECT_EQ(QDir(info).entryList(QDir::Files | QDir::Hidden), (QStringList{"f0.trashinfo", "f1.trashinfo", foreign}));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(fileContent(targetPath(home, i)), QByteArray::number(i));
}
