// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NoReplace.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

TEST(NoReplace, MoveNeverReplaces)
{
    test::TestHome home;
    const QString a = home.file(QStringLiteral("a.png"), QByteArray("first"));
    const QString b = home.file(QStringLiteral("Pictures/b.png"), QByteArray("second"));
    EXPECT_EQ(NoReplace::move(a, b), EEXIST);
    EXPECT_EQ(content(a), "first");
    EXPECT_EQ(content(b), "second");
    EXPECT_EQ(NoReplace::move(a, home.path(QStringLiteral("Pictures/c.png"))), 0);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(content(home.path(QStringLiteral("Pictures/c.png"))), "first");
    EXPECT_EQ(NoReplace::move(a, home.path(QStringLiteral("Pictures/d.png"))), ENOENT);
}

// The copy that crosses file systems, run on one: the file arrives whole with its dates, the source
// goes only after, a taken name stops it with nothing changed and no temporary left behind.
TEST(NoReplace, CopyAcrossKeepsTheSourceUntilTheCopyIsSafe)
{
    test::TestHome home;
    const QByteArray bytes(3 * 1024 * 1024 + 17, 'z');
    const QString from = home.file(QStringLiteral("Desktop/Screenshot.png"), bytes);
    const QDateTime taken = QDateTime::currentDateTime().addDays(-40);
    home.setTimes(QStringLiteral("Desktop/Screenshot.png"), taken);
    const QString folder = home.dir(QStringLiteral("Pictures/Screenshots/2024-05"));
    const QString taken2 = home.file(QStringLiteral("Pictures/Screenshots/2024-05/Screenshot.png"), QByteArray("mine"));

    EXPECT_EQ(NoReplace::copyAcross(from, taken2), EEXIST);
    EXPECT_EQ(content(from), bytes);
    EXPECT_EQ(content(taken2), "mine");
    EXPECT_EQ(leftovers(folder), QStringList{"Screenshot.png"});

    const QString to = folder + QStringLiteral("/Screenshot (2).png");
    EXPECT_EQ(NoReplace::copyAcross(from, to), 0);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(content(to), bytes);
    EXPECT_EQ(QFileInfo(to).lastModified().toSecsSinceEpoch(), taken.toSecsSinceEpoch());
    EXPECT_EQ(leftovers(folder), (QStringList{"Screenshot (2).png", "Screenshot.png"}));

    // Only regular files are copied.
    const QString dir = home.dir(QStringLiteral("Desktop/Screenshot folder.png"));
    EXPECT_EQ(NoReplace::copyAcross(dir, folder + QStringLiteral("/x")), EXDEV);
    const QString link = home.symlink(QStringLiteral("Desktop/Screenshot link.png"), to);
    EXPECT_EQ(NoReplace::copyAcross(link, folder + QStringLiteral("/y")), EXDEV);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
