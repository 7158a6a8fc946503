// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnFile.h"

#include "support/Impostors.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
