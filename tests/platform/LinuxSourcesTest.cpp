// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppImages.h"
#include "platform/AppSources.h"
#include "platform/AppUsage.h"
#include "platform/Flatpaks.h"
#include "platform/PackageDatabase.h"
#include "platform/PackageVersions.h"
#include "platform/RunningApps.h"
#include "platform/Snaps.h"

#include "support/Impostors.h"
#include "support/LinuxFixtures.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
namespace fx = test::LinuxFixtures;

// The rows fix how a file name splits. The version begins at a part that starts with a digit,
// after an optional "v", and runs on through tags such as "beta-1", while a platform or
// architecture ending is dropped. Hyphens and underscores left in the name become spaces. A number
// that opens the name belongs to the name, so "2048-game" gives "2048 game" and an empty version.
TEST(AppImages, NameAndVersionFromTheFileName)
{
    const struct {
        const char* file;
        const char* name;
        const char* version;
    } cases[] = {
        {"Kdenlive-24.02.1-x86_64.AppImage", "Kdenlive", "24.02.1"},
        {"Obsidian-1.5.3.AppImage", "Obsidian", "1.5.3"},
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher", "1.18.11"},
        {"LM-Studio-0.2.14-beta-1.AppImage", "LM Studio", "0.2.14-beta-1"},
        {"Super_Productivity-v8.0.5.appimage", "Super Productivity", "8.0.5"},
        {"nvim.appimage", "nvim", ""},
        {"Inkscape-1.3.2-x86_64.AppImage", "Inkscape", "1.3.2"},
        {"cura_5.6_linux-amd64.AppImage", "cura", "5.6"},
        {"2048-game.AppImage", "2048 game", ""},
    };
    // The file name is streamed into both checks because a failure inside the loop would not
    // otherwise tell which row broke.
    for (const auto& c : cases) {
        const AppImages::Named named = AppImages::fromFileName(QString::fromUtf8(c.file));
        EXPECT_EQ(named.name, QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(named.version, QString::fromUtf8(c.version)) << c.file;
    }
}

// An AppImage is known by its mark or its name, never run; its access time stays as it was.
TEST(AppImages, FoundByMarkOrNameWithoutBeingRead)
{
    test::TestHome home;
    // This path has no .AppImage ending, so only the content can give it away. The next file is
    // the opposite case, found by its ending.
    const QString marked = fx::appImage(home, QStringLiteral("bin/nvim"));
    const QString named = home.file(QStringLiteral("Apps/Tool-1.0.AppImage"), 64);
    home.file(QStringLiteral("bin/script.sh"), QByteArray("#!/bin/sh\necho hi\n"));
    // The literal is split after \x7f because E is a hexadecimal digit and would be taken into the
    // escape. The length 16 is passed because the data holds zero bytes, at which a plain C string
    // would end.
    home.file(QStringLiteral("bin/plain-elf"), QByteArray("\x7f"
                                                          "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                                                          16));
    // Opening a FIFO for reading blocks until a writer comes, so a scan that opened whatever it
    // met in the folder would hang here.
    const QString fifo = home.path(QStringLiteral("bin/fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both times are well over a day old, so even a file system mounted with relatime would move
    // the access time on an ordinary read. With a fresh access time such a read could go
    // unnoticed.
    home.setTimes(QStringLiteral("bin/nvim"), QDateTime::currentDateTime().addDays(-100),
                  QDateTime::currentDateTime().addDays(-90));
    struct stat before {};
    ::stat(QFile::encodeName(marked).constData(), &before);

    // The list is compared in order, and results follow the folders as given: bin before Apps. The
    // script, the plain ELF program and the FIFO must be absent.
    EXPECT_EQ(AppImages::findIn({home.path(QStringLiteral("bin")), home.path(QStringLiteral("Apps"))}),
              (QStringList{marked, named}));
    struct stat after {};
    ::stat(QFile::encodeName(marked).constData(), &after);
    // Whole seconds are enough, since a read would move the time by about a hundred days.
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
}

TEST(PackageDatabase, InstalledPackagesTheirEntriesAndIds)
{
    // Sizes are given in KiB, as dpkg reports them. The last argument is the status: left out, the
    // package counts as installed, while "rc " marks one that was removed.
    const QByteArray out = fx::package(QStringLiteral("gnome-text-editor"), QStringLiteral("43.2-1"), 2856,
                                       {QStringLiteral("/usr/bin/gnome-text-editor"),
                                        QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"),
                                        QStringLiteral("/usr/share/metainfo/org.gnome.TextEditor.metainfo.xml")}) +
                           fx::package(QStringLiteral("libfoo1:amd64"), QStringLiteral("1.0"), 10,
                                       {QStringLiteral("/usr/lib/libfoo.so.1")}) +
                           // Removed, its configuration left: its files are not there.
                           fx::package(QStringLiteral("oldapp"), QStringLiteral("2.0"), 500,
                                       {QStringLiteral("/usr/share/applications/com.example.OldApp.desktop")}, "rc ");
    const PackageDatabase db = PackageDatabase::parse(out);
    // Three records go in and two come out, because the "rc " one is held apart from the installed
    // packages.
    EXPECT_EQ(db.size(), 2);
    const auto owner = db.owner(QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"));
    // A missing owner must end the test here, since the lines below dereference the optional.
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->name, QStringLiteral("gnome-text-editor"));
    EXPECT_EQ(owner->version, QStringLiteral("43.2-1"));
    // The size is turned from KiB into bytes: 2856 becomes 2924544.
    EXPECT_EQ(owner->bytes, 2856 * 1024);
    EXPECT_FALSE(db.owner(QStringLiteral("/usr/share/applications/com.example.OldApp.desktop")));
    // The record was named "libfoo1:amd64"; the architecture is cut off, so lookups use the bare
    // package name.
    EXPECT_TRUE(db.package(QStringLiteral("libfoo1")));
    EXPECT_FALSE(db.package(QStringLiteral("oldapp")));
    // Ids are matched in lower case and by whole dotted parts. "org.gnome.texted" is a plain
    // prefix of the known id but stops in the middle of a part, so it must not count.
    EXPECT_TRUE(db.knowsId(QStringLiteral("org.gnome.texteditor")));
    EXPECT_FALSE(db.knowsId(QStringLiteral("org.gnome.texted")));
    // An id that comes only from a removed package is unknown, otherwise its leftovers would seem
    // to belong to an installed application.
    EXPECT_FALSE(db.knowsId(QStringLiteral("com.example.oldapp")));
    EXPECT_EQ(db.configOnly(), QStringList{QStringLiteral("oldapp")}) << "removed, its configuration kept";
    const auto program = db.ownerOfFile(QStringLiteral("/usr/bin/gnome-text-editor"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->name, QStringLiteral("gnome-text-editor"));
    // One character more than an owned path: ownership needs the full path, not a common
    // beginning.
    EXPECT_FALSE(db.ownerOfFile(QStringLiteral("/usr/bin/gnome-text-editor2")));
}

// An application's packages: those that own its files, with what they depend on of the same source
// (vim with vim-runtime), never a shared library of another.
TEST(PackageDatabase, ApplicationWithItsOwnParts)
{
    // The dependencies cover the cases that matter: vim-common and vim-runtime share the source
    // "vim", libc6 is installed but comes from "glibc", and neither alternative of "libgpm2 |
    // libgpm-dummy" is installed. The version conditions in brackets must be stripped before a
    // name can be looked up.
    const PackageDatabase db = PackageDatabase::parse(
        fx::package(QStringLiteral("vim"), QStringLiteral("2:9.0"), 3600, {QStringLiteral("/usr/bin/vim.basic")}, "ii ",
                    QStringLiteral("vim"),
                    {QStringLiteral("vim-common (= 2:9.0)"), QStringLiteral("vim-runtime (= 2:9.0)"),
                     QStringLiteral("libc6 (>= 2.34)"), QStringLiteral("libgpm2 | libgpm-dummy")}) +
        fx::package(QStringLiteral("vim-common"), QStringLiteral("2:9.0"), 251,
                    {QStringLiteral("/usr/share/applications/vim.desktop")}, "ii ", QStringLiteral("vim")) +
        fx::package(QStringLiteral("vim-runtime"), QStringLiteral("2:9.0"), 36000, {}, "ii ", QStringLiteral("vim")) +
        fx::package(QStringLiteral("libc6:amd64"), QStringLiteral("2.36"), 13000, {}, "ii ", QStringLiteral("glibc")));
    // The desktop entry and the program belong to different packages, so the application starts
    // from two owners, vim-common and vim.
    const auto entry = db.owner(QStringLiteral("/usr/share/applications/vim.desktop"));
    const auto program = db.ownerOfFile(QStringLiteral("/usr/bin/vim.basic"));
    ASSERT_TRUE(entry && program);
    QStringList names;
    qint64 bytes = 0;
    // vim-common is both a starting package and a dependency of vim, yet it may be counted once
    // only, or its size would be added twice.
    for (const auto& p : db.withOwnParts({*entry, *program})) {
        names << p.name;
        bytes += p.bytes;
    }
    // The starting packages come first in the order given, followed by the part found through
    // dependencies.
    EXPECT_EQ(names, (QStringList{QStringLiteral("vim-common"), QStringLiteral("vim"), QStringLiteral("vim-runtime")}));
    // The sum is 39851 KiB, or 40807424 bytes; libc6 with its 13000 KiB stays out.
    EXPECT_EQ(bytes, (251 + 3600 + 36000) * 1024);
    EXPECT_EQ(PackageDatabase::fromBytes(db.toBytes()), db) << "kept on disk as it is";
}

// Every scan takes the same answer while dpkg's status file is unchanged; a change, or an answer
// that failed, makes the next one ask again.
TEST(PackageDatabase, AnswerKeptWhileTheStatusFileIsUnchanged)
{
    test::TestHome home;
    const QString status = home.file(QStringLiteral(".system/var/lib/dpkg/status"), QByteArray("Package: a\n"));
    int asked = 0;
    bool answers = true;
    // The package is named after the number of the call, so "p1" can only come from the first call
    // and "p2" from the second. The counter goes up before the failure branch, so failed calls are
    // counted and use up a number too.
    PackageDatabaseCache cache(status, [&]() -> std::optional<PackageDatabase> {
        ++asked;
        if (!answers)
            return std::nullopt;
        return PackageDatabase::parse(fx::package(QStringLiteral("p%1").arg(asked), QStringLiteral("1.0"), 1, {}));
    });
    // False means either that there was no answer or that the answer came from another call than
    // the one expected.
    const auto answer = [&](const char* name) {
        const auto db = cache.get();
        return db && db->package(QString::fromLatin1(name));
    };

    EXPECT_TRUE(answer("p1"));
    EXPECT_TRUE(answer("p1"));
    EXPECT_EQ(asked, 1);

    // dpkg writes a new status file and renames it over the old one.
    const QString next = home.file(QStringLiteral(".system/var/lib/dpkg/status-new"), QByteArray("Package: a\nb\n"));
    // The rename puts another file in place, and its content is 13 bytes instead of 11, so the
    // change shows even if both were written within one tick of the clock.
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(status).constData()), 0);
    EXPECT_TRUE(answer("p2"));
    EXPECT_EQ(asked, 2);

    // With the status file gone there is nothing for the old answer to match, so "p2" must not be
    // handed out again. Both gets below reach the failing tool, which takes the count from 2 to 4.
    QFile(status).remove();
    answers = false;
    EXPECT_FALSE(cache.get());
    EXPECT_FALSE(cache.get());
    EXPECT_EQ(asked, 4);
    // A failed answer is not kept: once the tool answers again, so does the cache.
    home.file(QStringLiteral(".system/var/lib/dpkg/status"), QByteArray("Package: a\n"));
    answers = true;
    // The fifth call succeeds and gives "p5"; the line after it is served from memory, so the
    // count stops at 5.
    EXPECT_TRUE(answer("p5"));
    EXPECT_TRUE(answer("p5"));
    EXPECT_EQ(asked, 5);
}

// What the tool answers, as a new process finds it: the kept file is read back exactly, with
// packages, desktop-entry owners and id stems, and the tool is not asked.
TEST(PackageDatabase, KeptOnDiskForTheNextProcess)
{
    test::TestHome home;
    const QString status = home.file(QStringLiteral(".system/var/lib/dpkg/status"), QByteArray("Package: a\n"));
    const QString kept = home.path(QStringLiteral(".cache/Tidora/packages.bin"));
    // The second package has a non-ASCII letter, an epoch and a tilde in its fields, so text that
    // lost its encoding on the way to disk would fail the comparison.
    const PackageDatabase answer = PackageDatabase::parse(
        fx::package(QStringLiteral("gnome-maps"), QStringLiteral("43.4-1"), 9000,
                    {QStringLiteral("/usr/share/applications/org.gnome.Maps.desktop"),
                     QStringLiteral("/usr/share/dbus-1/services/org.gnome.Maps.service")}) +
        fx::package(QStringLiteral("libcafé1:amd64"), QStringLiteral("2:1.0~rc1"), 1, {QStringLiteral("/usr/lib/x")}));
    int asked = 0;
    // Each call builds a new cache object with nothing in memory, which stands for a new process.
    // The kept file is all that can carry an answer from one to the next.
    const auto process = [&] {
        return PackageDatabaseCache(status, [&]() -> std::optional<PackageDatabase> {
            ++asked;
            return answer;
        });
    };

    // The first get finds no kept file, asks the tool and writes its answer to the path it was
    // given.
    ASSERT_EQ(process().get(kept), answer);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(kept));
    // The count staying at 1 proves the answer came from disk. The equality is asserted, since the
    // optional is dereferenced afterwards.
    const auto again = process().get(kept);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(again, answer);
    EXPECT_TRUE(again->package(QStringLiteral("libcafé1")));
    EXPECT_EQ(again->owner(QStringLiteral("/usr/share/applications/org.gnome.Maps.desktop"))->version,
              QStringLiteral("43.4-1"));
    // The leading parts of an id are known as well: "org.gnome" comes from "org.gnome.Maps", and
    // that must survive the trip through the file.
    EXPECT_TRUE(again->knowsId(QStringLiteral("org.gnome")));
    // Only the kept file and no leftover of writing it.
    EXPECT_EQ(QDir(QFileInfo(kept).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("packages.bin")});
}

// A kept file that no longer answers for the status file, or that was not written whole by this
// format, is never believed: the tool answers, and its answer is kept in place of the file. A file
// that cannot be written leaves every process asking, and answering.
TEST(PackageDatabase, KeptFileThatDoesNotMatchIsAskedPast)
{
    // Only the nanoseconds of the modification time change. The access time and the whole second
    // are written back as they were, so a test can make a difference finer than a second.
    const auto setTime = [](const QString& file, long nanoseconds) {
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec, nanoseconds}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
    };
    // Reads the whole file, lets the caller change the bytes in memory, then writes them back over
    // the old content. A short write returns false, so a case cannot pass on a file that was not
    // spoiled as meant.
    const auto patch = [](const QString& file, const std::function<void(QByteArray&)>& change) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = f.readAll();
        f.close();
        change(bytes);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    // The file begins with an 8-byte mark, then the format as four little-endian bytes.
    constexpr qsizetype kFormatAt = 8;
    // A spoil function returns whether it did its damage, and the loop asserts that. The writable
    // flag says whether the cache can put a good file back afterwards; only the last case clears
    // it.
    const struct {
        const char* name;
        std::function<bool(test::TestHome&, const QString& status, const QString& kept)> spoil;
        bool writable = true;
    } cases[] = {
        {"status rewritten by dpkg",
         [](test::TestHome& h, const QString&, const QString&) {
             const QString next = h.file(QStringLiteral("status-new"), QByteArray("Package: a\nPackage: b\n"));
             return ::rename(QFile::encodeName(next).constData(),
                             QFile::encodeName(h.path(QStringLiteral("status"))).constData()) == 0;
         }},
        {"status modified within the same second",
         [&](test::TestHome&, const QString& status, const QString&) {
             // The size and the second stay the same, so only the nanoseconds tell the files
             // apart: 500000000 becomes 500000001. The remainder keeps the value below a full
             // second, as utimensat requires.
             struct stat st {};
             ::stat(QFile::encodeName(status).constData(), &st);
             return setTime(status, (st.st_mtim.tv_nsec + 1) % 1000000000);
         }},
        {"a byte of the packages changed",
         [&](test::TestHome&, const QString&, const QString& kept) {
             // One bit flips near the end and the length is unchanged, so a check of size alone
             // would let the wrong packages through.
             return patch(kept, [](QByteArray& b) { b[b.size() - 3] = char(b[b.size() - 3] ^ 0x20); });
         }},
        {"a byte of the stamp changed",
         [&](test::TestHome&, const QString&, const QString& kept) {
             // The index is 8 + 4 + 17 = 29, past the mark and the format. Both of those still
             // read correctly, so the damage has to be noticed further on.
             return patch(kept, [](QByteArray& b) { b[kFormatAt + 4 + 17] = char(b[kFormatAt + 4 + 17] ^ 1); });
         }},
        {"cut short", [&](test::TestHome&, const QString&,
                          const QString& kept) { return patch(kept, [](QByteArray& b) { b.chop(5); }); }},
        {"cut inside its header",
         [&](test::TestHome&, const QString&, const QString& kept) {
             // Ten bytes remain: the mark and half of the format number. A reader that did not
             // check the length first would run past the end.
             return patch(kept, [](QByteArray& b) { b.truncate(kFormatAt + 2); });
         }},
        {"empty", [&](test::TestHome&, const QString&,
                      const QString& kept) { return patch(kept, [](QByteArray& b) { b.clear(); }); }},
        {"bytes after its end",
         [&](test::TestHome&, const QString&, const QString& kept) {
             // Everything before the added byte is intact, so the reader must also see that the
             // file ends where its content does.
             return patch(kept, [](QByteArray& b) { b.append('\0'); });
         }},
        {"another format",
         [&](test::TestHome&, const QString&, const QString& kept) {
             return patch(kept, [](QByteArray& b) {
                 // Only the format number differs, by one, while the rest of the file stays as
                 // this format wrote it.
                 qToLittleEndian(PackageDatabaseCache::kKeptFormat + 1, b.data() + kFormatAt);
             });
         }},
        {"a folder in its place (set aside)",
         [](test::TestHome&, const QString&, const QString& kept) {
             // A folder cannot be opened as a file or replaced by renaming a file over it, so it
             // has to be moved away before the answer can be kept.
             return QFile::remove(kept) && QDir().mkpath(kept);
         }},
        {"its folder is a file (set aside)",
         [](test::TestHome& h, const QString&, const QString& kept) {
             // Here the parent folder is the obstacle: a file takes the name .cache/Tidora, so the
             // kept file cannot be created until that file is out of the way.
             const QString folder = QFileInfo(kept).path();
             return QDir(folder).removeRecursively() && !h.file(QStringLiteral(".cache/Tidora"), 16).isEmpty();
         }},
        {"the folder above it is a file",
         [](test::TestHome& h, const QString&, const QString&) {
             // One level higher the obstacle stays, so nothing can be kept and each process has to
             // ask the tool.
             return QDir(h.path(QStringLiteral(".cache"))).removeRecursively() &&
                    !h.file(QStringLiteral(".cache"), 16).isEmpty();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        const QString status = home.file(QStringLiteral("status"), QByteArray("Package: a\n"));
        // A fixed half second gives a known start, so the case that adds one nanosecond stays
        // within the same second.
        ASSERT_TRUE(setTime(status, 500000000));
        const QString kept = home.path(QStringLiteral(".cache/Tidora/packages.bin"));
        int asked = 0;
        bool answers = true;
        const auto process = [&] {
            return PackageDatabaseCache(status, [&]() -> std::optional<PackageDatabase> {
                // A refused call is not counted here, so the count is the number of answers given
                // and also the number in the latest package name.
                if (!answers)
                    return std::nullopt;
                ++asked;
                return PackageDatabase::parse(
                    fx::package(QStringLiteral("p%1").arg(asked), QStringLiteral("1.0"), 1,
                                {QStringLiteral("/usr/share/org.example.App%1.xml").arg(asked)}));
            });
        };
        const auto answer = [&](const char* name) {
            const auto db = process().get(kept);
            return db && db->package(QString::fromLatin1(name));
        };

        // The first process asks the tool and writes the kept file, which gives the spoil function
        // something to damage.
        ASSERT_TRUE(answer("p1"));
        ASSERT_TRUE(c.spoil(home, status, kept));
        // "p2" means the tool was asked again. Had the spoiled file been believed, the answer
        // would still be "p1".
        EXPECT_TRUE(answer("p2"));
        EXPECT_EQ(asked, 2);
        // Written anew: the next process reads it without asking. Unwritable, it asks again.
        answers = !c.writable;
        // When the file can be written the tool now refuses, so "p2" can only have been read from
        // the rebuilt file. Otherwise the tool is asked a third time and gives "p3".
        EXPECT_TRUE(answer(c.writable ? "p2" : "p3"));
    }
}

// Whatever stands where the kept file belongs is never waited on, read whole or written through:
// the tool answers at once, the impostor is set aside (a huge file of Tidora's own is simply
// replaced), the answer is kept in a regular file the next process reads, and the files the links
// lead to, the user's and another user's, stay as they were.
TEST(PackageDatabase, AnythingButItsOwnFileInTheKeptPlaceIsSetAsideAndRebuilt)
{
    for (const test::Impostors::Case& c : test::Impostors::all()) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString status = home.file(QStringLiteral("status"), QByteArray("Package: a\n"));
        const QString kept = home.path(QStringLiteral(".cache/Tidora/packages.bin"));
        // Below the 512 MB the cache once read whole, far above what it keeps.
        c.plant(home, kept, 300LL << 20);
        int asked = 0;
        const auto process = [&] {
            return PackageDatabaseCache(status, [&]() -> std::optional<PackageDatabase> {
                ++asked;
                return PackageDatabase::parse(fx::package(QStringLiteral("p1"), QStringLiteral("1.0"), 1, {}));
            });
        };
        // Measured after planting, so memory used to set up the case is not charged to the cache.
        const qint64 peak = test::Impostors::peakMemory();

        std::optional<PackageDatabase> first;
        // A read that blocks must not stop the whole run, so it goes through a helper that reports
        // whether it finished. On failure the loop moves on to the next case, where an assertion
        // would have ended the test.
        if (!test::Impostors::finishesAlone([&] { first = process().get(kept); }, kept)) {
            ADD_FAILURE() << "waited on it";
            continue;
        }
        // The limit is 64 MiB against a planted size of 300 MiB, so loading such a file whole
        // would go well over it.
        EXPECT_LT(test::Impostors::peakMemory() - peak, 64LL << 20) << "read into memory";
        ASSERT_TRUE(first && first->package(QStringLiteral("p1")));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(test::Impostors::victimsUntouched(home));
        // Something foreign leaves exactly one file set aside beside the kept one; an oversized
        // file of the cache's own leaves none.
        EXPECT_EQ(
            test::Impostors::namesStartingWith(QFileInfo(kept).path(), QStringLiteral("packages.bin.aside-")).size(),
            c.foreign ? 1 : 0);
        // isFile follows links and would accept a link to a regular file, so the link itself has
        // to be ruled out separately.
        EXPECT_TRUE(QFileInfo(kept).isFile() && !QFileInfo(kept).isSymLink());
        EXPECT_TRUE(process().get(kept));
        EXPECT_EQ(asked, 1) << "the next process reads the rebuilt file";
    }
}

// A .deb's file name carries no epoch, so the installed version's is left out of the comparison.
TEST(PackageVersions, InstalledVersionsWithoutTheirEpoch)
{
    const auto db = PackageDatabase::parse(fx::package(QStringLiteral("vim"), QStringLiteral("2:9.0.1378-2"), 1, {}) +
                                           fx::package(QStringLiteral("code"), QStringLiteral("1.96.2-1"), 1, {}));
    // "gimp" is not in the database and is left out of the result rather than given an empty
    // version. The versions here still carry their epoch; it is cut off in a separate step.
    EXPECT_EQ(PackageVersions::installed({QStringLiteral("vim"), QStringLiteral("code"), QStringLiteral("gimp")}, db),
              (QHash<QString, QString>{{QStringLiteral("vim"), QStringLiteral("2:9.0.1378-2")},
                                       {QStringLiteral("code"), QStringLiteral("1.96.2-1")}}));
    // Without a database the result is empty, the same as when none of the names is installed.
    EXPECT_TRUE(PackageVersions::installed({QStringLiteral("vim")}, std::nullopt).isEmpty());
    // An epoch is one or more digits before the first colon. "10:1.0" loses it, while "1.0:2" has
    // a dot before the colon and ":1.0" has nothing there, so both stay whole.
    const struct {
        const char* version;
        const char* expected;
    } cases[] = {{"2:9.0.1378-2", "9.0.1378-2"},
                 {"1.96.2-1", "1.96.2-1"},
                 {"10:1.0", "1.0"},
                 {"1.0:2", "1.0:2"},
                 {":1.0", ":1.0"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PackageVersions::withoutEpoch(QString::fromLatin1(c.version)), QString::fromLatin1(c.expected))
            << c.version;
}

TEST(FlatpaksAndSnaps, InstalledFromTheirFolders)
{
    test::TestHome home;
    fx::flatpak(home, QStringLiteral("fp"), QStringLiteral("org.gnome.Podcasts"), QStringLiteral("Podcasts"),
                QStringLiteral("0.7.1"), 4096, QStringLiteral("gnome-podcasts"));
    home.dir(QStringLiteral("fp/app/org.example.Half/x86_64/stable")); // no active deployment
    const auto apps = Flatpaks::installed(home.path(QStringLiteral("fp")));
    // The half-installed application must not be counted. The size is asserted because the lines
    // below index the first element.
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].id, QStringLiteral("org.gnome.Podcasts"));
    EXPECT_EQ(apps[0].version, QStringLiteral("0.7.1"));
    // Only the end of the path is compared, since the command lies inside the folder of the active
    // deployment.
    EXPECT_TRUE(apps[0].command.endsWith(QStringLiteral("/files/bin/gnome-podcasts")));
    EXPECT_FALSE(Flatpaks::isInstalled(home.path(QStringLiteral("fp")), QStringLiteral("org.example.Half")));
    EXPECT_EQ(Flatpaks::sandboxAppId("[Application]\nname=org.kde.kdenlive\nruntime=x\n"),
              QStringLiteral("org.kde.kdenlive"));

    fx::snap(home, QStringLiteral("spotify"), QStringLiteral("Spotify"), QStringLiteral("1.2.31"), QStringLiteral("77"),
             4096);
    const auto snap = Snaps::app(home.path(QStringLiteral(".system/snap")),
                                 home.path(QStringLiteral(".system/var/lib/snapd")), QStringLiteral("spotify"));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->version, QStringLiteral("1.2.31"));
    // The snap file is named after the snap and its revision, 77, not after its version 1.2.31.
    EXPECT_TRUE(snap->snapFile.endsWith(QStringLiteral("/spotify_77.snap")));
    EXPECT_FALSE(Snaps::isInstalled(home.path(QStringLiteral(".system/snap")), QStringLiteral("slack")));
}

TEST(AppUsage, GnomeShellLastSeenByDesktopId)
{
    // Nautilus appears in two contexts with different times, and the second application has a
    // last-seen of 0, which means no recorded use.
    const AppUsage usage = AppUsage::parseGnome(
        "<?xml version=\"1.0\"?>\n<application-state>\n<context id=\"\">\n"
        "<application id=\"org.gnome.Nautilus.desktop\" open-window-count=\"0\" score=\"5\" "
        "last-seen=\"1700000000\"/>\n"
        "<application id=\"never.desktop\" score=\"1\" last-seen=\"0\"/>\n</context>\n<context id=\"work\">\n"
        "<application id=\"org.gnome.Nautilus.desktop\" score=\"2\" last-seen=\"1700000500\"/>\n</context>\n"
        "</application-state>\n");
    const auto nautilus = usage.lastUsed(QStringLiteral("org.gnome.Nautilus.desktop"));
    ASSERT_TRUE(nautilus);
    // The later of the two contexts wins: 1700000500 over 1700000000.
    EXPECT_EQ(nautilus->when, QDateTime::fromSecsSinceEpoch(1700000500));
    EXPECT_EQ(nautilus->source, AppUsage::Source::gnomeShell);
    EXPECT_FALSE(usage.lastUsed(QStringLiteral("never.desktop")));
    EXPECT_TRUE(AppUsage::parseGnome("not xml at all").isEmpty());
    // Entities are refused whole, as they could grow the file past any memory.
    EXPECT_TRUE(AppUsage::parseGnome("<!DOCTYPE a [<!ENTITY d \"x.desktop\">]>\n<application-state><context id=\"\">"
                                     "<application id=\"&d;\" last-seen=\"1700000000\"/></context>"
                                     "</application-state>\n")
                    .isEmpty());
}

// KDE's activity manager database: each application's latest use over its activities, ids with or
// without ".desktop", documents ignored; both desktops' records read together, the later one winning.
// A file that is no database, or is damaged, gives no record.
TEST(AppUsage, KdeActivityDatabaseBesideGnomeShell)
{
    test::TestHome h;
    const QDateTime early = QDateTime::fromSecsSinceEpoch(1700000000);
    const QDateTime late = QDateTime::fromSecsSinceEpoch(1700090000);
    // Dolphin is recorded twice to test that the later use wins, Kate lacks the ".desktop" ending,
    // and Podcasts is early here but late in the GNOME file written next.
    const QString db = fx::kdeUsage(h, {{QStringLiteral("applications:org.kde.dolphin.desktop"), early},
                                        {QStringLiteral("applications:org.kde.dolphin.desktop"), late},
                                        {QStringLiteral("applications:org.kde.kate"), early},
                                        {QStringLiteral("file:///home/u/notes.txt"), late},
                                        {QStringLiteral("applications:org.gnome.Podcasts.desktop"), early}});
    fx::gnomeUsage(h, {{QStringLiteral("org.gnome.Podcasts.desktop"), late}});

    const AppUsage usage = AppUsage::read(h.path(QStringLiteral(".local/share")));
    const auto dolphin = usage.lastUsed(QStringLiteral("org.kde.dolphin.desktop"));
    ASSERT_TRUE(dolphin);
    EXPECT_EQ(dolphin->when, late);
    EXPECT_EQ(dolphin->source, AppUsage::Source::kde);
    ASSERT_TRUE(usage.lastUsed(QStringLiteral("org.kde.kate.desktop")));
    // The ending is added in the query because ids are completed with ".desktop"; a reader that
    // did so for documents too would have stored the note under this very key.
    EXPECT_FALSE(usage.lastUsed(QStringLiteral("file:///home/u/notes.txt.desktop")));
    const auto podcasts = usage.lastUsed(QStringLiteral("org.gnome.Podcasts.desktop"));
    ASSERT_TRUE(podcasts);
    // Both desktops know Podcasts, and the GNOME record is the later one, so its source has to
    // come along with its time.
    EXPECT_EQ(podcasts->source, AppUsage::Source::gnomeShell);
    EXPECT_EQ(podcasts->when, late);

    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray damaged = file.readAll();
    // The intact bytes are parsed first, so the empty result further down can be put down to the
    // damage.
    EXPECT_FALSE(AppUsage::parseKde(damaged).isEmpty());
    // The second half is overwritten in place and the size stays the same, so the start of the
    // file still looks like a database.
    damaged.replace(damaged.size() / 2, damaged.size() / 2, QByteArray(damaged.size() / 2, '\xff'));
    EXPECT_TRUE(AppUsage::parseKde(damaged).isEmpty());
    // The opening words of a database header with nothing after them, followed by no bytes at all:
    // both must give an empty record, not a failure.
    EXPECT_TRUE(AppUsage::parseKde("SQLite format 3").isEmpty());
    EXPECT_TRUE(AppUsage::parseKde(QByteArray()).isEmpty());
}

// A fake /proc: an AppImage's process names its file, a Flatpak's its sandbox, any other its program.
TEST(RunningApps, LinuxKindsAreRecognised)
{
    test::TestHome home;
    // The program runs from a temporary mount whose name says nothing lasting about the AppImage,
    // so the file has to be found through the process's environment.
    home.symlink(QStringLiteral("proc/201/exe"), QStringLiteral("/tmp/.mount_ObsidiXyz/obsidian"));
    // Variables in environ are separated by zero bytes, so the length 57 is given; without it the
    // text would end after HOME.
    home.file(QStringLiteral("proc/201/environ"),
              QByteArray("HOME=/h\0APPIMAGE=/h/Applications/Obsidian-1.5.3.AppImage\0", 57));
    // Inside a sandbox the path is relative to the sandbox's own root, so it is the .flatpak-info
    // below that root that names the application.
    home.symlink(QStringLiteral("proc/202/exe"), QStringLiteral("/app/bin/kdenlive"));
    home.file(QStringLiteral("proc/202/root/.flatpak-info"), QByteArray("[Application]\nname=org.kde.kdenlive\n"));
    home.symlink(QStringLiteral("proc/203/exe"), QStringLiteral("/usr/bin/gnome-text-editor"));
    home.symlink(QStringLiteral("proc/204/exe"), QStringLiteral("/snap/spotify/77/usr/share/spotify/spotify"));

    const RunningApps running = RunningApps::snapshot(home.path(QStringLiteral("proc")));
    RunningApps::Match image;
    image.appImage = QStringLiteral("/h/Applications/Obsidian-1.5.3.AppImage");
    RunningApps::Match flatpak;
    flatpak.flatpakId = QStringLiteral("org.kde.kdenlive");
    RunningApps::Match program;
    program.program = QStringLiteral("/usr/bin/gnome-text-editor");
    RunningApps::Match snap;
    snap.folder = QStringLiteral("/snap/spotify");
    RunningApps::Match other;
    // "/snap/spot" is a textual prefix of "/snap/spotify" but another folder, so a match must end
    // at a path separator.
    other.folder = QStringLiteral("/snap/spot");
    EXPECT_EQ(running.instances(image).size(), 1);
    EXPECT_EQ(running.instances(flatpak).size(), 1);
    EXPECT_EQ(running.instances(program).size(), 1);
    EXPECT_EQ(running.instances(snap).size(), 1);
    EXPECT_FALSE(running.runs(other));
    // A match with no field set must find nothing. If empty fields counted as equal, every process
    // would belong to every application.
    EXPECT_FALSE(running.runs(RunningApps::Match{}));
}

// Where each distribution says its applications are: the Flatpak installations declared in
// installations.d, the snap mount folder snapd's mount units name (both usual ones when none does),
// the sbin folders on the search path, a stand-in system searched before the machine's own.
TEST(AppSources, WhereTheSystemSays)
{
    // Spaces around the equals sign and the slash at the end are removed. The relative path is
    // skipped and does not replace the good one before it in the same group.
    EXPECT_EQ(AppSources::installationPaths("[Installation \"extra\"]\nPath=/var/lib/flatpak-extra\n"
                                            "DisplayName=Extra\n[Installation \"sd\"]\nPath = /run/media/sd/fp/\n"
                                            "Path=relative\n"),
              (QStringList{QStringLiteral("/var/lib/flatpak-extra"), QStringLiteral("/run/media/sd/fp")}));
    // The mount folder is Where without its last two parts, the snap's name and revision. The What
    // line also holds a path under /var/lib/snapd and must not be taken for it.
    EXPECT_EQ(AppSources::snapMountOf("[Mount]\nWhat=/var/lib/snapd/snaps/x_1.snap\nWhere=/var/lib/snapd/snap/x/1\n"),
              QStringLiteral("/var/lib/snapd/snap"));
    EXPECT_EQ(AppSources::snapMountOf("[Mount]\nWhere=/snap/x/1\n"), QStringLiteral("/snap"));
    // A path too short to hold a name and a revision gives an empty string.
    EXPECT_EQ(AppSources::snapMountOf("[Mount]\nWhere=/x\n"), QString());
    // Only the PATH line counts, whatever the shell prints before it. The relative folder and the
    // repeated one are dropped, and the order is kept.
    EXPECT_EQ(AppSources::pathOfEnvironment("Welcome!\nHOME=/home/u\nPATH=/home/u/bin:/usr/bin:rel:/usr/bin\n"),
              (QStringList{QStringLiteral("/home/u/bin"), QStringLiteral("/usr/bin")}));

    test::TestHome home;
    const QString sys = home.path(QStringLiteral(".system"));
    // The test home has to exist before this call, because the folders returned lie below its
    // .system folder.
    AppSources s = AppSources::current();
    EXPECT_EQ(s.snapMounts, (QStringList{sys + QStringLiteral("/snap"), sys + QStringLiteral("/var/lib/snapd/snap")}));
    EXPECT_TRUE(s.searchComplete) << "a stand-in system is searched whole";
    EXPECT_TRUE(s.searchPath.contains(sys + QStringLiteral("/usr/sbin")));
    EXPECT_TRUE(s.searchPath.contains(sys + QStringLiteral("/sbin")));
    const qsizetype standIn = s.searchPath.indexOf(sys + QStringLiteral("/usr/bin"));
    const qsizetype machine = s.searchPath.indexOf(QStringLiteral("/usr/bin"));
    EXPECT_GE(standIn, 0);
    // The machine's own search path may lack /usr/bin, and indexOf then gives -1, so the order is
    // compared only when both are present.
    if (machine >= 0) {
        EXPECT_LT(standIn, machine);
    }

    home.file(QStringLiteral(".system/etc/flatpak/installations.d/extra.conf"),
              QByteArray("[Installation \"extra\"]\nPath=/var/lib/flatpak-extra\n"));
    home.file(QStringLiteral(".system/etc/systemd/system/snap-firefox-42.mount"),
              QByteArray("[Mount]\nWhere=/var/lib/snapd/snap/firefox/42\n"));
    // The sources are gathered again because the configuration and the mount unit were written
    // after the first call.
    s = AppSources::current();
    EXPECT_EQ(s.flatpakInstallations.last(), sys + QStringLiteral("/var/lib/flatpak-extra"));
    EXPECT_TRUE(
        s.applicationFolders().contains(sys + QStringLiteral("/var/lib/flatpak-extra/exports/share/applications")));
    // One mount unit that names a folder is enough to replace the pair of usual ones seen above.
    EXPECT_EQ(s.snapMounts, QStringList{sys + QStringLiteral("/var/lib/snapd/snap")});
}
