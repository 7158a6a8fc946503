// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewAppFiles.h"
#include "features/apps/InstalledAppsStore.h"

#include "support/Gate.h"
#include "support/Spin.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

const QString kFilesApp = QStringLiteral("/Applications/Quiet.app");

Leftover leftoverAt(const QString& path)
{
    Leftover l;
    l.url = path;
    l.size = 10;
    l.selected = true;
    return l;
}

QStringList appFileUrls(const std::optional<QList<Leftover>>& files)
{
    QStringList out;
    for (const Leftover& f : files.value_or(QList<Leftover>{}))
        out << f.url;
    return out;
}

} // namespace

// A clean-up that lands while a search is out must not let that search's answer bring back what
// moved; a search that starts after the clean-up finds what is there then.
TEST(ReviewAppFiles, AnAnswerLandingAfterACleanUpLeavesOutWhatMoved)
{
    struct Case {
        const char* name;
        bool searchStartsFirst;
        QStringList expected;
    };
    const QList<Case> cases{
        {"search out during the clean-up", true, {"/lib/pref"}},
        {"search after the clean-up", false, {"/lib/cache/q", "/lib/pref"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledAppsStore installed;
        InstalledApp app;
        app.url = kFilesApp;
        app.name = QStringLiteral("Quiet");
        installed.setApps({app});
        ReviewAppFiles files(installed);
        test::Gate gate;
        files.setSearch([&gate](const InstalledApp&) {
            gate.wait();
            return QList<Leftover>{leftoverAt(QStringLiteral("/lib/cache/q")), leftoverAt(QStringLiteral("/lib/pref"))};
        });
        const QSet<QString> moved{QStringLiteral("/lib/cache")};
        if (c.searchStartsFirst) {
            ReviewAppFiles::leftovers(QPointer<ReviewAppFiles>(&files), kFilesApp);
            files.prune(moved);
        } else {
            files.prune(moved);
            ReviewAppFiles::leftovers(QPointer<ReviewAppFiles>(&files), kFilesApp);
        }
        gate.open();
        ASSERT_TRUE(test::spinUntil([&] { return files.cached(kFilesApp).has_value(); }));
        EXPECT_EQ(appFileUrls(files.cached(kFilesApp)), c.expected);
    }
}

// Two searches out across two clean-ups: each answer leaves out only what moved after it started.
TEST(ReviewAppFiles, EachAnswerLeavesOutWhatMovedSinceItsOwnStart)
{
    InstalledAppsStore installed;
    InstalledApp a, b;
    a.url = kFilesApp;
    b.url = QStringLiteral("/Applications/Other.app");
    installed.setApps({a, b});
    ReviewAppFiles files(installed);
    test::Gate gate;
    files.setSearch([&gate](const InstalledApp&) {
        gate.wait();
        return QList<Leftover>{leftoverAt(QStringLiteral("/lib/one")), leftoverAt(QStringLiteral("/lib/two"))};
    });
    ReviewAppFiles::leftovers(QPointer<ReviewAppFiles>(&files), a.url);
    files.prune({QStringLiteral("/lib/one")});
    ReviewAppFiles::leftovers(QPointer<ReviewAppFiles>(&files), b.url);
    files.prune({QStringLiteral("/lib/two")});
    gate.open();
    ASSERT_TRUE(test::spinUntil([&] { return files.cached(a.url) && files.cached(b.url); }));
    EXPECT_EQ(appFileUrls(files.cached(a.url)), QStringList{});
    EXPECT_EQ(appFileUrls(files.cached(b.url)), QStringList{"/lib/one"});
}
