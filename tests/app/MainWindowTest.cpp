// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/NavigationMonitor.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/Loc.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/language/LanguagePresenter.h"
#include "features/language/LanguageSheet.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/AccessGuidePresenter.h"
#include "features/settings/AccessStore.h"
#include "features/settings/SettingsView.h"
#include "features/settings/SwitchToggle.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Drives a real main window, built on a test home's model, through state changes and key presses,
// and checks what stays and what is built anew. A change of language or text size replaces the
// root view some time after the setter returns, so the tests spin the event loop until the root
// view's address or the content identity (language code, a dash, and whether text is large, as in
// "ko-false") has changed. Sheets and the navigation monitor have to come through such a rebuild.
// The text size is shared beyond the fixture, so tests that enlarge it set it back at their end.
class MainWindowTest : public test::ShellTest {
protected:
    MainWindowTest() : window(model, delegate, &loc, false)
    {
        // An empty end action, set before the window shows, so nothing the tests do to the window
        // can run another one.
        delegate.setEndAction([] {});
        window.show();
    }

    // The order of these members matters: the window takes the model, the delegate and the address
    // of loc, so it is declared last, which builds it after them and destroys it before them.
    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

/// The sheet that holds `content`.
QDialog* sheetAround(const QWidget* content)
{
    // The walk starts at the parent, so content that is itself a dialog does not count as its own
    // sheet, and the nearest dialog above it wins. Null content, or content outside any dialog,
    // gives null.
    for (QWidget* w = content ? content->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(w))
            return dialog;
    return nullptr;
}
} // namespace

TEST_F(MainWindowTest, ChangingTheLanguageRebuildsTheContentBehindTheOpenLanguageSheet)
{
    loc.setLanguage(AppLanguage::ko);
    // Korean is set first and waited for, so that the later switch to English is a real change and
    // the rebuild it causes cannot be mistaken for this one.
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == QStringLiteral("ko-false"); }));
    test::settle(model);
    model.setPickingLanguage(true);
    const LanguageSheet* picker = window.languagePresenter()->sheet();
    ASSERT_TRUE(picker);
    QDialog* sheet = sheetAround(picker);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->window(), &window) << "inside the window, not a window of its own";
    // Kept for comparing addresses alone: once the content is rebuilt this pointer must not be
    // followed.
    const RootView* before = window.rootView();

    loc.setLanguage(AppLanguage::en);
    ASSERT_TRUE(test::spinUntil([&] { return window.rootView() != before; })) << "the content is built anew";
    EXPECT_EQ(window.contentIdentity(), QStringLiteral("en-false"));
    // The same pointer as before the rebuild: the picker is owned outside the content that was
    // replaced, so it is neither closed nor built a second time.
    EXPECT_EQ(window.languagePresenter()->sheet(), picker);
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays up";
    EXPECT_TRUE(model.pickingLanguage());
    EXPECT_EQ(window.rootView()->sidebar()->sectionTitles().first(), QStringLiteral("Cleanup"))
        << "texts are looked up again";

    // Closing goes through the dialog as a user would do it, and the model has to follow at once:
    // no spinning here before the flag is read.
    sheet->close();
    EXPECT_FALSE(model.pickingLanguage()) << "dismissing the sheet ends the picking";
    EXPECT_FALSE(window.languagePresenter()->sheet());
}

TEST_F(MainWindowTest, AccessGuideShowsOverTheWindowWhileAskedFor)
{
    // The model's flag is what opens the guide. The presenter answers within the setter, so the
    // guide can be asked for on the next line.
    model.access().setShowGuide(true);
    const AccessGuide* guide = window.guidePresenter()->guide();
    ASSERT_TRUE(guide);
    QDialog* sheet = sheetAround(guide);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->window(), &window);
    sheet->close();
    EXPECT_FALSE(model.access().showGuide());
}

TEST_F(MainWindowTest, LargerTextRebuildsWithWiderMinimumAndSidebar)
{
    // The sizes at ordinary text are the base for those below. Larger text multiplies by 1.15:
    // 1080 becomes 1242, and 248 becomes 285.2, which is laid out as 285.
    EXPECT_EQ(window.centralWidget()->minimumWidth(), 1080);
    EXPECT_EQ(window.centralWidget()->minimumHeight(), 700);
    EXPECT_EQ(window.rootView()->sidebar()->width(), 248);
    EXPECT_EQ(window.size(), QSize(1240, 800));

    TextSize::shared().setLarge(true);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().endsWith(QStringLiteral("-true")); }));
    // Waited for separately, since the identity may already tell of the larger text while the new
    // minimum has not yet reached the central widget.
    ASSERT_TRUE(test::spinUntil([&] { return window.centralWidget()->minimumWidth() == 1242; }));
    EXPECT_EQ(window.rootView()->sidebar()->width(), 285) << "285.2 points on a whole-pixel grid";
    EXPECT_GE(window.width(), 1242) << "the window grows to its new minimum";
    // Other tests count on the ordinary sizes, such as the minimum of 1080, and this setting would
    // outlast the window.
    TextSize::shared().setLarge(false);
}

// A 1600 × 1000 screen whose desktop scales its text by 1.5 on X11 offers 1067 × 667 points, less its
// top bar, which is less than the window's minimum: there the smallest window, frame and menu bar included, still fits
// the screen whole, with either text size, and a window opened there opens no larger. On a large screen the minimum is
// 1080 × 700 again.
TEST_F(MainWindowTest, TheSmallestWindowFitsTheScreenItIsOn)
{
    QScreen* small = nullptr;
    QScreen* desk = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String("small"))
            small = screen;
    ASSERT_TRUE(small) << "the tests' offscreen platform has a small screen";
    // The available geometry leaves out what the desktop keeps for itself, such as a top bar, so
    // this is less than the screen's full size.
    const QSize room = small->availableGeometry().size();
    // Compares sizes alone, frame included; where the window lies on the screen is not looked at.
    const auto fits = [&](MainWindow& w) {
        return w.frameGeometry().width() <= room.width() && w.frameGeometry().height() <= room.height();
    };
    window.setScreen(small);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "larger text" : "ordinary text");
        TextSize::shared().setLarge(large);
        ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().endsWith(large ? "-true" : "-false"); }));
        // The minimum size comes out of the layouts, so they have to run before it is read, and
        // once more after the resize so that the window's final size is measured.
        test::applyLayouts();
        window.resize(window.minimumSize());
        test::applyLayouts();
        // Qt does not let a window go below its minimum, and a layout that needs more room would
        // push it back up. Equal sizes show that neither happened, so the fit below is judged on
        // the smallest window there is.
        EXPECT_EQ(window.size(), window.minimumSize());
        EXPECT_TRUE(fits(window)) << window.frameGeometry().width() << " × " << window.frameGeometry().height();
    }
    TextSize::shared().setLarge(false);

    // A second window, never resized here, shows what size the window picks for itself. It is
    // moved before it is shown so that it opens on the small screen.
    MainWindow opened(model, delegate, &loc, false);
    opened.move(small->geometry().topLeft());
    opened.show();
    test::applyLayouts();
    EXPECT_TRUE(fits(opened)) << opened.frameGeometry().width() << " × " << opened.frameGeometry().height();

    // The way back matters as well: a minimum lowered for the small screen must rise again when
    // the window returns to the large one.
    window.setScreen(desk);
    ASSERT_TRUE(test::spinUntil([&] { return window.centralWidget()->minimumWidth() == 1080; }));
    EXPECT_EQ(window.centralWidget()->minimumHeight(), 700);
}

// Where a window goes so that it and its frame lie on the screen's free area: as large as it was up
// to the room there is, moved in only as far as it must be.
TEST(MainWindowPlacement, TheWindowAndItsFrameLieWithinTheFreeArea)
{
    // 1600 / 1.5 and 1000 / 1.5 round to 1067 and 667; the top 30 are taken, which leaves 637.
    const QRect area(0, 30, 1067, 637); // a 1600 × 1000 screen at text × 1.5, its top bar taken
    // Both content and placed are the window without its frame. With borders of 4, 22, 4 and 4 the
    // full area shrinks to 1067 - 8 = 1059 by 637 - 26 = 611, starting at (4, 30 + 22). A window
    // past the bottom keeps its size and moves up to 30 + 637 - 500 = 167; one past the left edge
    // stops at 2, the width of its left border.
    const struct {
        const char* what;
        QRect content;
        QMargins frame;
        QRect placed;
    } cases[] = {
        {"asked for the whole area, a title bar above it", QRect(0, 30, 1067, 637), QMargins(0, 22, 0, 0),
         QRect(0, 52, 1067, 615)},
        {"borders on every side", QRect(0, 30, 1067, 637), QMargins(4, 22, 4, 4), QRect(4, 52, 1059, 611)},
        {"fits where it is", QRect(100, 100, 800, 500), QMargins(0, 22, 0, 0), QRect(100, 100, 800, 500)},
        {"past the bottom edge: moved up", QRect(100, 400, 800, 500), QMargins(0, 22, 0, 0), QRect(100, 167, 800, 500)},
        {"past the left edge: moved in", QRect(-50, 100, 800, 500), QMargins(2, 22, 2, 2), QRect(2, 100, 800, 500)},
        {"no frame", QRect(0, 30, 1067, 637), QMargins(), QRect(0, 30, 1067, 637)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = MainWindow::placedWithin(c.content, c.frame, area);
        EXPECT_EQ(placed, c.placed);
        // Checks the rule itself beside the table's numbers: the result with its frame around it
        // lies inside the area.
        EXPECT_TRUE(area.contains(placed.marginsAdded(c.frame)));
    }
    // An empty area means there is nothing to fit into. The title bar would reach up to -22 here,
    // yet the rectangle must come back unchanged.
    EXPECT_EQ(MainWindow::placedWithin(QRect(0, 0, 800, 500), QMargins(0, 22, 0, 0), QRect()), QRect(0, 0, 800, 500))
        << "no screen known: left as it is";
}

// An X11 window manager frames a window as it maps it and tells the frame's size only then. A window
// that opened filling the free area of the screen, its frame still unknown, is fitted again with the
// frame once it is known, so its bottom edge is not off the screen; moved partly off the screen by
// the user afterwards, it stays there.
TEST_F(MainWindowTest, AWindowFramedOnlyOnceShownIsFittedAgainWithItsFrame)
{
    // Stands in for the window manager: the frame starts as zero margins and the test sets it
    // later, at the moment a manager would report it.
    struct FramedLate : MainWindow {
        using MainWindow::MainWindow;
        QMargins frame;
        QMargins managerFrame() const override { return frame; }
    };
    QScreen* small = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String("small"))
            small = screen;
    ASSERT_TRUE(small) << "the tests' offscreen platform has a small screen";
    const QRect area = small->availableGeometry();

    FramedLate late(model, delegate, &loc, false);
    late.setGeometry(area);
    late.show();
    // The window handle does not exist until the native window is made, so it is tested before it
    // is asked whether it is exposed.
    ASSERT_TRUE(test::spinUntil([&] { return late.windowHandle() && late.windowHandle()->isExposed(); }));
    test::applyLayouts();

    late.frame = QMargins(1, 22, 1, 1);
    // Old and new position are the same: nothing has moved, the event just gives the window an
    // occasion to read its frame again. From an area of 1067 × 637 this frame would leave 1065 ×
    // 614 for the content.
    QMoveEvent framed(late.pos(), late.pos());
    QApplication::sendEvent(&late, &framed);
    test::applyLayouts();
    EXPECT_TRUE(area.contains(late.geometry().marginsAdded(late.frame)))
        << late.geometry().x() << "," << late.geometry().y() << " " << late.geometry().width() << " × "
        << late.geometry().height();

    // The frame is the same as at the last fit, so this move event has to be taken for the user's
    // own doing and must not pull the window back.
    const QRect partlyOff = late.geometry().translated(-200, 0);
    late.setGeometry(partlyOff);
    QMoveEvent moved(late.pos(), late.pos());
    QApplication::sendEvent(&late, &moved);
    EXPECT_EQ(late.geometry(), partlyOff) << "where the user put it";
}

TEST_F(MainWindowTest, ARebuiltContentKeepsExactlyOneNavigationMonitor)
{
    ASSERT_EQ(NavigationMonitor::installedCount(), 1);
    // Two pane changes after the overview put the cursor at 2, which leaves room for more than one
    // step back.
    model.setPane(Pane::caches);
    model.setPane(Pane::apps);
    const RootView* before = window.rootView();
    TextSize::shared().setLarge(true);
    ASSERT_TRUE(test::spinUntil([&] { return window.rootView() != before; }));
    EXPECT_EQ(NavigationMonitor::installedCount(), 1);

    QKeyEvent back(QEvent::KeyPress, Qt::Key_BracketLeft, Qt::ControlModifier);
    // Sent to the new sidebar, as the old one went with the old content. From 2, a cursor still at
    // 2 would mean that no monitor took the key, and 0 that it was taken twice.
    QApplication::sendEvent(window.rootView()->sidebar(), &back);
    EXPECT_EQ(model.cursor(), 1) << "one press, one step";
    TextSize::shared().setLarge(false);
}

TEST_F(MainWindowTest, ConfirmationSheetOutlivesARebuiltContent)
{
    CleanRequest request;
    request.title = QStringLiteral("캐시 정리");
    request.targets = {CleanTarget{home.file(QStringLiteral("Library/Caches/a/x")), 4096, {}, {}, {}}};
    model.setRequest(request);
    ConfirmSheet* sheet = window.confirmPresenter()->sheet();
    ASSERT_TRUE(sheet && sheet->isVisible());

    const RootView* before = window.rootView();
    TextSize::shared().setLarge(true);
    ASSERT_TRUE(test::spinUntil([&] { return window.rootView() != before; }));
    // Lets work still pending after the rebuild finish, so that a second sheet opened late would
    // be there to be counted.
    test::settle(model);
    EXPECT_EQ(window.confirmPresenter()->sheet(), sheet) << "the same sheet, not a second offer of the clean-up";
    EXPECT_TRUE(sheet->isVisible());
    // Looks through all descendants and adds one for each visible sheet; hidden ones do not count.
    int sheets = 0;
    for (const ConfirmSheet* shown : window.findChildren<ConfirmSheet*>())
        sheets += shown->isVisible();
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(sheet->window(), &window) << "inside the window";

    sheet->reject();
    EXPECT_FALSE(model.request()) << "dismissing the sheet clears the request";
    TextSize::shared().setLarge(false);
}

TEST_F(MainWindowTest, TheSettingsPaneTextSizeSwitchRebuildsTheWindow)
{
    model.setPane(Pane::settings);
    // The cast gives null if the detail area shows another pane, so the assertion also proves that
    // the pane change arrived.
    auto* settings = qobject_cast<SettingsView*>(window.rootView()->detail()->paneView());
    ASSERT_TRUE(settings);
    const RootView* before = window.rootView();

    // Goes through the switch itself instead of the setter, so the link from the switch to the
    // shared text size is tested too. The settings view belongs to the old content and is not used
    // after this.
    settings->largeTextSwitch()->click();
    ASSERT_TRUE(test::spinUntil([&] { return window.rootView() != before; }));
    EXPECT_TRUE(window.contentIdentity().endsWith(QStringLiteral("-true")));
    EXPECT_EQ(window.rootView()->sidebar()->width(), 285);
    EXPECT_EQ(model.pane(), Pane::settings) << "the rebuilt content shows the same pane";
    TextSize::shared().setLarge(false);
}

namespace {
/// The menu bar's action bound to `key`, if any.
QAction* actionFor(QMainWindow& window, const QKeySequence& key)
{
    // Looks one level down: the items of the bar's menus, not of submenus. Comparing against all
    // shortcuts of an item also finds a key that is its second or third one; the first match is
    // returned.
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->shortcuts().contains(key))
                    return item;
    return nullptr;
}
} // namespace

// The desktop's own keys beside the ones the Parts give: Alt+Left goes back, Ctrl+, opens the
// settings, F1 the help page, Ctrl+Q quits.
TEST_F(MainWindowTest, TheDesktopsStandardKeysReachTheirCommands)
{
    test::settle(model);
    // Shortcuts reach a window just while it is active, so the key presses below would be lost
    // without this.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(model.pane(), Pane::settings) << "Ctrl+, opens the settings";
    QTest::keyClick(window.rootView()->sidebar(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(model.pane(), Pane::overview) << "Alt+Left goes back";
    QTest::keyClick(window.rootView()->sidebar(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(model.pane(), Pane::settings) << "Alt+Right goes forward";

    // Help and quit are looked up by their keys and compared by text, but not triggered, so the
    // test neither opens the help page nor ends the application.
    QAction* help = actionFor(window, QKeySequence(Qt::Key_F1));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), L("Tidora 사용법"));
    QAction* quit = actionFor(window, QKeySequence(Qt::CTRL | Qt::Key_Q));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->text(), L("Tidora 종료"));

    // Under a sheet the pane stays where it is.
    model.setPane(Pane::overview);
    model.setPickingLanguage(true);
    ASSERT_TRUE(window.languagePresenter()->sheet());
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(model.pane(), Pane::overview);
    model.setPickingLanguage(false);
}

// Every menu and item has its mnemonic from the tables, in every language, and no two of one menu
// (or of the menu bar) share one.
TEST_F(MainWindowTest, MenusCarryMnemonicsFromEveryTable)
{
    // The window's menus as they are built: the bar's titles, and each menu's items.
    QStringList barKeys;
    QList<QStringList> itemKeys;
    // The menus are read in one known language, so that each shown text can be traced back to its
    // key in that language's table.
    loc.setLanguage(AppLanguage::ko);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().startsWith(QStringLiteral("ko-")); }));
    const QHash<QString, QString> korean = LocTables::load(QStringLiteral("ko"));
    // A reverse lookup from shown text to key. A text that the table does not hold stands as its
    // own key.
    const auto keyOf = [&korean](const QString& shown) { return korean.key(shown, shown); };
    for (QAction* menu : window.menuBar()->actions()) {
        barKeys << keyOf(menu->text());
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                items << keyOf(item->text());
        itemKeys << items;
    }
    // Guards the loops below, which would pass without checking anything if the menus were empty
    // or missing.
    ASSERT_EQ(barKeys.size(), 2);

    // The window is not rebuilt for each language: the collected keys are looked up in the
    // language's own table, with the key itself shown where an entry is missing.
    for (AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        const QString code = AppLanguages::code(language);
        const QHash<QString, QString> table = LocTables::load(code);
        const auto shown = [&table](const QString& key) { return table.value(key, key); };
        const auto distinct = [&code, &shown](const QStringList& keys) {
            QList<QKeySequence> seen;
            for (const QString& key : keys) {
                // The mnemonic comes from the letter after the ampersand, so "&Quit" gives Alt+Q;
                // a text without one gives an empty sequence.
                const QKeySequence mnemonic = QKeySequence::mnemonic(shown(key));
                EXPECT_FALSE(mnemonic.isEmpty()) << code.toStdString() << ": " << shown(key).toStdString();
                EXPECT_FALSE(seen.contains(mnemonic)) << code.toStdString() << ": " << shown(key).toStdString();
                seen << mnemonic;
            }
        };
        // The bar and each menu are checked apart, so one letter may serve in two different menus.
        distinct(barKeys);
        for (const QStringList& items : itemKeys)
            distinct(items);
    }
}
