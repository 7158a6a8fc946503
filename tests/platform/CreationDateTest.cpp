// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CreationDate.h"

#include "support/TestHome.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {
// The birth time the file system keeps for `path`, when it keeps one.
std::optional<QDateTime> birthOf(const QString& path)
{
    struct statx stx {};
    // A successful call is not enough: statx sets STATX_BTIME in stx_mask when it really filled in
    // a birth time, and without that test the zeroed field would read as 1970. AT_SYMLINK_NOFOLLOW
    // asks about a link itself.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) != 0 ||
        !(stx.stx_mask & STATX_BTIME))
        return std::nullopt;
    // The seconds are widened to 64 bits before the multiplication, and the nanoseconds are cut
    // down to whole milliseconds: 1,999,999 ns adds 1.
    return QDateTime::fromMSecsSinceEpoch(qint64(stx.stx_btime.tv_sec) * 1000 + stx.stx_btime.tv_nsec / 1000000);
}
} // namespace

TEST(CreationDate, EarlierOfBirthAndModification)
{
    const QDateTime early = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    const QDateTime late = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    EXPECT_EQ(CreationDate::earlier(late, early), early) << "a copy keeps the original's modification time";
    EXPECT_EQ(CreationDate::earlier(early, late), early);
    EXPECT_EQ(CreationDate::earlier(std::nullopt, late), late) << "no birth time on this file system";
    EXPECT_EQ(CreationDate::earlier(early, std::nullopt), early);
    EXPECT_EQ(CreationDate::earlier(std::nullopt, std::nullopt), std::nullopt);
}

TEST(CreationDate, ReadsTheItemItself)
{
    test::TestHome home;
    const QDateTime copied = QDateTime::fromSecsSinceEpoch(1'000'000'000); // 2001
    const QString old = home.file(QStringLiteral("Movies/copied.mov"));
    home.setTimes(QStringLiteral("Movies/copied.mov"), copied);
    EXPECT_EQ(CreationDate::of(old), copied) << "modified before it was born here: the copy's origin";

    const QDateTime future = QDateTime::currentDateTime().addYears(5);
    const QString touched = home.file(QStringLiteral("Movies/touched.mov"));
    home.setTimes(QStringLiteral("Movies/touched.mov"), future);
    // With the modification five years ahead, the birth is the earlier time. Where the file system
    // keeps none, birthOf is empty and the future date is what remains, so the check holds on
    // either kind.
    EXPECT_EQ(CreationDate::of(touched), birthOf(touched).value_or(future));

    // A link is dated by itself, not by what it leads to.
    const QString link = home.symlink(QStringLiteral("Movies/link.mov"), old);
    // An empty optional also differs from a date, so without this the next check would pass for a
    // link that got no date at all.
    ASSERT_TRUE(CreationDate::of(link));
    EXPECT_NE(CreationDate::of(link), copied);

    EXPECT_EQ(CreationDate::of(home.path(QStringLiteral("Movies/missing.mov"))), std::nullopt);
}
