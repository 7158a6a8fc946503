// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnFile.h"

#include "support/Impostors.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;
namespace Impostors = tidora::test::Impostors;

namespace {

mode_t typeAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

// Whatever stands in the place of one of Tidora's files is neither waited on, nor read whole, nor
// written through: a reader gets nothing at once, anything but a regular file is set aside as it is
// (a link stays a link to where it led), and the next write makes a regular file in its place.
TEST(OwnFile, WhatStandsInAFilesPlaceIsSetAsideNeverFollowed)
{
    constexpr qint64 limit = 1 << 20;
    for (const Impostors::Case& c : Impostors::all()) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString path = home.path(QStringLiteral(".cache/Tidora/own.bin"));
        c.plant(home, path, 512LL << 20);
        const mode_t planted = typeAt(path);
        const QString pointedAt = QFileInfo(path).symLinkTarget();
        const qint64 peak = Impostors::peakMemory();

        std::optional<QByteArray> got;
        if (!Impostors::finishesAlone([&] { got = OwnFile::read(path, limit); }, path)) {
            ADD_FAILURE() << "waited on it";
            continue;
        }
        EXPECT_FALSE(got);
        EXPECT_LT(Impostors::peakMemory() - peak, 64LL << 20) << "read into memory";
        const QStringList aside =
            Impostors::namesStartingWith(QFileInfo(path).path(), QStringLiteral("own.bin.aside-"));
        if (c.foreign) {
            ASSERT_EQ(aside.size(), 1);
            const QString moved = QFileInfo(path).dir().filePath(aside.first());
            EXPECT_EQ(typeAt(moved), planted) << "set aside as it stood";
            EXPECT_EQ(QFileInfo(moved).symLinkTarget(), pointedAt);
            EXPECT_EQ(typeAt(path), mode_t(0));
        } else {
            EXPECT_TRUE(aside.isEmpty()) << "a regular file is Tidora's own to replace";
        }

        ASSERT_TRUE(OwnFile::write(path, "fresh"));
        EXPECT_EQ(typeAt(path), mode_t(S_IFREG));
        EXPECT_EQ(OwnFile::read(path, limit), QByteArray("fresh"));
        EXPECT_TRUE(Impostors::victimsUntouched(home));
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp-"), QStringList())
            << "no temporary file left";
    }
}

// A link put in place between two writes is replaced as the link it is; what it led to stays as it
// was. A writer that may not replace leaves a file there alone, and one that is dropped leaves
// nothing behind.
TEST(OwnFile, WritingReplacesOnlyWhatIsTidoras)
{
    test::TestHome home;
    const QString path = home.file(QStringLiteral(".local/share/Tidora/history.json"), QByteArray("[]"));
    const QString victim = home.file(QStringLiteral("Documents/notes.txt"), Impostors::victimContent());

    {
        OwnFile::Writer w(path);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.write("[1]"));
        // The link comes while the writer writes, as it could in a shared folder.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(victim, path));
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(typeAt(path), mode_t(S_IFREG));
    EXPECT_EQ(test::readAll(path), QByteArray("[1]"));
    EXPECT_EQ(test::readAll(victim), Impostors::victimContent());
    EXPECT_EQ(Impostors::namesStartingWith(QFileInfo(path).path(), QStringLiteral("history.json.aside-")).size(), 1);

    {
        OwnFile::Writer w(path);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.write("[2]"));
        EXPECT_FALSE(w.commit(false));
        EXPECT_EQ(errno, EEXIST);
    }
    {
        OwnFile::Writer w(path);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.write("[3]"));
    }
    EXPECT_EQ(test::readAll(path), QByteArray("[1]"));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp-"), QStringList());

    const auto opened = OwnFile::open(path, 2);
    EXPECT_EQ(opened.found, OwnFile::Found::tooLarge);
    EXPECT_LT(opened.fd.get(), 0);
}

namespace {

struct stat statAt(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

// A file of Tidora's that only its user can have written is read, and closed to everyone else
// whatever mode it was made with. One that a group shared with other users can write is no longer
// the user's alone and goes aside unread; a group of the user's own (one group per user, as many
// distributions make it, with umask 002) shares it with nobody.
TEST(OwnFile, OnlyFilesOfTheUsersAloneAreReadAndTheyStayPrivate)
{
    const struct {
        const char* what;
        mode_t mode;
        bool sharedGroup;
        bool read;
    } cases[] = {
        {"private already", 0600, false, true},
        {"readable by all", 0644, false, true},
        {"readable by its group", 0640, false, true},
        {"writable by a group of the user's alone", 0664, false, true},
        {"writable by a group shared with others", 0664, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Root's group is its alone here; only root can hand a file to a group it is not in.
        if (::geteuid() != 0 && c.mode == 0664)
            continue;
        test::TestHome home;
        const QString path = home.file(QStringLiteral(".local/share/Tidora/history.json"), QByteArray("[]"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        if (c.sharedGroup) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), 65534), 0);
        }

        const auto got = OwnFile::read(path, 1 << 20);
        const QStringList aside =
            Impostors::namesStartingWith(QFileInfo(path).path(), QStringLiteral("history.json.aside-"));
        if (c.read) {
            EXPECT_EQ(got, QByteArray("[]"));
            EXPECT_EQ(test::permissionsOf(path), 0600U);
            EXPECT_TRUE(aside.isEmpty());
        } else {
            EXPECT_FALSE(got);
            EXPECT_EQ(aside.size(), 1);
        }
    }

    // Written anew, a file is private however open the process's umask leaves new files.
    test::TestHome home;
    const QString path = home.path(QStringLiteral(".local/share/Tidora/history.json"));
    QDir().mkpath(QFileInfo(path).path());
    const mode_t umask = ::umask(0);
    const bool written = OwnFile::write(path, "[]");
    ::umask(umask);
    ASSERT_TRUE(written);
    EXPECT_EQ(test::permissionsOf(path), 0600U);
}

// Tidora's folders are the user's alone: a missing one is made private, one the user made open is
// closed to others (what others may have put in it is judged file by file), and one another user owns,
// or reaches through a link, goes aside for a new one; so does a file or a FIFO in a folder's place,
// without being opened. A link the user made to a folder of theirs is theirs to keep, and so is the
// folder's mode (run as root, a folder of root's under /etc linked from root's config folder): it is
// used only while nobody else can write it, else the link goes aside and the folder stays as it was.
// One of theirs that leads nowhere (a disk not there) is theirs to mend, and no folder is had meanwhile.
TEST(OwnFile, ItsFoldersAreTheUsersAlone)
{
    enum class Outcome { made, kept, used, setAside, none };
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void(test::TestHome&, const QString&)> plant;
        Outcome outcome;
    } cases[] = {
        {"nothing", false, [](test::TestHome&, const QString&) {}, Outcome::made},
        {"the user's folder, open to all", false,
         [](test::TestHome& h, const QString& path) {
             h.file(QDir(h.root()).relativeFilePath(path) + "/history.json", QByteArray("[]"));
             ::chmod(QFile::encodeName(path).constData(), 0755);
         },
         Outcome::kept},
        {"the user's folder, writable by all", false,
         [](test::TestHome& h, const QString& path) {
             h.file(QDir(h.root()).relativeFilePath(path) + "/history.json", QByteArray("[]"));
             ::chmod(QFile::encodeName(path).constData(), 0777);
         },
         Outcome::kept},
        {"the user's link to a folder of theirs others may read", false,
         [](test::TestHome& h, const QString& path) {
             const QString real = h.dir(QStringLiteral("elsewhere/Tidora"));
             h.file(QStringLiteral("elsewhere/Tidora/history.json"), QByteArray("[]"));
             ::chmod(QFile::encodeName(real).constData(), 0755);
             QFile::link(real, path);
         },
         Outcome::used},
        {"the user's link to a folder of theirs others may write", false,
         [](test::TestHome& h, const QString& path) {
             const QString real = h.dir(QStringLiteral("elsewhere/Tidora"));
             h.file(QStringLiteral("elsewhere/Tidora/history.json"), QByteArray("[]"));
             ::chmod(QFile::encodeName(real).constData(), 0777);
             QFile::link(real, path);
         },
         Outcome::setAside},
        {"the user's link to a link of theirs to a folder of theirs", false,
         [](test::TestHome& h, const QString& path) {
             const QString real = h.dir(QStringLiteral("elsewhere/Tidora"));
             h.file(QStringLiteral("elsewhere/Tidora/history.json"), QByteArray("[]"));
             ::chmod(QFile::encodeName(real).constData(), 0700);
             QFile::link(h.symlink(QStringLiteral("elsewhere/via"), real), path);
         },
         Outcome::used},
        {"another user's folder", true,
         [](test::TestHome& h, const QString& path) {
             h.file(QDir(h.root()).relativeFilePath(path) + "/history.json", QByteArray("[]"));
             ::chown(QFile::encodeName(path).constData(), 65534, 65534);
         },
         Outcome::setAside},
        {"the user's link to another user's folder", true,
         [](test::TestHome& h, const QString& path) {
             const QString theirs = h.dir(QStringLiteral("shared/Tidora"));
             ::chown(QFile::encodeName(theirs).constData(), 65534, 65534);
             QFile::link(theirs, path);
         },
         Outcome::setAside},
        {"another user's link to a folder of the user's", true,
         [](test::TestHome& h, const QString& path) {
             QFile::link(h.dir(QStringLiteral("Documents")), path);
             ::lchown(QFile::encodeName(path).constData(), 65534, 65534);
         },
         Outcome::setAside},
        {"the user's link that leads nowhere", false,
         [](test::TestHome& h, const QString& path) { QFile::link(h.path(QStringLiteral("unmounted/Tidora")), path); },
         Outcome::none},
        {"a file", false, [](test::TestHome& h, const QString& path) { h.file(QDir(h.root()).relativeFilePath(path)); },
         Outcome::setAside},
        {"a FIFO", false,
         [](test::TestHome&, const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         Outcome::setAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder or link another owner
        test::TestHome home;
        const QString parent = home.dir(QStringLiteral(".cache"));
        const QString path = parent + QStringLiteral("/Tidora");
        c.plant(home, path);
        // Where the links lead is not Tidora's to change.
        QHash<QString, unsigned> notTidoras;
        for (const QString& other : {home.path(QStringLiteral("Documents")), home.path(QStringLiteral("shared/Tidora")),
                                     home.path(QStringLiteral("elsewhere/Tidora"))}) {
            if (QFileInfo::exists(other))
                notTidoras.insert(other, test::permissionsOf(other));
        }

        bool made = false;
        if (!Impostors::finishesAlone([&] { made = OwnFile::makeFolder(path); }, path)) {
            ADD_FAILURE() << "waited on it";
            continue;
        }
        if (c.outcome == Outcome::none) {
            EXPECT_FALSE(made);
            EXPECT_FALSE(OwnFile::keepFolder(path));
            EXPECT_TRUE(QFileInfo(path).isSymLink()) << "left as it is";
            continue;
        }
        ASSERT_TRUE(made);
        const struct stat st = statAt(path);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        if (c.outcome != Outcome::used) {
            EXPECT_EQ(st.st_mode & 0777, mode_t(0700));
        }
        EXPECT_TRUE(OwnFile::keepFolder(path));
        EXPECT_TRUE(OwnFile::write(path + QStringLiteral("/notes.json"), "{}")) << "the folder is used";
        EXPECT_EQ(test::permissionsOf(path + QStringLiteral("/notes.json")), 0600U);
        const QStringList aside = Impostors::namesStartingWith(parent, QStringLiteral("Tidora.aside-"));
        const bool holdsHistory = QFileInfo::exists(path + QStringLiteral("/history.json"));
        switch (c.outcome) {
        case Outcome::made:
            EXPECT_TRUE(aside.isEmpty());
            break;
        case Outcome::kept:
        case Outcome::used:
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(holdsHistory) << "the same folder";
            EXPECT_EQ(typeAt(path), c.outcome == Outcome::used ? S_IFLNK : S_IFDIR);
            break;
        case Outcome::setAside:
            EXPECT_EQ(aside.size(), 1);
            EXPECT_FALSE(holdsHistory) << "a new folder";
            if (QFileInfo::exists(home.path(QStringLiteral("elsewhere/Tidora")))) {
                EXPECT_EQ(QDir(home.path(QStringLiteral("elsewhere/Tidora"))).entryList(QDir::Files | QDir::Hidden),
                          QStringList{QStringLiteral("history.json")})
                    << "where the link led receives nothing";
            }
            break;
        case Outcome::none:
            break;
        }
        for (auto it = notTidoras.cbegin(); it != notTidoras.cend(); ++it)
            EXPECT_EQ(test::permissionsOf(it.key()), it.value()) << it.key().toStdString();
    }

    // Only asked to keep one, nothing is made.
    test::TestHome home;
    EXPECT_FALSE(OwnFile::keepFolder(home.path(QStringLiteral(".cache/Tidora/Updates"))));
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral(".cache/Tidora"))));
}
