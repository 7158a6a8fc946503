// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScanSizes.h"
#include "core/FS.h"

#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::duBytes;

namespace {

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Folders nested a few levels, files of several sizes, a hard link, links and an empty folder:
// enough for a walk to spread over helpers and for every folder's tree to differ from its parent's.
QString tree(test::TestHome& home)
{
    const QString root = home.dir(QStringLiteral("outer/tree"));
    home.file(QStringLiteral("outer/beside.bin"), 70000);
    home.file(QStringLiteral("outer/tree/a.bin"), 123457);
    home.hardlink(QStringLiteral("outer/tree/sub/a-again.bin"), QStringLiteral("outer/tree/a.bin"));
    home.symlink(QStringLiteral("outer/tree/to-usr"), QStringLiteral("/usr"));
    home.dir(QStringLiteral("outer/tree/empty"));
    for (int i = 0; i < 40; ++i)
        home.file(QStringLiteral("outer/tree/many/d%1/e/f.dat").arg(i), 5000 * (i + 1));
    return root;
}

} // namespace

TEST(ScanSizes, EveryFolderOfAMeasuredTreeIsKnownAsDuCountsIt)
{
    test::TestHome home;
    const QString root = tree(home);
    ScanSizes sizes;
    ASSERT_EQ(FS::size(root, &sizes), duBytes(root));
    for (const char* rel : {"outer/tree", "outer/tree/sub", "outer/tree/empty", "outer/tree/many", "outer/tree/many/d7",
                            "outer/tree/many/d39/e"}) {
        const QString folder = home.path(QString::fromLatin1(rel));
        EXPECT_EQ(sizes.find(native(folder)), duBytes(folder)) << rel;
    }
    // Only folders are kept, and nothing outside the tree.
    EXPECT_FALSE(sizes.find(native(home.path(QStringLiteral("outer/tree/a.bin")))));
    EXPECT_FALSE(sizes.find(native(home.path(QStringLiteral("outer")))));
}

TEST(ScanSizes, AFolderIsWalkedOnceUntilTheSizesAreForgotten)
{
    test::TestHome home;
    const QString root = tree(home);
    const QString outer = home.path(QStringLiteral("outer"));
    const QString d3 = home.path(QStringLiteral("outer/tree/many/d3"));
    const qint64 outerBefore = duBytes(outer);
    const qint64 d3Before = duBytes(d3);
    ScanSizes sizes;
    FS::size(root, &sizes);
    // Written after the walk: a folder inside the tree, or one around it, is read from what the walk
    // measured, so the new file does not show.
    const QString added = home.file(QStringLiteral("outer/tree/many/d3/e/later.bin"), 1 << 20);
    ASSERT_GT(duBytes(d3), d3Before);
    EXPECT_EQ(FS::size(d3, &sizes), d3Before);
    EXPECT_EQ(FS::size(outer, &sizes), outerBefore);
    // Spelled otherwise, the folder is measured afresh.
    EXPECT_EQ(FS::size(root + QStringLiteral("/many/./d3"), &sizes), duBytes(d3));
    // Without the sizes, or through a reader of its own, a walk measures for itself.
    EXPECT_EQ(FS::size(d3), duBytes(d3));
    test::FaultyDirReader plain;
    EXPECT_EQ(FS::size(d3, plain, &sizes), duBytes(d3));

    sizes.forget();
    EXPECT_EQ(sizes.count(), 0);
    EXPECT_EQ(FS::size(d3, &sizes), duBytes(d3));
    EXPECT_EQ(FS::size(outer, &sizes), duBytes(outer));
}

TEST(ScanSizes, AWalkKeepsNothingAfterAForgetOrWhenItsFoldersDoNotAddUp)
{
    struct Case {
        const char* name;
        bool forgetMeanwhile;
        qint64 total;
        bool kept;
    };
    for (const Case& c : {Case{"whole", false, 30, true}, Case{"forgotten meanwhile", true, 30, false},
                          Case{"another total", false, 31, false}}) {
        ScanSizes sizes;
        ScanSizes::Walk walk(sizes);
        walk.measured("/r", 10);
        walk.measured("/r/a", 5);
        walk.measured("/r/a/b", 15);
        if (c.forgetMeanwhile)
            sizes.forget();
        walk.keep("/r", c.total);
        EXPECT_EQ(sizes.find("/r"), c.kept ? std::optional<qint64>(30) : std::nullopt) << c.name;
        EXPECT_EQ(sizes.find("/r/a"), c.kept ? std::optional<qint64>(20) : std::nullopt) << c.name;
    }
}
