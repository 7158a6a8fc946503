// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Permissions.h"

#include "support/TestHome.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tidora;

TEST(Permissions, AccessFollowsTheProbeFoldersThatExist)
{
    struct Case {
        const char* what;
        QStringList present;  // probe folders created in the home
        QStringList refusing; // of those, the ones whose listing fails
        bool access;
        QString shown; // the folder the guide opens; empty for none
    };
    const QString safari = QStringLiteral("Library/Safari");
    const QString mail = QStringLiteral("Library/Mail");
    const QString stocks = QStringLiteral("Library/Containers/com.apple.stocks");
    // Access needs one existing folder that lists, or no existing folder at all. The refused
    // folder is reported separately: with Safari refusing and Stocks listing, access is true and
    // Safari is still shown. When all three refuse, the first one is shown.
    const std::vector<Case> cases = {
        {"none exists: nothing is kept from us", {}, {}, true, {}},
        {"one lists", {mail}, {}, true, {}},
        {"one refuses", {mail}, {mail}, false, mail},
        {"every one refuses", {safari, mail, stocks}, {safari, mail, stocks}, false, safari},
        {"one refuses, a later one lists", {safari, stocks}, {safari}, true, safari},
        {"the first lists, a later one refuses", {safari, mail}, {mail}, true, mail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        QSet<QString> refused;
        for (const QString& rel : c.present)
            home.dir(rel);
        for (const QString& rel : c.refusing)
            refused.insert(home.path(rel));
        // Replaces the real listing, so a refusal does not depend on file modes or on the user
        // running the test. It says yes to folders that do not exist, so in "one refuses" access
        // would come out true if the absent Safari folder were counted.
        const auto canList = [&refused](const QString& path) { return !refused.contains(path); };
        EXPECT_EQ(Permissions::hasFullDiskAccess(home.root(), canList), c.access);
        const auto shown = Permissions::refusedFolder(home.root(), canList);
        // No refused folder and an empty expectation both become an empty string; otherwise the
        // full path under this home must match.
        EXPECT_EQ(shown.value_or(QString()), c.shown.isEmpty() ? QString() : home.path(c.shown));
    }
}

TEST(Permissions, RealProbeListsTheFixtureHome)
{
    test::TestHome home;
    EXPECT_TRUE(Permissions::hasFullDiskAccess());
    home.file(QStringLiteral("Library/Mail/V10/x"));
    // Access is reached by another route than above: first no probe folder existed, now
    // Library/Mail exists and can be listed.
    EXPECT_TRUE(Permissions::hasFullDiskAccess());
}
