// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotsView.h"
#include "core/AppLanguage.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotGrid.h"
#include "features/screenshots/ShotSection.h"
#include "features/settings/SwitchToggle.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/FocusRing.h"
#include "ui/RollingLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/SelectBox.h"

#include "support/ScreenLanguages.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

QList<Shot> fixtureShots(int today, int older)
{
    QList<Shot> shots;
    // From the calendar, not the clock: seconds before the present would reach into yesterday just
    // after midnight. The pane calls whatever falls on today's date today, later hours included.
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    for (int i = 0; i < today; ++i)
        shots << Shot{QStringLiteral("/h/Desktop/Screenshot t%1.png").arg(i), noon.addSecs(-i), 1'000'000, false};
    for (int i = 0; i < older; ++i)
        shots << Shot{QStringLiteral("/h/Desktop/Screenshot o%1.png").arg(i), noon.addYears(-1).addSecs(-i), 1'000'000,
                      false};
    return shots;
}

struct ShotPane {
    test::TestHome home;
    AppModel model;
    std::atomic<int> pictures{0};
    ScreenshotsView* view = nullptr;

    explicit ShotPane(QList<Shot> shots)
    {
        model.screenshots().setScanner([shots] { return shots; });
        model.screenshots().setThumbMaker([this](const QString&, qreal) {
            ++pictures;
            return QImage(168, 104, QImage::Format_RGB32);
        });
        view = new ScreenshotsView(model);
        view->resize(1000, 700);
        view->show();
        test::spinUntil([&] { return model.screenshots().scanned() && !model.screenshots().isScanning(); });
    }
    ~ShotPane() { delete view; }
};

} // namespace

// Tri-state section box, the bar's text and the button in both modes.
TEST(ScreenshotsView, SectionsSelectionAndBar)
{
    ShotPane pane(fixtureShots(3, 2));
    ScreenshotsView& view = *pane.view;
    ASSERT_EQ(view.sections().size(), 2);
    ShotSection* today = view.sections()[0];
    EXPECT_EQ(today->title(), L("오늘"));
    EXPECT_EQ(today->infoLabel()->text(), L("%1$@장 · %2$@", QStringLiteral("3"), Fmt::size(3'000'000)));
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("정리할 항목을 골라 주세요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    view.setCollect(true);
    EXPECT_FALSE(view.cleanButton()->isEnabled()) << "disabled in both modes";
    view.setCollect(false);

    // One tile: the section is partial; its box then chooses the whole section, then clears it.
    ShotGrid* grid = today->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(1).center());
    EXPECT_TRUE(pane.model.screenshots().shots()[1].selected);
    EXPECT_TRUE(today->selectBox()->isPartial());
    EXPECT_FALSE(today->selectBox()->isOn());
    today->selectBox()->click();
    EXPECT_TRUE(today->selectBox()->isOn());
    EXPECT_EQ(view.actionBar()->textLabel()->text(),
              L("%1$@장 선택 · %2$@", QStringLiteral("3"), Fmt::size(3'000'000)));
    EXPECT_EQ(view.cleanButton()->title(), L("%1$@장 휴지통으로", QStringLiteral("3")));
    EXPECT_EQ(view.cleanButton()->symbol(), QStringLiteral("trash"));

    // The switch changes the button, not the choice.
    view.collectSwitch()->click();
    EXPECT_TRUE(view.collect());
    EXPECT_EQ(view.cleanButton()->title(), L("%1$@장 모으기", QStringLiteral("3")));
    EXPECT_EQ(view.cleanButton()->symbol(), QStringLiteral("folder"));
    EXPECT_TRUE(view.cleanButton()->isEnabled());
    today->selectBox()->click();
    EXPECT_FALSE(today->selectBox()->isOn());
    EXPECT_FALSE(today->selectBox()->isPartial());

    QMenu* menu = grid->menuFor(0);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), L("Finder에서 보기"));
    QString revealed;
    view.setRevealer([&](const QString& p) { revealed = p; });
    menu->actions()[0]->trigger();
    EXPECT_EQ(revealed, pane.model.screenshots().shots()[0].url);
    delete menu;
}

// With nothing chosen the button is disabled and names its action alone, in both modes and every
// language: no "Move 0 to Trash".
TEST(ScreenshotsView, TheButtonNamesNoCountWhenNothingIsChosen)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    for (const AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        const QString code = AppLanguages::code(language);
        test::useTables(code);
        ShotPane pane(fixtureShots(1, 0));
        for (const bool collect : {false, true}) {
            pane.view->setCollect(collect);
            const QString title = pane.view->cleanButton()->title();
            EXPECT_FALSE(pane.view->cleanButton()->isEnabled()) << code.toStdString();
            EXPECT_FALSE(title.contains(digit)) << code.toStdString() << ": " << title.toStdString();
            EXPECT_FALSE(title.isEmpty()) << code.toStdString();
        }
    }
    test::useTables(QStringLiteral("ko"));
}

// A section's tiles are one stop of the Tab key: the arrows move the current tile by place, Space
// ticks it, the focus ring goes round it and the grid reads out as its file.
TEST(ScreenshotsView, ArrowsWalkTheTilesAndSpaceTicks)
{
    FocusRing::install();
    ShotPane pane(fixtureShots(9, 0));
    ShotGrid* grid = pane.view->sections()[0]->grid();
    QApplication::setActiveWindow(pane.view);
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto press = [&](Qt::Key key) {
        QTest::keyClick(grid, key);
        settle();
    };
    grid->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(grid->currentRow(), 0);
    int columns = 0;
    while (columns < 9 && grid->tileRect(columns).top() == grid->tileRect(0).top())
        ++columns;
    ASSERT_GE(columns, 2);
    ASSERT_LT(columns, 8) << "the fixture needs a second and a third line";

    const struct {
        Qt::Key key;
        int expected;
    } steps[] = {{Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 1 + columns}, {Qt::Key_Up, 1},
                 {Qt::Key_End, 8},  {Qt::Key_Home, 0},  {Qt::Key_Down, columns}};
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(grid->currentRow(), s.expected) << "after key " << s.key;
    }
    const int row = grid->currentRow();
    press(Qt::Key_Space);
    EXPECT_TRUE(grid->shots()[row].selected);
    // A screen reader is on the current tile, a check box named by its file, now ticked.
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(grid)->focusChild();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->text(QAccessible::Name), grid->shots()[row].url.section(QLatin1Char('/'), -1));
    EXPECT_TRUE(tile->state().checkable && tile->state().checked);
    QWidget* ringed = FocusRing::shared()->ringed();
    ASSERT_TRUE(ringed);
    EXPECT_EQ(QRect(ringed->mapTo(grid->viewport(), QPoint(0, 0)), ringed->size()), grid->tileRect(row));
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// Five thousand captures: the pane asks for the pictures of the tiles on screen, not for all.
TEST(ScreenshotsView, OnlyVisibleTilesAskForPictures)
{
    ShotPane pane(fixtureShots(5000, 0));
    pane.view->repaint();
    ASSERT_TRUE(test::spinUntil([&] { return pane.model.screenshots().thumbsPending() == 0 && pane.pictures > 0; }));
    EXPECT_LT(pane.pictures.load(), 100);
    EXPECT_GT(pane.view->sections()[0]->grid()->height(), 100'000) << "all rows take their room";
}

TEST(ScreenshotsView, EmptyAndAccessPrompt)
{
    ShotPane pane({});
    ScreenshotsView& view = *pane.view;
    EXPECT_TRUE(view.emptyView()->isVisibleTo(&view));
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), L("쌓인 스크린샷이 없어요"));
    EXPECT_FALSE(view.accessPrompt()->isVisibleTo(&view));

    pane.model.screenshots().setLocationListable(false);
    EXPECT_TRUE(view.accessPrompt()->isVisibleTo(&view));
    EXPECT_FALSE(view.emptyView()->isVisibleTo(&view));

    // Access granted: "다시 검사" fills the pane.
    pane.model.screenshots().setScanner([] { return fixtureShots(1, 0); });
    view.rescanButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !pane.model.screenshots().isScanning(); }));
    EXPECT_FALSE(view.accessPrompt()->isVisibleTo(&view));
    EXPECT_EQ(view.sections().size(), 1);
}
