// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppDetailCard.h"
#include "features/apps/AppList.h"
#include "features/apps/AppRow.h"
#include "features/apps/UninstallView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ClearButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/MeasuringDots.h"
#include "ui/ScanningView.h"
#include "ui/SearchField.h"
#include "ui/SegmentedPicker.h"

#include "AppsViewFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tidora;
using test::listed;

namespace {

// Reads the names from the row widgets instead of the model, so a comparison checks both which
// rows the search left and the order they stand in.
QStringList uninstallRowNames(const UninstallView& view)
{
    QStringList names;
    for (const AppRow* row : view.list()->rows())
        names << row->app().name;
    return names;
}

// Gives the path the tests use as the key for a selection, a row and a request. The name is
// decoded as UTF-8 because "Café Menu" holds a letter outside ASCII.
QString bundlePath(const char* name)
{
    return QStringLiteral("/Applications/%1.app").arg(QString::fromUtf8(name));
}

class UninstallListTest : public ::testing::Test, public test::AppsViewFixture {
protected:
    // The values are chosen so that the orders can be told apart. By last use, 300, 30 and 3 give
    // Café Menu, Figma, Zoom. By size, 9,000,000 and 4,000,000 put Café Menu before Zoom, and
    // Figma, listed without a size, comes after both. By name the order equals the one by last
    // use, so a test has to pass through the size order to see a change.
    UninstallListTest()
    {
        listing = {listed(QStringLiteral("Figma"), 30), listed(QStringLiteral("Café Menu"), 300, 9'000'000),
                   listed(QStringLiteral("Zoom"), 3, 4'000'000)};
    }
};

} // namespace

// Shown before any scan: the list says it is looking and the card waits; once the list is there,
// the application unused for longest is selected.
TEST_F(UninstallListTest, FirstShowingScansThenSelectsTheFirst)
{
    // The gate has to be set before the view is shown. It holds the first scan open, so the
    // waiting state lasts long enough to be checked; without it the scan could end before the
    // first expectation.
    scanGate = std::make_shared<test::Gate>();
    auto view = show(false);
    ASSERT_TRUE(test::spinUntil([&] { return model.installed().isScanning(); }));
    EXPECT_TRUE(view->list()->scanningView()->isVisible());
    EXPECT_EQ(view->list()->scanningView()->textLabel()->text(), L("설치된 앱을 찾는 중…"));
    EXPECT_FALSE(view->list()->scrollArea()->isVisible());
    ASSERT_TRUE(view->scanningView());
    EXPECT_EQ(view->scanningView()->textLabel()->text(), L("살펴보는 중…"));

    // Once the scan may finish, the selection appears without a click, so the test waits for it
    // before it looks at the rows and the card.
    scanGate->open();
    ASSERT_TRUE(test::spinUntil([&] { return view->selection().has_value(); }));
    EXPECT_EQ(view->selection(), bundlePath("Café Menu"));
    EXPECT_FALSE(view->list()->scanningView()->isVisible());
    EXPECT_EQ(uninstallRowNames(*view),
              (QStringList{QStringLiteral("Café Menu"), QStringLiteral("Figma"), QStringLiteral("Zoom")}));
    EXPECT_TRUE(view->list()->row(bundlePath("Café Menu"))->isSelected());
    ASSERT_TRUE(view->detailCard());
    EXPECT_EQ(view->detailCard()->path(), bundlePath("Café Menu"));
    // Showing the view starts one scan and no more, and selecting the first application does not
    // cause another.
    EXPECT_EQ(scans, 1);

    // A rescan that still has rows keeps showing them.
    scanGate = std::make_shared<test::Gate>();
    // The first gate is already open, so a new one is needed to catch this scan while it runs. The
    // scanning view therefore depends on having no rows yet, not on isScanning() alone.
    model.installed().scan();
    ASSERT_TRUE(test::spinUntil([&] { return model.installed().isScanning(); }));
    EXPECT_FALSE(view->list()->scanningView()->isVisible());
    EXPECT_EQ(view->list()->rows().size(), 3);
    scanGate->open();
}

TEST_F(UninstallListTest, AStoreWithoutApplicationsShowsNothingToPick)
{
    // The listing is emptied before the view is shown, because showing it is what starts the scan.
    // The result is a finished scan with no rows, which must look different from one still
    // running: no scanning view, no selection, and an empty view with a title only.
    listing.clear();
    auto view = show();
    EXPECT_TRUE(view->list()->rows().isEmpty());
    EXPECT_FALSE(view->list()->scanningView()->isVisible());
    EXPECT_EQ(view->selection(), std::nullopt);
    ASSERT_TRUE(view->emptyView());
    EXPECT_EQ(view->emptyView()->titleLabel()->text(), L("앱을 골라 주세요"));
    EXPECT_FALSE(view->emptyView()->messageLabel()->isVisible());
}

// A requested application is selected whatever the order and the search, and the request is
// cleared; one the store does not list stays requested while the first application is selected.
TEST_F(UninstallListTest, RequestedApplication)
{
    {
        // The request is made before the view exists and is honoured when the list arrives. Zoom
        // is last in the starting order, so its selection cannot be mistaken for the default
        // choice of the first row.
        model.setRequestedAppURL(bundlePath("Zoom"));
        auto view = show();
        EXPECT_EQ(view->selection(), bundlePath("Zoom"));
        EXPECT_EQ(model.requestedAppURL(), std::nullopt);
    }
    {
        // The file name is the same as that of the listed Zoom, but the folder differs. A request
        // is matched by its whole path, so this one finds nothing and stays in the model.
        const QString elsewhere = home.path(QStringLiteral("Downloads/Zoom.app"));
        model.setRequestedAppURL(elsewhere);
        auto view = show();
        EXPECT_EQ(view->selection(), bundlePath("Café Menu"));
        EXPECT_EQ(model.requestedAppURL(), elsewhere);
        // The model outlives the views in these blocks, so a request left standing would still be
        // there for the next view.
        model.setRequestedAppURL(std::nullopt);
    }
    auto view = show();
    EXPECT_EQ(view->selection(), bundlePath("Café Menu")) << "shown again: the first in last-used order";
    view->setSort(AppSort::name);
    // This leaves only Café Menu in the list, so the application requested next has no row that
    // could be selected.
    view->setSearch(QStringLiteral("café"));
    // Opened from elsewhere while shown, for an application the search hides.
    model.openApp(bundlePath("Figma"));
    // Here the request reaches a view that is already showing. The selection is waited for, not
    // expected at once after openApp().
    ASSERT_TRUE(test::spinUntil([&] { return view->selection() == bundlePath("Figma"); }));
    EXPECT_EQ(model.requestedAppURL(), std::nullopt);
    EXPECT_EQ(uninstallRowNames(*view), QStringList{QStringLiteral("Café Menu")});
    // The one visible row loses its mark although the search and the rows stay as they were. The
    // card follows the selection, not the rows.
    EXPECT_FALSE(view->list()->row(bundlePath("Café Menu"))->isSelected());
    EXPECT_EQ(view->detailCard()->path(), bundlePath("Figma"));
}

// Only the display name is searched, as typed, letter case aside but accents counting; the search
// never changes the selection, and no match leaves an empty list without a message.
TEST_F(UninstallListTest, SearchFiltersByNameOnly)
{
    auto view = show();
    ASSERT_EQ(view->selection(), bundlePath("Café Menu"));
    // Typing into the line edit checks the way from the field to the search. The setSearch() call
    // further down checks the way back, from the view to the text in the field.
    QTest::keyClicks(view->searchField()->lineEdit(), QStringLiteral("CAFÉ"));
    EXPECT_EQ(view->search(), QStringLiteral("CAFÉ"));
    EXPECT_EQ(uninstallRowNames(*view), QStringList{QStringLiteral("Café Menu")});

    view->setSearch(QStringLiteral("cafe"));
    EXPECT_EQ(view->searchField()->text(), QStringLiteral("cafe"));
    // "cafe" without the accent does not match "Café", while "CAFÉ" did: letter case is folded,
    // accents are not.
    EXPECT_TRUE(uninstallRowNames(*view).isEmpty());
    EXPECT_FALSE(view->list()->scanningView()->isVisible());
    EXPECT_EQ(view->selection(), bundlePath("Café Menu"));
    ASSERT_TRUE(view->detailCard());
    EXPECT_EQ(view->detailCard()->path(), bundlePath("Café Menu")) << "the card keeps the hidden selection";

    view->setSearch(QStringLiteral("com.example"));
    EXPECT_TRUE(uninstallRowNames(*view).isEmpty()) << "identifiers are not searched";
    // The clear button has to reset the search of the view as well as the text, or the three rows
    // would not come back.
    view->searchField()->clearButton()->click();
    EXPECT_EQ(view->search(), QString());
    EXPECT_EQ(uninstallRowNames(*view).size(), 3);
}

TEST_F(UninstallListTest, SortAndClicksMoveOnlyWhatTheySay)
{
    auto view = show();
    view->list()->sortPicker()->setFocus();
    // One step to the right of the starting order is size. Name is the segment after it, index 2,
    // as the picker shows once setSort() has moved it.
    QTest::keyClick(view->list()->sortPicker(), Qt::Key_Right);
    EXPECT_EQ(view->sort(), AppSort::size);
    EXPECT_EQ(uninstallRowNames(*view),
              (QStringList{QStringLiteral("Café Menu"), QStringLiteral("Zoom"), QStringLiteral("Figma")}));
    view->setSort(AppSort::name);
    EXPECT_EQ(view->list()->sortPicker()->current(), 2);
    EXPECT_EQ(uninstallRowNames(*view),
              (QStringList{QStringLiteral("Café Menu"), QStringLiteral("Figma"), QStringLiteral("Zoom")}));
    EXPECT_EQ(view->selection(), bundlePath("Café Menu")) << "a new order keeps the selection";

    // The pointer is used again after the click, so selecting must update the existing row and not
    // replace it with a new one.
    AppRow* zoom = view->list()->row(bundlePath("Zoom"));
    QTest::mouseClick(zoom, Qt::LeftButton, {}, zoom->rect().center());
    EXPECT_EQ(view->selection(), bundlePath("Zoom"));
    EXPECT_TRUE(zoom->isSelected());
    EXPECT_FALSE(view->list()->row(bundlePath("Café Menu"))->isSelected());
    // The keys go to the list, not to a row, and follow the current order. From Zoom in Café Menu,
    // Figma, Zoom, one step up is Figma.
    QTest::keyClick(view->list(), Qt::Key_Up);
    EXPECT_EQ(view->selection(), bundlePath("Figma"));
    // The first press moves from Figma to Zoom and the second has nowhere to go. It must neither
    // wrap round to Café Menu nor clear the selection.
    QTest::keyClick(view->list(), Qt::Key_Down);
    QTest::keyClick(view->list(), Qt::Key_Down);
    EXPECT_EQ(view->selection(), bundlePath("Zoom")) << "the last row stays selected at the end";
}

TEST_F(UninstallListTest, RowsShowTheMeasuringDotsUntilTheSizeIsKnown)
{
    test::Measurer measurer;
    // The sizer is replaced before the view is shown, so the first measurement already goes to the
    // test's measurer, which leaves the size open until answer() is called.
    model.installed().setSizer(measurer.sizer());
    auto view = show();
    ASSERT_EQ(measurer.asked.size(), 1) << "one measurement at a time";
    // The row is looked up by the path that was asked for, so the test does not depend on which
    // application is measured first.
    AppRow* first = view->list()->row(measurer.asked.first());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->measuringDots()->isVisible());
    EXPECT_FALSE(first->sizeLabel()->isVisible());
    EXPECT_EQ(first->lastUsedLabel()->text(), L("마지막 사용 · %1$@", Fmt::ago(first->app().lastUsed)));

    // Answers the request at index 0 of asked. The label is waited for because the size reaches
    // the row later, and the dots have to give way to it at that moment.
    measurer.answer(0, 7'000'000);
    ASSERT_TRUE(test::spinUntil([&] { return first->sizeLabel()->isVisible(); }));
    EXPECT_FALSE(first->measuringDots()->isVisible());
    EXPECT_EQ(first->sizeLabel()->text(), Fmt::size(7'000'000));
    EXPECT_EQ(first->nameLabel()->text(), first->app().name);
}

// A restore rescans the list once and the shown view keeps the selection, even when the application
// is gone; the list is scanned again after a restore whether or not the view is on screen.
TEST_F(UninstallListTest, RescansAfterARestore)
{
    auto view = show();
    // Zoom is the last entry of the listing, so removeLast() below takes away exactly the selected
    // application.
    view->select(bundlePath("Zoom"));
    {
        // The listing is changed under the fixture's mutex, and the block releases the lock before
        // the next scan is started.
        QMutexLocker lock(&mutex);
        listing.removeLast();
    }
    // A higher restore version is all that signals a restore. The wait checks both the count and
    // isScanning(), since a scan that has been counted may not have delivered its list yet.
    model.setRestoreVersion(model.restoreVersion() + 1);
    ASSERT_TRUE(test::spinUntil([&] { return scans == 2 && !model.installed().isScanning(); }));
    EXPECT_EQ(view->selection(), bundlePath("Zoom"));
    // selection() keeps the path while current() looks for an application behind it. With Zoom
    // gone there is none, so the empty view takes the place of the card.
    EXPECT_EQ(view->current(), std::nullopt);
    ASSERT_TRUE(view->emptyView());
    EXPECT_EQ(uninstallRowNames(*view).size(), 2);

    view->hide();
    model.setRestoreVersion(model.restoreVersion() + 1);
    settle();
    // Exactly one more scan than before, although the view was hidden when the version changed.
    EXPECT_EQ(scans, 3);
}

// A long list is made a share of rows at a turn, top first; the selection, the arrow keys and a row
// to scroll to follow the whole order while the later rows are still to come.
TEST_F(UninstallListTest, ALongListComesAShareAtATurnTopFirst)
{
    QList<InstalledApp> apps;
    QStringList order;
    // Two full shares and five rows more, so the list cannot be complete after one turn or after
    // two.
    for (int i = 0; i < 2 * AppList::kRowsPerTurn + 5; ++i) {
        apps << listed(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0')), i);
        order << apps.last().name;
    }
    AppList list(AppSort::lastUsed);
    list.resize(320, 400);
    list.show();
    QStringList clicked;
    // The clicks are only recorded. The selection the list marks is the one handed to setApps(),
    // which is why the test passes it again each time it should change.
    QObject::connect(&list, &AppList::rowClicked, [&](const QString& path) { clicked << path; });
    auto names = [&] {
        QStringList shown;
        for (const AppRow* row : list.rows())
            shown << row->app().name;
        return shown;
    };

    const QString last = apps.last().url;
    list.setApps(apps, last, false);
    // No events are processed between the two calls, so the second must not add another share.
    list.setApps(apps, last, false);
    EXPECT_EQ(names(), order.mid(0, AppList::kRowsPerTurn)) << "the top share, once per turn however often asked";
    EXPECT_TRUE(list.rowsPending());
    // The row does not exist yet, so the request has to be remembered until it is made. The scroll
    // bar at the end of the test shows whether it was.
    list.reveal(last);

    // The arrow keys walk the whole order, not only the rows made.
    list.setApps(apps, apps[AppList::kRowsPerTurn - 1].url, false);
    // The selection is at index kRowsPerTurn - 1, the last row of the first share. Down must
    // report the application at index kRowsPerTurn, which is outside that share.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicked, QStringList{apps[AppList::kRowsPerTurn].url});
    list.setApps(apps, last, false);

    qsizetype made = list.rows().size();
    int turns = 0;
    // The limit of 100 turns makes a list that never finishes fail the test instead of hanging it.
    while (list.rowsPending() && turns < 100) {
        QCoreApplication::processEvents();
        ++turns;
        EXPECT_LE(list.rows().size() - made, AppList::kRowsPerTurn) << "turn " << turns;
        made = list.rows().size();
        EXPECT_EQ(names(), order.mid(0, made)) << "made top first";
    }
    EXPECT_EQ(names(), order);
    // After the first share kRowsPerTurn + 5 rows are left. At no more than kRowsPerTurn a turn,
    // that takes at least two turns.
    EXPECT_GE(turns, 2);
    EXPECT_TRUE(list.row(last)->isSelected()) << "a row made late still shows the selection";
    EXPECT_FALSE(list.row(apps.first().url)->isSelected());
    EXPECT_EQ(list.scrollArea()->verticalScrollBar()->value(), list.scrollArea()->verticalScrollBar()->maximum())
        << "the row asked for is scrolled to once made";
}
