// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/backups/BackupStore.h"
#include "features/finalcut/FCPStore.h"

#include "support/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// "overview caches review#g1": the places of a trail, a review group after '#'.
QString trailText(const QList<Place>& trail)
{
    QStringList parts;
    for (const Place& p : trail)
        parts << Panes::rawValue(p.pane) + (p.group ? QLatin1Char('#') + *p.group : QString());
    return parts.join(QLatin1Char(' '));
}

struct Step {
    const char* what;
    std::function<void(AppModel&)> act;
    const char* trail;
    qint64 cursor;
};

void pane(AppModel& m, Pane p)
{
    m.setPane(p);
}

} // namespace

TEST(AppModelNavigation, TrailFollowsTheTableOfSteps)
{
    test::TestHome home;
    AppModel model;

    const std::vector<Step> steps = {
        {"fresh model", [](AppModel&) {}, "overview", 0},
        {"select caches", [](AppModel& m) { pane(m, Pane::caches); }, "overview caches", 1},
        {"select apps", [](AppModel& m) { pane(m, Pane::apps); }, "overview caches apps", 2},
        {"same pane again records nothing", [](AppModel& m) { pane(m, Pane::apps); }, "overview caches apps", 2},
        {"back to caches", [](AppModel& m) { m.go(m.cursor() - 1); }, "overview caches apps", 1},
        {"a new place drops the forward part", [](AppModel& m) { pane(m, Pane::downloads); },
         "overview caches downloads", 2},
        {"forward on the last place", [](AppModel& m) { EXPECT_FALSE(m.goForward()); },
         "overview caches downloads", 2},
        {"index below the trail", [](AppModel& m) { m.go(-1); }, "overview caches downloads", 2},
        {"index past the end", [](AppModel& m) { m.go(3); }, "overview caches downloads", 2},
        {"back to the start", [](AppModel& m) { m.go(0); }, "overview caches downloads", 0},
        {"forward one", [](AppModel& m) { EXPECT_TRUE(m.goForward()); }, "overview caches downloads", 1},
        {"open the review", [](AppModel& m) { pane(m, Pane::review); }, "overview caches review", 2},
        {"open a group", [](AppModel& m) { m.setReviewGroup(QStringLiteral("g1")); }, "overview caches review review#g1",
         3},
        {"another group", [](AppModel& m) { m.setReviewGroup(QStringLiteral("g2")); },
         "overview caches review review#g1 review#g2", 4},
        {"leaving the review closes the group without a step", [](AppModel& m) { pane(m, Pane::history); },
         "overview caches review review#g1 review#g2 history", 5},
        {"back to a group reopens it", [](AppModel& m) { m.go(3); }, "overview caches review review#g1 review#g2 history",
         3},
        {"forward past the second group", [](AppModel& m) { m.go(5); },
         "overview caches review review#g1 review#g2 history", 5},
        {"open an application", [](AppModel& m) { m.openApp(QStringLiteral("/Applications/A.app")); },
         "overview caches review review#g1 review#g2 history apps", 6},
        {"open another while apps is current", [](AppModel& m) { m.openApp(QStringLiteral("/Applications/B.app")); },
         "overview caches review review#g1 review#g2 history apps", 6},
    };

    for (const Step& step : steps) {
        step.act(model);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(trailText(model.trail()), QString::fromUtf8(step.trail));
        EXPECT_EQ(model.cursor(), step.cursor);
        // Whatever happened, the place shown is the one under the cursor.
        ASSERT_LT(model.cursor(), model.trail().size());
        EXPECT_EQ(model.trail().at(model.cursor()), (Place{model.pane(), model.reviewGroup()}));
    }
    EXPECT_EQ(model.requestedAppURL(), QStringLiteral("/Applications/B.app"));
    EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("appsTab")).toString(), QStringLiteral("installed"));
}

TEST(AppModelNavigation, TrailKeepsTheLastSixtyPlaces)
{
    test::TestHome home;
    AppModel model;
    const std::array<Pane, 3> cycle{Pane::caches, Pane::apps, Pane::downloads};
    QList<Place> all{Place{}};
    for (int i = 0; i < 75; ++i) {
        model.setPane(cycle[i % 3]);
        all << Place{cycle[i % 3], std::nullopt};
        ASSERT_LE(model.trail().size(), AppModel::trailLimit);
        ASSERT_EQ(model.cursor(), model.trail().size() - 1);
    }
    EXPECT_EQ(model.trail().size(), 60);
    EXPECT_EQ(model.cursor(), 59);
    EXPECT_EQ(model.trail(), all.mid(all.size() - 60));

    // Going back and taking a new place at the limit drops the forward part, not the oldest place.
    model.go(50);
    model.setPane(Pane::settings);
    EXPECT_EQ(model.trail().size(), 52);
    EXPECT_EQ(model.cursor(), 51);
}

TEST(AppModelNavigation, GoingBackRecordsNothingAndSignalsOncePerChange)
{
    test::TestHome home;
    AppModel model;
    model.setPane(Pane::caches);
    QSignalSpy trail(&model, &AppModel::trailChanged);
    QSignalSpy pane(&model, &AppModel::paneChanged);
    model.go(0);
    EXPECT_EQ(trail.count(), 0);
    EXPECT_EQ(pane.count(), 1);
    model.setPane(Pane::overview); // equal value: nothing at all
    EXPECT_EQ(pane.count(), 1);
    EXPECT_EQ(trail.count(), 0);
}

TEST(AppModelDiscovered, ReadsKnownPanesAndSkipsTheRest)
{
    struct Case {
        const char* what;
        std::optional<QStringList> stored;
        QSet<Pane> expected;
    };
    const std::vector<Case> cases = {
        {"absent key", std::nullopt, {}},
        {"unknown texts are skipped", QStringList{"finalCut", "FinalCut", "trash", "", "backups"},
         {Pane::finalCut, Pane::backups}},
        {"one pane", QStringList{"developer"}, {Pane::developer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        if (c.stored)
            AppPaths::defaults()->setValue(QStringLiteral("discoveredPanes"), *c.stored);
        AppModel model;
        EXPECT_EQ(model.discovered(), c.expected);
    }
}

TEST(AppModelDiscovered, UpdateRecomputesFromTheStoresAndStoresTheList)
{
    test::TestHome home;
    AppPaths::defaults()->setValue(QStringLiteral("discoveredPanes"), QStringList{"finalCut", "developer"});
    {
        AppModel model;
        ASSERT_EQ(model.discovered().size(), 2);
        model.updateDiscovered();
        EXPECT_TRUE(model.discovered().isEmpty());
        EXPECT_TRUE(AppPaths::defaults()->value(QStringLiteral("discoveredPanes")).toStringList().isEmpty());

        model.fcp().setFoundCount(2);
        DeviceBackup backup;
        backup.url = QStringLiteral("/b/1");
        model.backups().setItems({backup});
        ManagerLeftovers leftovers;
        leftovers.manager = QStringLiteral("FxFactory");
        leftovers.files = {AddonLeftover{QStringLiteral("/l"), 1, Risk::safe, {}, false}};
        model.addons().setLeftovers({leftovers});
        model.updateDiscovered();
        EXPECT_EQ(model.discovered(), (QSet<Pane>{Pane::finalCut, Pane::backups, Pane::videoAddons}));

        // The same panes again: nothing to save, so the settings file is left as it was.
        QFile file(AppPaths::defaults()->fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        model.updateDiscovered();
        EXPECT_EQ(QFileInfo(file.fileName()).lastModified().toUTC(), old);
    }
    AppModel reread;
    EXPECT_EQ(reread.discovered(), (QSet<Pane>{Pane::finalCut, Pane::backups, Pane::videoAddons}));
}

TEST(AppModelCurrent, IsSetByTheEntryAndClearedWithTheModel)
{
    test::TestHome home;
    EXPECT_EQ(AppModel::current(), nullptr);
    {
        AppModel model;
        AppModel::setCurrent(&model);
        EXPECT_EQ(AppModel::current(), &model);
    }
    EXPECT_EQ(AppModel::current(), nullptr);
}
