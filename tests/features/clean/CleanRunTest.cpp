// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"

#include "core/FS.h"
#include "core/Fmt.h"

#include "support/FaultyDirReader.h"
#include "support/Spin.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tidora;
using test::RunHarness;

namespace {

const QString kNothing = QStringLiteral("옮길 수 있는 항목이 없어요. 다시 검사해 주세요.");
const QString kChanged = QStringLiteral("검토한 뒤 바뀌어서 그대로 뒀어요");
const QString kGuarded = QStringLiteral("Mac에 꼭 필요한 곳이라 그대로 뒀어요");
const QString kCloud = QStringLiteral("클라우드와 동기화되는 곳이라 그대로 뒀어요");

// While it lives, no file of the process may grow past `bytes`: a write beyond fails (EFBIG) as on a
// full disk, whoever runs the test. Small files, a run's notes, are written; a long history is not.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_old {};
    void (*m_handler)(int) = SIG_DFL;
};

QString moved(qsizetype count, qint64 bytes)
{
    return QStringLiteral("%1개 항목, %2를 휴지통으로 옮겼어요").arg(count).arg(Fmt::size(bytes));
}

QCoro::Task<std::optional<QString>> refuse()
{
    co_return QStringLiteral("Tool이(가) 열려 있어요.");
}

QCoro::Task<std::optional<QString>> allow()
{
    co_return std::nullopt;
}

} // namespace

TEST(CleanRun, EndsFailedWithoutCountingWhenNothingCanStart)
{
    const struct {
        const char* name;
        bool noTargets;
        std::function<QCoro::Task<std::optional<QString>>()> preflight;
        bool quits;
        QString message;
        QString step;
    } cases[] = {
        {"no targets at all", true, nullptr, false, kNothing, QStringLiteral("휴지통으로 옮기는 중…")},
        {"pre-flight refuses", false, refuse, false, QStringLiteral("Tool이(가) 열려 있어요."),
         QStringLiteral("살펴보는 중…")},
        {"quitting pre-flight refuses", false, refuse, true, QStringLiteral("Tool이(가) 열려 있어요."),
         QStringLiteral("앱을 종료하는 중…")},
    };
    for (const auto& c : cases) {
        RunHarness h;
        const QString path = h.cache(QStringLiteral("com.example.a"));
        CleanRequest r = h.request(c.noTargets ? QList<CleanTarget>{} : QList<CleanTarget>{RunHarness::target(path)});
        r.preflight = c.preflight;
        r.preflightQuits = c.quits;
        r.skipWhileRunning.insert(path, {QStringLiteral("com.example.tool")});
        const auto run = h.runToEnd(r);

        EXPECT_EQ(run->phase(), CleanRun::Phase::failed(c.message)) << c.name;
        EXPECT_EQ(run->step(), c.step) << c.name;
        EXPECT_EQ(h.snapshots, c.noTargets ? 1 : 0) << c.name << ": running applications are read after the pre-flight";
        EXPECT_TRUE(h.log.isEmpty()) << c.name << ": " << h.log.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(h.completed.isEmpty()) << c.name;
        EXPECT_TRUE(h.trash.batches().isEmpty()) << c.name;
        EXPECT_TRUE(h.model.history().entries().isEmpty()) << c.name;
        EXPECT_TRUE(QFileInfo::exists(path)) << c.name;
    }
}

TEST(CleanRun, AllGuardedIsADoneRunThatRecordsNothing)
{
    RunHarness h;
    const QString key = h.home.file(QStringLiteral(".ssh/id_ed25519"));
    const QString rc = h.home.file(QStringLiteral(".zshrc"));
    const auto run = h.runToEnd(h.request({RunHarness::target(key), RunHarness::target(rc)}));

    EXPECT_EQ(run->phase(), CleanRun::Phase::done(0, 2));
    EXPECT_EQ(run->failures(), (QList<CleanRun::Failure>{{QStringLiteral("id_ed25519"), kGuarded},
                                                         {QStringLiteral(".zshrc"), kGuarded}}));
    EXPECT_EQ(h.completed, QList<QSet<QString>>{QSet<QString>{}});
    EXPECT_TRUE(h.model.history().entries().isEmpty());
    EXPECT_EQ(run->pendingToast(), std::nullopt);
    EXPECT_EQ(h.log, (QStringList{"busy 1", "complete 0 busy 1", "busy 0"}));

    run->closeAfterFailure();
    EXPECT_EQ(h.log.mid(3), QStringList{"dismiss"});
    EXPECT_EQ(h.model.toast(), std::nullopt);
}

// A request of nothing but cloud items, the plain one and one reached through a link into a synced
// folder (~/Downloads leading into ~/Dropbox), moves nothing and says why each stayed: not that a new
// scan would find something to move. Like a request the guard refuses whole, it records nothing.
TEST(CleanRun, OnlyCloudItemsSayTheCloudReason)
{
    RunHarness h;
    const QString drive = h.home.file(QStringLiteral("Library/CloudStorage/Drive/a"));
    h.home.file(QStringLiteral("Dropbox/Downloads/App 1.0.dmg"));
    h.home.symlink(QStringLiteral("Downloads"), h.home.path(QStringLiteral("Dropbox/Downloads")));
    const QString dmg = h.home.path(QStringLiteral("Downloads/App 1.0.dmg"));
    const auto run = h.runToEnd(h.request({RunHarness::target(drive), RunHarness::target(dmg)}));

    EXPECT_EQ(run->phase(), CleanRun::Phase::done(0, 2));
    EXPECT_EQ(run->failures(),
              (QList<CleanRun::Failure>{{QStringLiteral("a"), kCloud}, {QStringLiteral("App 1.0.dmg"), kCloud}}));
    EXPECT_TRUE(h.trash.batches().isEmpty());
    EXPECT_TRUE(h.model.history().entries().isEmpty());
    EXPECT_EQ(run->pendingToast(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(drive));
    EXPECT_TRUE(QFileInfo::exists(dmg));
}

// A clean-up whose history cannot be saved still ends with its notice and undo, and that notice says
// the save failed, in whichever order the failure and the notice arrive: the failure is never said
// first and then covered by the success.
// Every clean-up whose history save fails says so with its result, the second in a row as much as
// the first, even after the first notice has run its whole time.
TEST(CleanRun, EveryFailedHistorySaveIsSaidWithItsResult)
{
    RunHarness h;
    HistoryEntry earlier;
    earlier.id = QUuid::createUuid();
    for (int i = 0; i < 200; ++i) {
        TrashedFile f;
        f.original = QStringLiteral("/home/ann/Library/Caches/old/%1").arg(i);
        f.trashed = QStringLiteral("/home/ann/.local/share/Trash/files/%1").arg(i);
        f.size = 4096;
        earlier.files << f;
    }
    h.model.history().upsert(earlier);
    HistoryStore::flushSaves();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first clean-up" : "second clean-up");
        h.log.clear();
        const QString a = h.cache(QStringLiteral("com.example.a%1").arg(round));
        std::shared_ptr<CleanRun> run;
        {
            const FileSizeLimit diskFullForTheHistory(16 * 1024);
            run = h.runToEnd(h.request({RunHarness::target(a)}));
            HistoryStore::flushSaves();
            ASSERT_TRUE(test::spinUntil([&] { return !h.model.history().problem().isEmpty(); }));
        }
        ASSERT_EQ(run->phase(), CleanRun::Phase::done(4096, 0));
        const QString result = L("%1$@개 항목, %2$@를 휴지통으로 옮겼어요", Count(1), Fmt::size(4096));
        ASSERT_TRUE(test::spinUntil([&] {
            return h.model.toast() &&
                   h.model.toast()->message == result + QLatin1Char('\n') + h.model.history().problem();
        })) << h.log.join(u'|').toStdString();
        EXPECT_EQ(h.model.toast()->style, Toast::Style::warning);
        EXPECT_EQ(h.model.toast()->undoEntry, h.model.history().entries().first().id);
        // Run out in view: seen.
        h.ticks->advance(48);
        EXPECT_FALSE(h.model.toast());
    }
}

// A cloud item is never moved; among items that do move it is reported with the rest that stayed,
// so the result never reads as if everything the user chose went.
TEST(CleanRun, CloudItemsAmongOthersStayAndSayWhy)
{
    RunHarness h;
    const QString drive = h.home.file(QStringLiteral("Library/CloudStorage/Drive/a.bin"));
    const QString cache = h.cache(QStringLiteral("com.example.a"));
    const QString synced = h.home.file(QStringLiteral("Dropbox/cache/b.bin"));
    const auto run = h.runToEnd(
        h.request({RunHarness::target(drive), RunHarness::target(cache), RunHarness::target(synced)}));

    EXPECT_EQ(run->phase(), CleanRun::Phase::done(4096, 2));
    EXPECT_EQ(run->failures(),
              (QList<CleanRun::Failure>{{QStringLiteral("a.bin"), kCloud}, {QStringLiteral("b.bin"), kCloud}}));
    EXPECT_EQ(h.completed, QList<QSet<QString>>{QSet<QString>{cache}});
    EXPECT_TRUE(QFileInfo::exists(drive));
    EXPECT_TRUE(QFileInfo::exists(synced));
    ASSERT_EQ(h.model.history().entries().size(), 1);
    EXPECT_EQ(run->pendingToast(),
              (CleanRun::PendingNotice{1, 4096, h.model.history().entries().first().id}));
}

TEST(CleanRun, AllMovedClosesThenOffersUndo)
{
    RunHarness h;
    const QString a = h.cache(QStringLiteral("com.example.a"), 8192);
    const QString b = h.home.dir(QStringLiteral("Library/Caches/com.example.b"));
    h.cache(QStringLiteral("com.example.b/inner"));
    h.model.setLastScan(QDateTime::currentDateTime());
    CleanRequest r = h.request({RunHarness::target(a, 8192), RunHarness::target(b, 4096)});
    r.preflight = allow;
    const auto run = h.runToEnd(r);

    EXPECT_EQ(run->phase(), CleanRun::Phase::done(12288, 0));
    EXPECT_EQ(h.completed, QList<QSet<QString>>{(QSet<QString>{a, b})});
    EXPECT_EQ(h.model.lastScan(), std::nullopt) << "the model heard of the clean-up";
    ASSERT_EQ(h.model.history().entries().size(), 1);
    const HistoryEntry entry = h.model.history().entries().first();
    EXPECT_EQ(entry.title, QStringLiteral("Caches"));
    ASSERT_EQ(entry.files.size(), 2);
    for (const TrashedFile& f : entry.files) {
        EXPECT_TRUE(f.trashed.startsWith(LinuxTrash::homeTrash() + QStringLiteral("/files/")));
        EXPECT_EQ(f.fileID, FS::fileNumber(f.trashed));
        EXPECT_EQ(f.restored, false);
    }
    EXPECT_EQ(entry.files[0].original, a);
    EXPECT_EQ(entry.files[0].size, 8192);
    // The busy count stays up through both pauses and drops only after the notice.
    EXPECT_EQ(h.log, (QStringList{"busy 1", "complete 2 busy 1", "wait 1000", "dismiss", "wait 300",
                                  "notice success " + moved(2, 12288) + " undo", "busy 0"}));
    EXPECT_EQ(h.model.toast()->undoEntry, entry.id);
    EXPECT_EQ(run->pendingToast(), std::nullopt);
}

// A target written with a trailing or doubled slash is the same item: it moves and is recorded under
// its plain path, never silently dropped while the run reports success.
TEST(CleanRun, TargetsWrittenWithExtraSlashesMoveLikeAnyOther)
{
    RunHarness h;
    const QString a = h.home.dir(QStringLiteral("Library/Caches/com.example.a"));
    const QString b = h.cache(QStringLiteral("com.example.b/data"));
    const QString bWritten = QString(b).replace(QStringLiteral("/com.example.b/"), QStringLiteral("//com.example.b//"));
    const auto run = h.runToEnd(h.request({RunHarness::target(a + QLatin1Char('/')), RunHarness::target(bWritten)}));

    EXPECT_EQ(run->phase(), CleanRun::Phase::done(8192, 0));
    EXPECT_TRUE(run->failures().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(h.completed, QList<QSet<QString>>{(QSet<QString>{a, b})});
    ASSERT_EQ(h.model.history().entries().size(), 1);
    EXPECT_EQ(h.model.history().entries().first().files.size(), 2);
}

// A name that is not UTF-8 cannot be named exactly by a path the run holds: the guard keeps it and
// says so; nothing else drops it, and the rest of the request moves.
TEST(CleanRun, ANameThatIsNotUtf8IsKeptByTheGuardAlone)
{
    RunHarness h;
    const QString folder = h.home.dir(QStringLiteral("Library/Caches/com.example"));
    const QByteArray raw = test::rawFile(folder, QByteArray("caf\xe9.bin"));
    const QString fine = h.cache(QStringLiteral("com.example/fine.bin"));
    const auto run = h.runToEnd(h.request({RunHarness::target(QFile::decodeName(raw)), RunHarness::target(fine)}));
    EXPECT_EQ(run->failures(), (QList<CleanRun::Failure>{{QFile::decodeName(raw).section(u'/', -1), kGuarded}}));
    EXPECT_EQ(::access(raw.constData(), F_OK), 0);
    EXPECT_FALSE(QFileInfo::exists(fine));
}

// Every way a target stays, in the order the list shows them. A refused move says so in its own
// words and never asks for a permission Linux does not have.
TEST(CleanRun, TargetsLeftInPlaceAreListedWithTheirReasons)
{
    RunHarness h;
    const QString kept = h.home.file(QStringLiteral("Documents/a.pdf"), QByteArray(5000, 'a'));
    const QString dup = h.home.file(QStringLiteral("Downloads/a.pdf"), QByteArray(5000, 'b')); // changed since
    const QString key = h.home.file(QStringLiteral(".ssh/config"));
    const QString app = h.home.app(QStringLiteral("Applications/Editor.app"), QStringLiteral("com.example.editor"),
                                   QStringLiteral("Editor"));
    const QString open = h.cache(QStringLiteral("com.example.editor"));
    const QString locked = h.cache(QStringLiteral("com.example.locked"));
    const QString fine = h.cache(QStringLiteral("com.example.fine"), 1000);
    const QString gone = h.home.path(QStringLiteral("Library/Caches/com.example.gone"));
    h.running = RunningApps::fromList({{7, app, QStringLiteral("com.example.editor")}});
    h.trash.refuse.insert(locked, EACCES);

    CleanTarget dupTarget = RunHarness::target(dup, 5000);
    dupTarget.sameContentAs = kept;
    CleanRequest r = h.request({RunHarness::target(locked), RunHarness::target(open), dupTarget,
                                RunHarness::target(gone), RunHarness::target(fine, 1000), RunHarness::target(key)});
    r.skipWhileRunning.insert(open, {QStringLiteral("com.example.editor")});
    r.skipWhileRunning.insert(fine, {QStringLiteral("com.example.notrunning")});
    const auto run = h.runToEnd(r);

    EXPECT_EQ(run->failures(),
              (QList<CleanRun::Failure>{
                  {QStringLiteral("a.pdf"), kChanged},
                  {QStringLiteral("config"), kGuarded},
                  {QStringLiteral("com.example.editor"),
                   QStringLiteral("Editor이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.")},
                  {QStringLiteral("com.example.locked"), QStringLiteral("접근 권한이 없어서 옮기지 못했어요")},
                  {QStringLiteral("com.example.gone"), QStringLiteral("이미 없는 파일이에요")},
              }));
    EXPECT_EQ(h.snapshots, 1);
    EXPECT_FALSE(run->permissionDenied());
    EXPECT_EQ(run->phase(), CleanRun::Phase::done(1000, 5));
    EXPECT_EQ(run->progress(), 1.0);
    EXPECT_FALSE(QFileInfo::exists(fine));
    for (const QString& stays : {kept, dup, key, open, locked})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
    EXPECT_EQ(h.completed, QList<QSet<QString>>{QSet<QString>{fine}});

    ASSERT_EQ(h.model.history().entries().size(), 1);
    const QUuid entry = h.model.history().entries().first().id;
    EXPECT_EQ(run->pendingToast(), (CleanRun::PendingNotice{1, 1000, entry}));
    EXPECT_EQ(h.log, (QStringList{"busy 1", "complete 1 busy 1", "busy 0"})) << "no pause, no notice yet";

    run->closeAfterFailure();
    EXPECT_EQ(h.log.mid(3), (QStringList{"dismiss", "notice warning " + moved(1, 1000) + " undo"}));
    EXPECT_EQ(h.model.toast()->undoEntry, entry);
}

TEST(CleanRun, HistoryIsWrittenAfterEveryChunkOnceSomethingMoved)
{
    RunHarness h;
    const QString first = h.cache(QStringLiteral("com.example.1"));
    const QString second = h.cache(QStringLiteral("com.example.2"));
    h.trash.refuse.insert(second, EIO);
    QList<QList<TrashedFile>> writes;
    QObject::connect(&h.model.history(), &HistoryStore::entriesChanged, &h.model,
                     [&] { writes << h.model.history().entries().first().files; });
    h.runToEnd(h.request({RunHarness::target(first), RunHarness::target(second)}));

    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0], writes[1]);
    ASSERT_EQ(writes[0].size(), 1);
    EXPECT_EQ(writes[0][0].original, first);
    EXPECT_EQ(h.model.history().entries().size(), 1);
}

// The sheet may be gone before the run ends (or closed without its button): the partial result
// still gets its notice with undo, exactly once.
TEST(CleanRun, PartialResultWithoutASheetStillOffersUndo)
{
    for (const bool closedDuringRun : {true, false}) {
        RunHarness h;
        const QString ok = h.cache(QStringLiteral("com.example.ok"));
        const QString refused = h.cache(QStringLiteral("com.example.no"));
        h.trash.refuse.insert(refused, EIO);
        const auto run = h.make(h.request({RunHarness::target(ok), RunHarness::target(refused)}));
        if (closedDuringRun)
            run->sheetClosed();
        QCoro::waitFor(run->run());
        if (!closedDuringRun)
            run->sheetClosed();
        run->closeAfterFailure();
        run->sheetClosed();

        const QString notice = "notice warning " + moved(1, 4096) + " undo";
        EXPECT_EQ(h.log.count(notice), 1) << h.log.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(h.model.toast()->style, Toast::Style::warning);
    }
}

TEST(CleanRun, ConfirmStartsOneRunThatOutlivesItsSheet)
{
    RunHarness h;
    const QString a = h.cache(QStringLiteral("com.example.a"));
    auto run = h.make(h.request({RunHarness::target(a)}));
    QPointer<CleanRun> watch(run.get());
    h.trash.holdAfter(0); // the run waits at its first move
    run->confirm();
    EXPECT_EQ(run->phase(), CleanRun::Phase::working());
    run->confirm();
    const auto second = run->run();
    EXPECT_TRUE(second.isReady()) << "a second start returns at once";
    EXPECT_EQ(run->phase(), CleanRun::Phase::working());
    run->sheetClosed();
    run.reset(); // the sheet lets go; the run carries on by itself
    h.trash.release();

    ASSERT_TRUE(test::spinUntil([&] { return h.log.contains(QStringLiteral("busy 0")); }));
    EXPECT_EQ(h.trash.batches().size(), 1);
    EXPECT_EQ(h.model.history().entries().size(), 1);
    EXPECT_EQ(h.model.toast()->message, moved(1, 4096));
    EXPECT_TRUE(test::spinUntil([&] { return watch.isNull(); })) << "released once it ended";
}
