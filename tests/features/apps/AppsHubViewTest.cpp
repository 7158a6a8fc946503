// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppsHubView.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/apps/AppList.h"
#include "features/apps/AppRow.h"
#include "features/apps/UninstallView.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"
#include "ui/PageHeader.h"
#include "ui/RollingLabel.h"
#include "ui/SearchField.h"
#include "ui/SegmentedPicker.h"
#include "ui/ToolbarSlot.h"

#include "AppsViewFixture.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using test::listed;

namespace {

const QString kTab = QStringLiteral("appsTab");

// Each test gets a new fixture, with its own home, model and list. Views are made by hub() as
// locals of the test body, so they are gone before the model they refer to.
class AppsHubViewTest : public ::testing::Test, public test::AppsViewFixture {
protected:
    std::unique_ptr<AppsHubView> hub(ToolbarSlot* toolbar = nullptr)
    {
        auto view = std::make_unique<AppsHubView>(model, toolbar);
        // The hub is not handed the fixture's own `running` watch, so its watch needs the source
        // set separately. This comes before the test shows the view, so that what the hub knows of
        // running applications comes from `runningNow`.
        view->running().setSource(runningSource());
        view->resize(1100, 760);
        return view;
    }
    static QString subtitle(const AppsHubView& view) { return view.header()->subtitleLabel()->text(); }
    static void click(SegmentedPicker* picker, int index)
    {
        // A real mouse click on the middle of the segment drives the picker's own event handling,
        // which a call to setTab() would bypass.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center().toPoint());
    }
};

} // namespace

// The tab comes from "appsTab": none or an unknown value is the installed list.
TEST_F(AppsHubViewTest, TabFollowsTheStoredValue)
{
    struct Case {
        std::optional<QString> stored;
        AppsTab shown;
    };
    // The match is exact: "Leftovers" with a capital is as unknown as "trash", and both end on the
    // installed list.
    const Case cases[] = {{std::nullopt, AppsTab::installed},
                          {QStringLiteral("leftovers"), AppsTab::leftovers},
                          {QStringLiteral("installed"), AppsTab::installed},
                          {QStringLiteral("Leftovers"), AppsTab::installed},
                          {QStringLiteral("trash"), AppsTab::installed}};
    for (const Case& c : cases) {
        // Defaults persist from one round to the next, so the case without a stored value has to
        // remove the key rather than just skip writing it.
        if (c.stored)
            AppPaths::defaults()->setValue(kTab, *c.stored);
        else
            AppPaths::defaults()->remove(kTab);
        // A new hub for each case, made after the value is in place, because what is tested is the
        // tab a hub starts with.
        auto view = hub();
        const QString what = c.stored.value_or(QStringLiteral("(none)"));
        EXPECT_EQ(view->tab(), c.shown) << what.toStdString();
        EXPECT_EQ(view->tabPicker()->current(), c.shown == AppsTab::installed ? 0 : 1) << what.toStdString();
        // Only the pane of the current tab exists; the accessor of the other one returns null,
        // which callers have to expect.
        EXPECT_EQ(view->uninstallView() != nullptr, c.shown == AppsTab::installed) << what.toStdString();
        EXPECT_EQ(view->leftoversView() != nullptr, c.shown == AppsTab::leftovers) << what.toStdString();
    }
    auto view = hub();
    EXPECT_EQ(view->tabPicker()->labels(), (QStringList{L("설치된 앱"), L("지운 앱의 흔적")}));
    EXPECT_EQ(view->header()->titleLabel()->text(), L("앱"));
}

// Switching is remembered, and each switch builds the tab anew: back on the installed list the
// search is empty and the earlier selection forgotten. The search field sits in the toolbar only
// while the list is shown.
TEST_F(AppsHubViewTest, SwitchingStoresTheTabAndStartsOver)
{
    // The longest unused application comes first, so Figma (300 days) is selected by default and
    // Zoom (3 days) is not. The checks below rely on this difference.
    listing = {listed(QStringLiteral("Figma"), 300), listed(QStringLiteral("Zoom"), 3)};
    // Declared before the view, so it is destroyed after it: the search field in the slot belongs
    // to the view's list.
    ToolbarSlot toolbar;
    auto view = hub(&toolbar);
    view->show();
    // The list comes from a scan that ends later. A selection shows that the rows have landed and
    // can be driven.
    ASSERT_TRUE(test::spinUntil([&] { return view->uninstallView()->selection().has_value(); }));
    UninstallView* list = view->uninstallView();
    EXPECT_EQ(toolbar.item(), list->searchField());
    // Both the search text and the selection are moved away from their defaults, so that a pane
    // which had kept its state would be told from a new one.
    list->setSearch(QStringLiteral("zo"));
    list->select(QStringLiteral("/Applications/Zoom.app"));

    click(view->tabPicker(), 1);
    EXPECT_EQ(view->tab(), AppsTab::leftovers);
    EXPECT_EQ(AppPaths::defaults()->value(kTab).toString(), QStringLiteral("leftovers"));
    EXPECT_EQ(view->uninstallView(), nullptr);
    EXPECT_EQ(view->pane(), view->leftoversView());
    // Deferred deletions normally wait for the event loop. Sending them now completes the removal
    // of the old list before the toolbar is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(toolbar.item(), nullptr) << "the list took its search field along";

    click(view->tabPicker(), 0);
    EXPECT_EQ(AppPaths::defaults()->value(kTab).toString(), QStringLiteral("installed"));
    UninstallView* fresh = view->uninstallView();
    ASSERT_TRUE(fresh);
    // The new pane chooses its selection only once it has the list, so the default has to be
    // waited for again.
    ASSERT_TRUE(test::spinUntil([&] { return fresh->selection().has_value(); }));
    EXPECT_EQ(fresh->search(), QString());
    EXPECT_EQ(fresh->searchField()->text(), QString());
    // Figma is the default again; Zoom, selected before the switch, would mean that the old
    // selection had survived.
    EXPECT_EQ(fresh->selection(), QStringLiteral("/Applications/Figma.app"));
    EXPECT_EQ(toolbar.item(), fresh->searchField());

    view.reset();
    EXPECT_EQ(toolbar.item(), nullptr);
}

// The installed subtitle counts the list and its quiet applications, a running one not among them;
// the leftovers subtitle counts the removed applications and the size of their files.
TEST_F(AppsHubViewTest, SubtitlesCountWhatTheStoresHold)
{
    // Set before anything can start a scan, because the scanner reads this pointer outside the
    // mutex. While the gate is closed the list stays empty, and the subtitle with two zeros can be
    // checked.
    scanGate = std::make_shared<test::Gate>();
    const InstalledApp running = listed(QStringLiteral("Pixel Paint"), 250);
    // Trip Planner (260 days) and Pixel Paint (250) are both past six months, Zoom (3) is not.
    // With Pixel Paint running one quiet application is left; once it has quit there are two.
    listing = {listed(QStringLiteral("Trip Planner"), 260), running, listed(QStringLiteral("Zoom"), 3)};
    runningNow =
        RunningApps::fromList({{7, running.url + QStringLiteral("/Contents/MacOS/Pixel Paint"), running.bundleID}});
    auto view = hub();
    view->show();
    EXPECT_EQ(subtitle(*view),
              L("%1$@개 설치됨 · 6개월 넘게 안 쓴 앱 %2$@개", QStringLiteral("0"), QStringLiteral("0")));
    scanGate->open();
    // The list and the running applications arrive independently, and the quiet count depends on
    // both. Waiting for the list alone could catch Pixel Paint while it still counts as quiet.
    ASSERT_TRUE(test::spinUntil(
        [&] { return model.installed().apps().size() == 3 && view->running().isRunning(running.bundleID); }));
    EXPECT_EQ(subtitle(*view),
              L("%1$@개 설치됨 · 6개월 넘게 안 쓴 앱 %2$@개", QStringLiteral("3"), QStringLiteral("1")));
    {
        // The source reads `runningNow` under this mutex and may do so on another thread, so the
        // change takes the lock too. The block releases it before the watch is started again.
        QMutexLocker lock(&mutex);
        runningNow = RunningApps();
    }
    view->running().start();
    // The new answer lands later; the subtitle is only compared once Pixel Paint no longer counts
    // as running.
    ASSERT_TRUE(test::spinUntil([&] { return !view->running().isRunning(running.bundleID); }));
    EXPECT_EQ(subtitle(*view),
              L("%1$@개 설치됨 · 6개월 넘게 안 쓴 앱 %2$@개", QStringLiteral("3"), QStringLiteral("2")));

    Orphan gone;
    gone.bundleID = QStringLiteral("com.example.gone");
    gone.files = {CleanTarget{QStringLiteral("/h/Library/Caches/com.example.gone"), 3'000'000, {}, {}, {}}};
    // Kept files stay out of the total: the subtitle shows 3,000,000 bytes, not 12,000,000.
    gone.kept = {CleanTarget{QStringLiteral("/h/Library/Application Support/Gone"), 9'000'000, {}, {}, {}}};
    // The store is filled and marked as scanned before the switch, so the subtitle has its numbers
    // as soon as the pane is there and no wait is needed.
    model.orphans().setItems({gone});
    model.orphans().setScanned(true);
    view->setTab(AppsTab::leftovers);
    EXPECT_EQ(subtitle(*view), L("지금 Mac에 없는 앱의 흔적 %1$@개 · %2$@", QStringLiteral("1"), Fmt::size(3'000'000)));

    view->hide();
    EXPECT_FALSE(view->running().isActive()) << "no polling while the pane is away";
}

// Opening an application from elsewhere while the pane shows the leftovers lands on the list with
// that application selected.
TEST_F(AppsHubViewTest, OpeningAnApplicationLandsOnTheInstalledList)
{
    listing = {listed(QStringLiteral("Figma"), 300), listed(QStringLiteral("Zoom"), 3)};
    // Starting on the leftovers means that no installed list exists when the request comes; the
    // hub has to build one for it.
    AppPaths::defaults()->setValue(kTab, QStringLiteral("leftovers"));
    auto view = hub();
    view->show();
    // No scan has been waited for, so the request can come before the list has any rows. The tab
    // changes at once, while the selection follows when the rows land.
    model.openApp(QStringLiteral("/Applications/Zoom.app"));
    EXPECT_EQ(view->tab(), AppsTab::installed);
    ASSERT_TRUE(view->uninstallView());
    ASSERT_TRUE(test::spinUntil([&] { return view->uninstallView()->selection().has_value(); }));
    // Zoom is not the default, which would be Figma, so this selection can only come from the
    // request.
    EXPECT_EQ(view->uninstallView()->selection(), QStringLiteral("/Applications/Zoom.app"));
    // The request is used up. Left standing, it could select Zoom again in a pane built later.
    EXPECT_EQ(model.requestedAppURL(), std::nullopt);
    EXPECT_EQ(view->uninstallView()->list()->row(QStringLiteral("/Applications/Zoom.app"))->isSelected(), true);
}
