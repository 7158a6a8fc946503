// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PathSpelling.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

TEST(PathSpelling, WritesPathsUnderTheFolderAsNamed)
{
    PathSpelling spelling;
    // This folder lies inside /data, added below, and the more specific one must win:
    // /data/users/kim/Movies becomes /home/kim/Movies, not /d/users/kim/Movies. The sibling
    // /data/users/kim2 matches only /data and becomes /d/users/kim2.
    spelling.add(QStringLiteral("/data/users/kim"), QStringLiteral("/home/kim"));
    spelling.add(QStringLiteral("/mnt/films"), QStringLiteral("/home/kim/Movies"));
    spelling.add(QStringLiteral("/data"), QStringLiteral("/d"));
    const struct {
        const char* found;
        const char* spelled;
    } cases[] = {
        {"/data/users/kim", "/home/kim"},
        {"/data/users/kim/Movies/A.fcpbundle", "/home/kim/Movies/A.fcpbundle"},
        {"/mnt/films/B.fcpbundle", "/home/kim/Movies/B.fcpbundle"},
        // A sibling that only shares the prefix is not inside.
        {"/data/users/kim2/C.fcpbundle", "/d/users/kim2/C.fcpbundle"},
        {"/mnt/films Backup/D.fcpbundle", "/mnt/films Backup/D.fcpbundle"},
        {"/Volumes/Media/E.fcpbundle", "/Volumes/Media/E.fcpbundle"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelling.spell(QString::fromUtf8(c.found)), QString::fromUtf8(c.spelled)) << c.found;

    PathSpelling root;
    // The root already ends in its slash, so the joint needs care: /a/b must count as inside it
    // and become /x/a/b, not /xa/b.
    root.add(QStringLiteral("/"), QStringLiteral("/x"));
    EXPECT_EQ(root.spell(QStringLiteral("/a/b")), QStringLiteral("/x/a/b"));
}

TEST(PathSpelling, HomeGivenThroughALinkSpellsItsRealPathsBack)
{
    test::TestHome home;
    const QString real = home.dir(QStringLiteral("real-home"));
    const QString link = home.symlink(QStringLiteral("home-link"), real);
    // The home is passed with a trailing slash, but the expected path has a single one after the
    // link.
    const PathSpelling spelling = PathSpelling::forHome(link + QStringLiteral("/"));
    // The test home may itself sit behind a link, so the fully resolved path is used, the form
    // that forHome() has to map back.
    const QString canonical = QFileInfo(real).canonicalFilePath();
    EXPECT_EQ(spelling.spell(canonical + QStringLiteral("/Movies/A.fcpbundle")),
              link + QStringLiteral("/Movies/A.fcpbundle"));
    // A home that does not exist has no real path to map from, so paths come back unchanged.
    EXPECT_EQ(PathSpelling::forHome(home.path(QStringLiteral("missing"))).spell(canonical), canonical);
}
