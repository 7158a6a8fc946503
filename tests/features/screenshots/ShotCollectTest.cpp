// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotCollect.h"
#include "core/FS.h"
#include "platform/NoReplace.h"

#include "support/TestHome.h"

#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

// Texts name the folder as it is on disk: below the home as the desktop's own words, elsewhere from "~".
TEST(ShotCollect, ShownNameIsTheFolderBelowTheHome)
{
    const QString home = QStringLiteral("/home/ann");
    EXPECT_EQ(ShotCollect::shownName(QStringLiteral("/home/ann/Bilder/Bildschirmfotos"), home),
              QStringLiteral("Bilder/Bildschirmfotos"));
    EXPECT_EQ(ShotCollect::shownName(QStringLiteral("/home/annie/Shots"), home), QStringLiteral("/home/annie/Shots"));
    EXPECT_EQ(ShotCollect::shownName(QStringLiteral("/media/ann/Disk/Shots"), home),
              QStringLiteral("/media/ann/Disk/Shots"));
}

TEST(ShotCollect, MonthNamesAreGregorianWithWesternDigits)
{
    EXPECT_EQ(ShotCollect::monthName(QDateTime(QDate(2024, 5, 31), QTime(23, 59))), QStringLiteral("2024-05"));
    EXPECT_EQ(ShotCollect::monthName(QDateTime(QDate(2024, 12, 1), QTime(0, 0))), QStringLiteral("2024-12"));
    EXPECT_EQ(ShotCollect::monthName(QDateTime(QDate(987, 1, 2), QTime(0, 0))), QStringLiteral("0987-01"));
}

// Two months, a taken name and a file that will not move: each lands where it should or stays put.
TEST(ShotCollect, MovesIntoMonthFoldersWithoutOverwriting)
{
    test::TestHome home;
    const QString collection = home.path(QStringLiteral("Pictures/Screenshots"));
    const QString may = home.file(QStringLiteral("Desktop/Screenshot may.png"), QByteArray("may"));
    const QString june = home.file(QStringLiteral("Desktop/Screenshot june.png"), QByteArray("june"));
    const QString stuck = home.file(QStringLiteral("Desktop/Screenshot stuck.png"), QByteArray("stuck"));
    const QString mine =
        home.file(QStringLiteral("Pictures/Screenshots/2024-06/Screenshot june.png"), QByteArray("mine"));
    const QList<ShotCollect::Item> items{
        {may, QDateTime(QDate(2024, 5, 10), QTime(9, 0)), 11},
        {june, QDateTime(QDate(2024, 6, 1), QTime(9, 0)), 22},
        {stuck, QDateTime(QDate(2024, 6, 2), QTime(9, 0)), 33},
    };
    const auto mover = [stuck](const QString& from, const QString& to) {
        return from == stuck ? EACCES : NoReplace::move(from, to);
    };

    const ShotCollect::Result result = ShotCollect::run(items, collection, mover);

    EXPECT_EQ(result.failed, 1);
    ASSERT_EQ(result.moved.size(), 2);
    EXPECT_EQ(result.moved[0].original, may);
    EXPECT_EQ(result.moved[0].trashed, collection + QStringLiteral("/2024-05/Screenshot may.png"));
    EXPECT_EQ(result.moved[0].size, 11);
    EXPECT_EQ(result.moved[0].fileID, FS::fileNumber(result.moved[0].trashed));
    EXPECT_EQ(result.moved[0].restored, false);
    EXPECT_EQ(result.moved[1].trashed, collection + QStringLiteral("/2024-06/Screenshot june (2).png"));
    EXPECT_TRUE(QFileInfo::exists(mine)) << "never overwritten";
    EXPECT_TRUE(QFileInfo::exists(stuck));
    EXPECT_FALSE(QFileInfo::exists(may));

    // A month folder that cannot be made fails its items; the rest are unaffected.
    home.file(QStringLiteral("Blocked/2024-07"), QByteArray("a file where the folder would go"));
    const QString july = home.file(QStringLiteral("Desktop/Screenshot july.png"));
    const auto blocked = ShotCollect::run({{july, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), 1}},
                                          home.path(QStringLiteral("Blocked")), &NoReplace::move);
    EXPECT_EQ(blocked.failed, 1);
    EXPECT_TRUE(blocked.moved.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(july));
}
