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
#include "features/AppModel.h"
#include "ui/FocusRing.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

class KeyboardWalkTest : public test::ShellTest {
protected:
    KeyboardWalkTest() : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        AppModel::setCurrent(&model);
        delegate.setEndAction([] {});
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~KeyboardWalkTest() override { AppModel::setCurrent(nullptr); }

    static void press(int key)
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_TRUE(to);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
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

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

} // namespace

// In every pane the Tab key goes from the sidebar through the settings button and the pane's
// controls in reading order (down the page, or on into the next column to the right) and back to the
// sidebar, meeting every control the pane shows; each control it reaches has a name and the ring goes
// round it.
TEST_F(KeyboardWalkTest, EveryPaneWalksInReadingOrderWithNamesAndARing)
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
            EXPECT_TRUE(FocusRing::shared()->ringed()) << "no ring round " << focus->metaObject()->className();
        }
        EXPECT_TRUE(back) << "the walk comes back to the sidebar";
        ASSERT_FALSE(walk.isEmpty());
        EXPECT_EQ(walk.first(), sidebar->settingsButton()) << "Settings is the stop after the sidebar's list";
        const QSet<QWidget*> met(walk.begin(), walk.end());
        for (QWidget* stop : tabStopsOfPane())
            EXPECT_TRUE(met.contains(stop))
                << "never reached: " << stop->metaObject()->className() << " \"" << nameOf(stop).toStdString() << "\"";
        for (qsizetype i = 1; i < walk.size(); ++i) {
            const QRect before = placeOf(walk[i - 1]), now = placeOf(walk[i]);
            const bool down = now.top() >= before.top() - 4;
            const bool nextColumn = now.left() >= before.right() - 4;
            // A list is met after the control it holds above its rows (its sort picker).
            const bool around = now.contains(before);
            EXPECT_TRUE(down || nextColumn || around)
                << walk[i - 1]->metaObject()->className() << " \"" << nameOf(walk[i - 1]).toStdString() << "\" then "
                << walk[i]->metaObject()->className() << " \"" << nameOf(walk[i]).toStdString() << "\"";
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
