// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StorageInfo.h"

#include "support/TestHome.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tidora;

// The figures are those of the volume holding the home, as df reports them for it (other builds
// write meanwhile, so used and free space only have to be close).
TEST(StorageInfo, ReadsTheVolumeOfTheHomeAsDfDoes)
{
    test::TestHome home;
    QProcess df;
    df.start(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=size,used,avail"), home.root()});
    ASSERT_TRUE(df.waitForFinished(30000));
    const StorageInfo info = StorageInfo::current();
    const QStringList lines = QString::fromUtf8(df.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "a heading and one volume";
    const QStringList figures = lines[1].simplified().split(u' ');
    ASSERT_EQ(figures.size(), 3);
    const double slack = 256.0 * 1024 * 1024;
    EXPECT_EQ(info.total, figures[0].toLongLong());
    EXPECT_NEAR(double(info.used()), figures[1].toDouble(), slack);
    EXPECT_NEAR(double(info.available), figures[2].toDouble(), slack);
    EXPECT_GT(info.available, 0);
}

// An ext4 volume of 1000 blocks of 4 KiB with 5 % kept for the superuser: 300 blocks free to
// everyone, 350 free in all. df: used 650 blocks, available 300, 68 %.
TEST(StorageInfo, ReservedBlocksCountAsNeitherUsedNorAvailable)
{
    const StorageInfo info = StorageInfo::fromBlocks(1000, 350, 300, 4096);
    EXPECT_EQ(info.total, 1000 * 4096);
    EXPECT_EQ(info.available, 300 * 4096);
    EXPECT_EQ(info.reserved, 50 * 4096);
    EXPECT_EQ(info.used(), 650 * 4096);
    EXPECT_NEAR(info.usedFraction(), 650.0 / 950.0, 1e-12);

    EXPECT_EQ(StorageInfo::fromBlocks(1000, 350, 350, 4096).used(), 650 * 4096) << "nothing reserved";
    EXPECT_EQ(StorageInfo{}.usedFraction(), 0) << "an unreadable volume";
}
