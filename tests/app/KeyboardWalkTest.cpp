// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleContent.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewGroupTile.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewProgress.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/FocusKeeper.h"
#include "ui/FocusRing.h"
#include "ui/GlassButton.h"
#include "ui/ListKeys.h"
#include "ui/PanePage.h"
#include "ui/SecondaryButton.h"
#include "ui/SegmentedPicker.h"
#include "ui/TileButton.h"
#include "ui/ToastView.h"
#include "ui/ToolbarSlot.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

class KeyboardWalkTest : public test::ShellTest {
protected:
    /// `more`: the home holds `fillMore`'s content too, there before the window first looks.
    explicit KeyboardWalkTest(bool more = false) : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        if (more)
            test::fillMore(home);
        AppModel::setCurrent(&model);
        delegate.setEndAction([] {});
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~KeyboardWalkTest() override { AppModel::setCurrent(nullptr); }

    static void press(int key)
    {
        const QPointer<QWidget> to = QApplication::focusWidget();
        ASSERT_TRUE(to);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &down);
        // The key may have taken its control away (Back closes the screen that holds it).
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        if (to)
            QApplication::sendEvent(to, &up);
        QCoreApplication::processEvents();
    }

    static QString nameOf(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name).trimmed() : QString();
    }

    /// The controls the Tab key should meet in the pane shown: every visible, enabled one that takes
    /// the focus by Tab.
    QSet<QWidget*> tabStopsOfPane() const
    {
        QSet<QWidget*> stops;
        for (QWidget* w : window.rootView()->detail()->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->visibleRegion().isEmpty())
                stops.insert(w);
        return stops;
    }

    /// Where `w` lies in the window, for the reading order.
    QRect placeOf(const QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

    /// What the user sees as focused: the control the ring goes round (a list's current row), once
    /// the turn that brings it into view has passed.
    static QWidget* shownFocus()
    {
        QCoreApplication::processEvents();
        return FocusRing::shared()->ringed();
    }

    /// Why `w` cannot be seen whole: cut by the edge of what scrolls around it, or under the bar that
    /// floats over the page's bottom. Empty when it shows whole.
    std::string hidden(const QWidget* w) const
    {
        const QRect place = placeOf(w);
        QRect shown = place;
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            shown &= placeOf(p);
        if (shown != place)
            return "cut by the edge of its page";
        for (const ActionBar* bar : window.findChildren<ActionBar*>()) {
            if (!bar->isVisible() || bar->isAncestorOf(w))
                continue;
            if (bar->capsuleRect().toAlignedRect().translated(bar->mapTo(&window, QPoint(0, 0))).intersects(place))
                return "under the bar";
        }
        return {};
    }

    /// Where the focus is, in words, when it is not somewhere sensible in the pane shown: on a
    /// control of the pane that the keys can use. Empty when it is.
    std::string focusNotInPane() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return "nothing has the focus";
        QWidget* pane = window.rootView()->detail()->paneView();
        if (!pane || !pane->isAncestorOf(focus))
            return std::string("the focus is outside the pane, on ") + focus->metaObject()->className();
        if (!focus->isVisible() || !focus->isEnabled() || !(focus->focusPolicy() & Qt::TabFocus))
            return std::string("the focus is on a control the keys cannot use: ") + focus->metaObject()->className();
        return {};
    }

    /// The pane's control read out as `name`, or null.
    QAbstractButton* buttonNamed(const QString& name) const
    {
        for (QAbstractButton* b : window.rootView()->detail()->findChildren<QAbstractButton*>())
            if (b->isVisible() && nameOf(b) == name)
                return b;
        return nullptr;
    }

    /// The keyboard in use, as after a Tab.
    void useKeyboard()
    {
        QWidget* settings = window.rootView()->sidebar()->settingsButton();
        settings->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        ASSERT_TRUE(FocusRing::shared()->keyboardInUse());
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

/// The window on a home with pages taller than the window.
class KeyboardWalkFullTest : public KeyboardWalkTest {
protected:
    KeyboardWalkFullTest() : KeyboardWalkTest(true) {}
};

} // namespace

// In every pane the Tab key goes from the sidebar through the settings button and the pane's
// controls in reading order (down the page, or on into the next column to the right) and back to the
// sidebar, meeting every control the pane shows; each control it reaches has a name, the ring goes
// round it (or round a list's current row), and it is scrolled into view whole, clear of the bar.
// The home has enough in it that pages run taller than the window.
TEST_F(KeyboardWalkFullTest, EveryPaneWalksInReadingOrderWithNamesAndARing)
{
    for (const Pane pane : Panes::all()) {
        SCOPED_TRACE(Panes::rawValue(pane).toStdString());
        model.setPane(pane);
        ASSERT_TRUE(test::settle(model));
        ASSERT_EQ(window.rootView()->shownPane(), pane);
        Sidebar* sidebar = window.rootView()->sidebar();
        sidebar->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), sidebar);
        EXPECT_FALSE(nameOf(sidebar).isEmpty());

        QList<QWidget*> walk;
        QList<QWidget*> seen;
        bool back = false;
        for (int i = 0; i < 200 && !back; ++i) {
            press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            if (focus == sidebar) {
                back = true;
                break;
            }
            ASSERT_FALSE(walk.contains(focus)) << "a control met twice before the walk came round";
            walk << focus;
            EXPECT_FALSE(nameOf(focus).isEmpty()) << focus->metaObject()->className();
            QWidget* ringed = shownFocus();
            EXPECT_TRUE(ringed) << "no ring round " << focus->metaObject()->className();
            seen << (ringed ? ringed : focus);
            if (ringed) {
                EXPECT_EQ(hidden(ringed), "")
                    << ringed->metaObject()->className() << " \"" << nameOf(ringed).toStdString() << "\"";
            }
        }
        EXPECT_TRUE(back) << "the walk comes back to the sidebar";
        ASSERT_FALSE(walk.isEmpty());
        EXPECT_EQ(walk.first(), sidebar->settingsButton()) << "Settings is the stop after the sidebar's list";
        // What the pane lends the toolbar, above it, comes before the pane's own controls.
        if (QWidget* lent = window.rootView()->detail()->toolbarSlot()->item(); lent && lent->isVisible()) {
            ASSERT_GT(walk.size(), 1);
            EXPECT_TRUE(lent == walk[1] || lent->isAncestorOf(walk[1]))
                << "after Settings: " << walk[1]->metaObject()->className() << " \"" << nameOf(walk[1]).toStdString()
                << "\"";
        }
        const QSet<QWidget*> met(walk.begin(), walk.end());
        for (QWidget* stop : tabStopsOfPane())
            EXPECT_TRUE(met.contains(stop))
                << "never reached: " << stop->metaObject()->className() << " \"" << nameOf(stop).toStdString() << "\"";
        // In the order the user sees the ring go: a list where its current row is.
        for (qsizetype i = 1; i < seen.size(); ++i) {
            const QRect before = placeOf(seen[i - 1]), now = placeOf(seen[i]);
            const bool down = now.top() >= before.top() - 4;
            const bool nextColumn = now.left() >= before.right() - 4;
            // A list without a current row has the ring round the whole of it, the control it holds
            // above its rows included.
            const bool around = now.contains(before);
            EXPECT_TRUE(down || nextColumn || around)
                << seen[i - 1]->metaObject()->className() << " \"" << nameOf(seen[i - 1]).toStdString() << "\" then "
                << seen[i]->metaObject()->className() << " \"" << nameOf(seen[i]).toStdString() << "\"";
        }
    }
}

// The sidebar is one stop: Down walks every entry in order, the ring round the current row, and goes
// on to Settings; Up comes back to the last row. The list keeps its name; its current row has the
// focus for a screen reader.
TEST_F(KeyboardWalkTest, SidebarArrowsReachEveryEntryAndSettings)
{
    Sidebar* sidebar = window.rootView()->sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    QList<Pane> visited{model.pane()};
    for (int i = 0; i < 20 && model.pane() != Pane::settings; ++i) {
        press(Qt::Key_Down);
        visited << model.pane();
        if (SidebarRow* row = sidebar->row(model.pane())) {
            EXPECT_TRUE(test::spinUntil([&] { return FocusRing::shared()->ringed() == row; }))
                << Panes::rawValue(model.pane()).toStdString();
            QAccessibleInterface* item = QAccessible::queryAccessibleInterface(row);
            EXPECT_TRUE(item->state().focused && item->state().selected);
            EXPECT_EQ(item->text(QAccessible::Name), Panes::title(model.pane()));
        }
    }
    QList<Pane> expected;
    for (const SidebarRow* row : sidebar->rows())
        expected << row->pane();
    expected << Pane::settings;
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(QApplication::focusWidget(), sidebar->settingsButton());
    EXPECT_EQ(nameOf(sidebar), L("사이드바"));

    press(Qt::Key_Up);
    EXPECT_EQ(model.pane(), sidebar->rows().last()->pane());
    EXPECT_EQ(QApplication::focusWidget(), sidebar);
}

// Enter and Space press the focused button: the settings button opens settings either way.
TEST_F(KeyboardWalkTest, EnterAndSpacePressTheFocusedButton)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        model.setPane(Pane::caches);
        QWidget* settings = window.rootView()->sidebar()->settingsButton();
        settings->setFocus(Qt::TabFocusReason);
        press(key);
        EXPECT_EQ(model.pane(), Pane::settings);
    }
}

// A click puts the ring away at once, not on a later turn of the loop: a sheet that the click opens
// keeps a picture of the window behind its dimming, and the ring must not be in it.
TEST_F(KeyboardWalkTest, AClickPutsTheRingAwayAtOnce)
{
    Sidebar* sidebar = window.rootView()->sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    const auto ringShown = [this] {
        const auto rings = window.findChildren<QWidget*>(QStringLiteral("focusRing"));
        return std::any_of(rings.begin(), rings.end(), [](const QWidget* r) { return r->isVisible(); });
    };
    ASSERT_TRUE(test::spinUntil(ringShown));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window.rootView()->detail(), &click);
    EXPECT_FALSE(ringShown());
}

// Home and End go to the first and the last entry: in the sidebar, and in the list of applications,
// which walks its rows with keys of its own.
TEST_F(KeyboardWalkFullTest, HomeAndEndGoToTheEnds)
{
    Sidebar* sidebar = window.rootView()->sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    model.setPane(Pane::caches);
    press(Qt::Key_End);
    EXPECT_EQ(model.pane(), sidebar->rows().last()->pane());
    press(Qt::Key_Home);
    EXPECT_EQ(model.pane(), sidebar->rows().first()->pane());
    EXPECT_EQ(QApplication::focusWidget(), sidebar);

    model.setPane(Pane::apps);
    ASSERT_TRUE(test::settle(model));
    QWidget* list = nullptr;
    for (QWidget* w : window.rootView()->detail()->findChildren<QWidget*>())
        if (w->isVisible() && nameOf(w) == L("설치된 앱"))
            list = w;
    ASSERT_TRUE(list) << "the applications' list";
    list->setFocus(Qt::TabFocusReason);
    ASSERT_GT(model.installed().apps().size(), 2);
    // The chosen row, as a screen reader finds it.
    const std::function<QString(QAccessibleInterface*)> chosenIn = [&](QAccessibleInterface* a) {
        if (a->role() == QAccessible::ListItem && a->state().selected)
            return a->text(QAccessible::Name);
        for (int i = 0; i < a->childCount(); ++i)
            if (const QString found = chosenIn(a->child(i)); !found.isEmpty())
                return found;
        return QString();
    };
    const auto selected = [&] { return chosenIn(QAccessible::queryAccessibleInterface(list)); };
    press(Qt::Key_End);
    const QString last = selected();
    // The ring goes round the chosen row, in its shape, not round the whole list and its sort tabs.
    QWidget* ringed = shownFocus();
    ASSERT_TRUE(ringed);
    EXPECT_EQ(nameOf(ringed), last);
    EXPECT_TRUE(list->isAncestorOf(ringed) && ringed != list);
    const auto tabs = list->findChildren<SegmentedPicker*>();
    ASSERT_EQ(tabs.size(), 1);
    for (const QWidget* ring : window.findChildren<QWidget*>(QStringLiteral("focusRing"))) {
        if (ring->isVisible()) {
            EXPECT_FALSE(placeOf(ring).intersects(placeOf(tabs.first()))) << "the ring crosses the sort tabs";
        }
    }
    press(Qt::Key_Home);
    const QString first = selected();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(last.isEmpty());
    EXPECT_NE(first, last);
    press(Qt::Key_Up);
    EXPECT_EQ(selected(), first) << "Home went to the first application";
    // Page Down and Page Up move by a page, as in every list.
    press(Qt::Key_PageDown);
    EXPECT_NE(selected(), first);
    press(Qt::Key_PageUp);
    EXPECT_EQ(selected(), first);
}

// The confirmation sheet opens with the focus on its confirm button, the default action: Return
// confirms from there; with the focus moved to "취소" Return cancels, and Escape cancels wherever
// the focus is. Nothing moves unless confirmed.
TEST_F(KeyboardWalkTest, TheSheetOpensOnConfirmAndReturnDoesWhatTheFocusSays)
{
    const struct {
        const char* name;
        QList<int> keys;
        bool moves;
    } cases[] = {
        {"Return", {Qt::Key_Return}, true},
        {"Shift+Tab to cancel, Return", {Qt::Key_Backtab, Qt::Key_Return}, false},
        {"Escape", {Qt::Key_Escape}, false},
    };
    model.setPane(Pane::caches);
    ASSERT_TRUE(test::settle(model));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(model.caches().items().isEmpty());
        const QString cache = model.caches().items().first().url;
        ASSERT_TRUE(QFileInfo::exists(cache));
        CleanRequest request;
        request.title = QStringLiteral("Move the caches?");
        request.confirmLabel = QStringLiteral("Move");
        CleanTarget target;
        target.url = cache;
        target.size = 1;
        request.targets = {target};
        model.setRequest(request);
        QDialog* sheet = nullptr;
        ASSERT_TRUE(test::spinUntil([&] {
            sheet = window.findChild<QDialog*>();
            return sheet && sheet->isVisible() && sheet->isAncestorOf(QApplication::focusWidget());
        }));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("confirm"));
        for (const int key : c.keys)
            press(key);
        ASSERT_TRUE(test::spinUntil([&] { return !model.request() && model.cleaningCount() == 0; }));
        ASSERT_TRUE(test::spinUntil([&] { return !window.findChild<QDialog*>(); }));
        EXPECT_EQ(QFileInfo::exists(cache), !c.moves);
        if (c.moves) {
            ASSERT_TRUE(test::settle(model));
        }
    }
}

// After whatever takes the focused control away, the focus lands on a control of the pane the keys
// can use, never on nothing (the next Tab would start again at the sidebar): a clean-up that leaves
// the clean button with nothing to clean, Undo in the notice, the larger text rebuilding the window,
// and a review started, finished and started again.
TEST_F(KeyboardWalkTest, FocusLandsInThePaneAfterItsControlGoes)
{
    useKeyboard();

    // A clean-up from the caches pane, confirmed with Return.
    model.setPane(Pane::caches);
    ASSERT_TRUE(test::settle(model));
    auto* page = qobject_cast<PanePage*>(window.rootView()->detail()->paneView());
    ASSERT_TRUE(page);
    QAbstractButton* clean = page->cleanButton();
    ASSERT_TRUE(clean && clean->isEnabled()) << "the bar's clean button, with the safe caches chosen";
    clean->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QDialog* sheet = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        sheet = window.findChild<QDialog*>();
        return sheet && sheet->isAncestorOf(QApplication::focusWidget());
    }));
    sheet->findChild<QAbstractButton*>(QStringLiteral("confirm"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return !window.findChild<QDialog*>() && model.cleaningCount() == 0; }, 30000));
    ASSERT_TRUE(test::settle(model));
    EXPECT_EQ(focusNotInPane(), "") << "after the clean-up";

    // Undo in the notice the clean-up left.
    ASSERT_TRUE(test::spinUntil([&] { return model.toast() && model.toast()->undoEntry; }));
    QWidget* capsule = window.rootView()->detail()->toastView()->capsule();
    ASSERT_TRUE(capsule);
    QPointer<QAbstractButton> undo = capsule->findChild<QAbstractButton*>();
    ASSERT_TRUE(undo);
    undo->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return !undo || !undo->isVisible(); }));
    ASSERT_TRUE(test::settle(model));
    EXPECT_EQ(focusNotInPane(), "") << "after Undo";
    EXPECT_TRUE(QApplication::focusWidget() && ListKeys::of(QApplication::focusWidget()))
        << "the pane's list, not " << QApplication::focusWidget()->metaObject()->className();

    // The larger text, switched on from the keyboard: the window is built anew round the switch.
    model.setPane(Pane::settings);
    ASSERT_TRUE(test::settle(model));
    QAbstractButton* larger = buttonNamed(L("글자 크게"));
    ASSERT_TRUE(larger);
    larger->setFocus(Qt::TabFocusReason);
    const QPointer<RootView> before = window.rootView();
    press(Qt::Key_Space);
    ASSERT_TRUE(test::spinUntil([&] { return window.rootView() != before.data(); }));
    test::applyLayouts();
    EXPECT_EQ(focusNotInPane(), "") << "after the larger text";
    EXPECT_EQ(nameOf(QApplication::focusWidget()), L("글자 크게")) << "the same switch in the new window";
    larger = buttonNamed(L("글자 크게"));
    larger->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(test::spinUntil([&] { return !TextSize::large(); }));

    // A review, started and started again from the keyboard.
    model.setPane(Pane::review);
    ASSERT_TRUE(test::settle(model));
    QAbstractButton* start = buttonNamed(L("검토 시작"));
    ASSERT_TRUE(start);
    start->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(focusNotInPane(), "") << "after Start Review";
    ASSERT_TRUE(test::settle(model));
    EXPECT_EQ(focusNotInPane(), "") << "after the review";
    auto* review = qobject_cast<ReviewView*>(window.rootView()->detail()->paneView());
    ASSERT_TRUE(review);
    review->againButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(focusNotInPane(), "") << "after Review Again";
    ASSERT_TRUE(test::settle(model));
    EXPECT_EQ(focusNotInPane(), "") << "after the second review";
}

// Navigation never puts the focus on a button that starts a clean-up, not even for a moment, nor on a
// control nobody sees. A review started from the keyboard has the focus on its Stop button while it
// runs and on the first result card when it finishes; Return on a card opens the group with the focus
// on its list's first row; Back returns to the card; Review Again lands on the first card again;
// Ctrl+, lands on the Settings entry.
TEST_F(KeyboardWalkTest, NavigationLandsWhereTheUserLooksNeverOnACleanUp)
{
    useKeyboard();
    QStringList wrong;
    QObject watch;
    QObject::connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget* now) {
        if (!now || now->window() != &window)
            return;
        if (FocusKeeper::keptAway(now))
            wrong << QStringLiteral("on a clean-up: ") + nameOf(now);
        else if (now->isVisible() && now->size().isEmpty())
            wrong << QStringLiteral("on a control of no size: ") + QString::fromLatin1(now->metaObject()->className());
    });
    const auto review = [&] { return qobject_cast<ReviewView*>(window.rootView()->detail()->paneView()); };
    // The window's focus: a window of the offscreen platform may lose its activation meanwhile.
    const auto focused = [&] {
        QApplication::setActiveWindow(&window);
        return window.focusWidget();
    };
    const auto firstTile = [&]() -> QWidget* {
        const ReviewGroupTile* tile = review()->tile(model.review().groups().first().id);
        return tile ? tile->tile() : nullptr;
    };

    model.setPane(Pane::review);
    ASSERT_TRUE(test::settle(model));
    QAbstractButton* start = buttonNamed(L("검토 시작"));
    ASSERT_TRUE(start);
    start->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), review()->progress()->stopButton()) << "while the review runs";
    ASSERT_TRUE(test::settle(model));
    ASSERT_FALSE(model.review().groups().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return !review()->tilesPending(); }));
    EXPECT_EQ(focused(), firstTile()) << "the review finished";

    // Return on a card opens its group, the focus on the first row of its list.
    const ReviewGroup group = model.review().groups().first();
    press(Qt::Key_Return);
    ASSERT_TRUE(test::settle(model));
    ASSERT_EQ(review()->screen(), ReviewView::Screen::detail);
    ReviewDetail* detail = review()->detail();
    ASSERT_TRUE(detail);
    test::applyLayouts();
    EXPECT_EQ(focused(), detail->list());
    ASSERT_FALSE(group.items.isEmpty());
    QWidget* firstRow = detail->row(group.items.first().id);
    EXPECT_EQ(ListKeys::of(detail->list())->current(), firstRow);
    EXPECT_EQ(shownFocus(), firstRow);

    // Back to the results: the card of the group.
    detail->backButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(test::settle(model));
    ASSERT_EQ(review()->screen(), ReviewView::Screen::results);
    EXPECT_EQ(focused(), firstTile());

    // Review Again: the bounce through the progress screen ends on the first card.
    review()->againButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), review()->progress()->stopButton());
    ASSERT_TRUE(test::settle(model));
    ASSERT_TRUE(test::spinUntil([&] { return !review()->tilesPending(); }));
    EXPECT_EQ(focused(), firstTile()) << "the review finished again";

    // Ctrl+, from inside a pane.
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(test::settle(model));
    EXPECT_EQ(model.pane(), Pane::settings);
    EXPECT_EQ(focused(), window.rootView()->sidebar()->settingsButton());

    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}
