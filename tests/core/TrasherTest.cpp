// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Trasher.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"

#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;

namespace {

// The real Trash with chosen refusals, counting how it is asked.
class ScriptedTrash : public LinuxTrash {
public:
    QMap<QString, TrashMove> refuse; ///< path → the refusal put gives
    // mutable, like putPaths, because the overridden methods that record into them are const.
    mutable std::atomic<int> batches{0};
    mutable QStringList putPaths;

    // Notes the path before looking for a refusal, so putPaths also lists refused items. The
    // lookup is by exact text: a refusal has to be entered under the very form of the path that
    // arrives here.
    TrashMove put(const QString& path) const override
    {
        putPaths << path;
        if (refuse.contains(path))
            return refuse.value(path);
        return LinuxTrash::put(path);
    }
    QList<TrashMove> recycle(const QList<TrashItem>& items) const override
    {
        ++batches;
        // Names the base class, so Trash's own version runs without virtual dispatch; the scripted
        // refusals take effect where it calls back into put.
        return Trash::recycle(items);
    }
};

// An unreadable or missing file gives the same result as an empty one, so callers compare against
// known text.
QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Blocks until the coroutine is done, so the trash passed by address outlives its use.
TrashResult recycle(const QStringList& paths, const Trash& trash)
{
    return QCoro::waitFor(Trasher::recycle(paths, &trash));
}

} // namespace

TEST(Trasher, EmptyInputAsksNobody)
{
    ScriptedTrash trash;
    EXPECT_EQ(recycle({}, trash), TrashResult{});
    EXPECT_EQ(trash.batches, 0);
}

TEST(Trasher, OneBatchMovesEverythingAndKnowsEachFileNumber)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("Library/Caches/com.example/a"));
    const QString b = home.dir(QStringLiteral("Library/Caches/com.example/b"));
    // Read before the move, because afterwards nothing is left at this path.
    const quint64 numberOfA = *FS::fileNumber(a);
    ScriptedTrash trash;
    // The trailing slash does not reach the result: the folder comes back under b as written
    // without it.
    const TrashResult r = recycle({a, b + QLatin1Char('/')}, trash);
    EXPECT_EQ(r.moved.keys(), (QStringList{a, b}));
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_FALSE(r.permissionDenied);
    EXPECT_EQ(trash.batches, 1);
    EXPECT_EQ(r.fileIDs.value(a), numberOfA) << "read through the handle the item moved from";
    // For the folder, the number is compared with the item at its new place, as a rename within
    // one file system keeps it.
    EXPECT_EQ(r.fileIDs.value(b), *FS::fileNumber(r.moved.value(b)));
    for (const QString& trashed : r.moved)
        EXPECT_TRUE(trashed.startsWith(LinuxTrash::homeTrash() + QStringLiteral("/files/")));
    EXPECT_FALSE(QFileInfo::exists(a));
}

// Every way an item stays says what really happened; none of them sends the user to a permission
// Linux does not have.
TEST(Trasher, EachLeftoverGetsItsOwnReason)
{
    test::TestHome home;
    const QString moved = home.file(QStringLiteral("Downloads/moved.zip"));
    const QString refused = home.file(QStringLiteral("Downloads/refused.zip"));
    const QString alsoRefused = home.file(QStringLiteral("Downloads/eperm.zip"));
    const QString broken = home.file(QStringLiteral("Downloads/broken.zip"));
    const QString noTrash = home.file(QStringLiteral("Downloads/notrash.zip"));
    const QString missing = home.path(QStringLiteral("Downloads/missing.zip"));
    const QString dangling = home.symlink(QStringLiteral("Downloads/dangling"), home.path(QStringLiteral("nowhere")));
    const QString guarded = home.file(QStringLiteral(".ssh/id_ed25519"));

    ScriptedTrash trash;
    // EACCES and EPERM end in the same words below, so the user reads one reason for either.
    trash.refuse.insert(refused, TrashMove::refused(TrashMove::Kind::denied, EACCES, QStringLiteral("no")));
    trash.refuse.insert(alsoRefused, TrashMove::refused(TrashMove::Kind::denied, EPERM, QStringLiteral("no")));
    trash.refuse.insert(broken, TrashMove::refused(TrashMove::Kind::other, EROFS, QStringLiteral("scripted EROFS")));
    trash.refuse.insert(
        noTrash, TrashMove::refused(TrashMove::Kind::noTrashFolder, EACCES, QStringLiteral("Permission denied")));

    const TrashResult r = recycle({moved, refused, alsoRefused, broken, noTrash, missing, dangling, guarded}, trash);
    // Keys come in sorted order, not in the order passed. The link counts as present although its
    // target was never made, whereas missing.zip has no entry at all and fails.
    EXPECT_EQ(r.moved.keys(), (QStringList{dangling, moved}));
    EXPECT_TRUE(QFileInfo(r.moved.value(dangling)).isSymLink()) << "the dangling link itself went";
    EXPECT_EQ(r.failures.value(refused), L("접근 권한이 없어서 옮기지 못했어요"));
    EXPECT_EQ(r.failures.value(alsoRefused), L("접근 권한이 없어서 옮기지 못했어요"));
    EXPECT_EQ(r.failures.value(broken), L("읽기 전용 볼륨이에요")) << "our words, not the system's";
    // The reason nests a second one: the folder message takes our words for EACCES in place of
    // %1$@, not the scripted English text.
    EXPECT_EQ(r.failures.value(noTrash), L("이 볼륨에 휴지통 폴더를 만들 수 없어요: %1$@", L("접근 권한이 없어요")));
    EXPECT_EQ(r.failures.value(missing), L("이미 없는 파일이에요"));
    EXPECT_EQ(r.failures.value(guarded), L("Mac에 꼭 필요한 곳이라 그대로 뒀어요"));
    // Eight items went in and two moved, so six reasons leave none unaccounted for.
    EXPECT_EQ(r.failures.size(), 6);
    EXPECT_FALSE(r.permissionDenied) << "no permission the user could grant would help";
    EXPECT_FALSE(trash.putPaths.contains(guarded)) << "what the guard keeps never reaches the Trash";
    EXPECT_TRUE(QFileInfo::exists(refused));
    EXPECT_TRUE(QFileInfo::exists(guarded));
}

// The system's messages come in the system's language; what the user reads follows the interface,
// and an error without words of its own still says which one it was.
TEST(Trasher, SystemErrorsReadInTheInterfaceLanguage)
{
    // Table and language are shared by the whole process, so the last two lines put Korean back
    // for later tests. The checks in between use EXPECT, which carries on after a failure; an
    // ASSERT would leave the test before that.
    LocTables::shared().install(QStringLiteral("de"), LocTables::load(QStringLiteral("de")));
    LocState::set(QStringLiteral("de"));
    // Where german is null, the loop still demands words that are non-empty, free of the number
    // and different from strerror.
    const struct {
        int error;
        const char* german;
    } cases[] = {
        {EROFS, "Der Datenträger ist schreibgeschützt"},
        {ENOSPC, nullptr},
        {EDQUOT, nullptr},
        {EBUSY, nullptr},
        {EIO, nullptr},
        {EEXIST, nullptr},
        {EACCES, nullptr},
    };
    QSet<QString> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const QString words = Trasher::errorWords(c.error);
        EXPECT_FALSE(words.isEmpty());
        EXPECT_FALSE(words.contains(QString::number(c.error))) << "a known error has words, not a number";
        EXPECT_NE(words, QString::fromLocal8Bit(::strerror(c.error)));
        if (c.german) {
            EXPECT_EQ(words, QString::fromUtf8(c.german));
        }
        seen.insert(words);
    }
    // Two errors sharing one message would leave fewer than seven in the set.
    EXPECT_EQ(seen.size(), 7) << "each says its own thing";
    // EXFULL has no words of its own and falls back to the general message with its number, looked
    // up in German like the rest.
    EXPECT_EQ(Trasher::errorWords(EXFULL), L("옮기지 못했어요 (오류 %1$@)", QString::number(EXFULL)));
    EXPECT_TRUE(Trasher::errorWords(EXFULL).contains(QString::number(EXFULL)));
    LocTables::shared().install(QStringLiteral("ko"), LocTables::load(QStringLiteral("ko")));
    LocState::set(QStringLiteral("ko"));
}

TEST(Trasher, KeysAreCleanedPathsSoFormsOfOnePathShareOne)
{
    test::TestHome home;
    const QString dir = home.dir(QStringLiteral("Library/Caches/x"));
    // Both forms clean to the same key. Taken as two items, the second would find the folder
    // already gone and report a failure.
    const TrashResult r = QCoro::waitFor(Trasher::recycle({dir + QStringLiteral("/./"), dir}));
    EXPECT_EQ(r.moved.keys(), QStringList{dir});
    EXPECT_TRUE(r.failures.isEmpty()) << "the second form is the same item, moved once";
}

// The path a clean-up moves is the one the guard judged, or for a reviewed item the very item the
// review found. When a folder on the way has turned into a link since, the item it leads to now is
// not the one chosen: it stays and says so, also where the guard would refuse what the link leads to.
TEST(Trasher, APathThatResolvesElsewhereNowIsRefused)
{
    // Each victim is called data.bin like the chosen file, so once the folder is a link the
    // unchanged path leads to it. Both places run with and without a reviewed identity.
    const struct {
        const char* victim;
        bool reviewed;
    } cases[] = {
        {"Documents/secret/data.bin", false},
        {"Documents/secret/data.bin", true},
        {".ssh/data.bin", false},
        {".ssh/data.bin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.victim) + (c.reviewed ? ", reviewed" : ", judged as it stands"));
        test::TestHome home;
        const QString chosen = home.file(QStringLiteral("Library/Caches/shared/sub/data.bin"));
        const QString victim = home.file(QString::fromUtf8(c.victim), "mine");
        // Taken before the swap, so it describes the file the review saw and not the one the path
        // leads to later.
        const std::optional<ItemIdentity> reviewed =
            c.reviewed ? std::optional(ItemIdentity::of(chosen)) : std::nullopt;
        const QString sub = home.path(QStringLiteral("Library/Caches/shared/sub"));
        // The real folder steps aside as sub.old and a link to the victim's folder takes its name.
        // Following chosen now would move the victim.
        ASSERT_TRUE(QDir().rename(sub, sub + QStringLiteral(".old")));
        home.symlink(QStringLiteral("Library/Caches/shared/sub"), QFileInfo(victim).path());

        const TrashResult r =
            QCoro::waitFor(Trasher::recycle(QList<TrashItem>{{chosen, reviewed}}, &LinuxTrash::instance()));
        EXPECT_TRUE(r.moved.isEmpty());
        EXPECT_EQ(r.failures.value(chosen), L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요"));
        EXPECT_EQ(fileContent(victim), "mine");

        // Below the guard: the Trash itself never follows a link on the way either.
        const TrashMove direct =
            reviewed ? LinuxTrash::instance().putReviewed(chosen, *reviewed) : LinuxTrash::instance().put(chosen);
        EXPECT_EQ(direct.kind, TrashMove::Kind::changed);
        EXPECT_EQ(fileContent(victim), "mine");
    }
}

TEST(Trasher, APathLongerThanTheSystemCanNameSaysSo)
{
    test::TestHome home;
    QString rel = QStringLiteral("Library/Caches/deep");
    // Counts bytes, as PATH_MAX does. Each round adds 201, a slash and a 200-character name that
    // stays below the usual 255-byte limit for one name, so the path ends 100 to 300 bytes beyond
    // PATH_MAX.
    while (home.path(rel).toUtf8().size() < PATH_MAX + 100)
        rel += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    // Made one step at a time: the whole path is too long for a single call.
    QString made = home.dir(QStringLiteral("Library/Caches"));
    // Each mkdir and chdir below takes one short name relative to the current folder, so no call
    // sees the full length; made collects it alongside.
    ASSERT_EQ(::chdir(QFile::encodeName(made).constData()), 0);
    for (const QString& part : rel.mid(QStringLiteral("Library/Caches/").size()).split(QLatin1Char('/'))) {
        const QByteArray name = QFile::encodeName(part);
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        ASSERT_EQ(::chdir(name.constData()), 0);
        made += QLatin1Char('/') + part;
    }
    // The current folder belongs to the whole process, so the test steps out of the deep one
    // before going on.
    ASSERT_EQ(::chdir("/"), 0);
    const TrashResult r = QCoro::waitFor(Trasher::recycle({made}));
    EXPECT_TRUE(r.moved.isEmpty());
    EXPECT_EQ(r.failures.value(made), L("경로가 너무 길어서 옮길 수 없어요"));
}
