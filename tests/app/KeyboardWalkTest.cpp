#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "ui/FocusRing.h"

#include "support/Settled.h"
#include "support/Spin.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

class KeyboardWalkTest : public test::ShellTest {
protected:
    KeyboardWalkTest() : window(model, delegate, &loc, false)
    {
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

    /// Where `w` lies in the window, for the reading order.
    QRect placeOf(const QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

} // namespace

// In every pane the Tab key goes from the sidebar through the pane's controls in reading order
// (down the page, or on into the next column to the right) and back to the sidebar; each control
// it reaches has a name and the ring goes round it.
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
        for (qsizetype i = 1; i < walk.size(); ++i) {
            const QRect before = placeOf(walk[i - 1]), now = placeOf(walk[i]);
            const bool down = now.top() >= before.top() - 4;
            const bool nextColumn = now.left() >= before.right() - 4;
            EXPECT_TRUE(down || nextColumn)
                << walk[i - 1]->metaObject()->className() << " \"" << nameOf(walk[i - 1]).toStdString() << "\" then "
                << walk[i]->metaObject()->className() << " \"" << nameOf(walk[i]).toStdString() << "\"";
        }
    }
}

// The sidebar is one stop: the arrows move between its rows, and the ring goes round the current one.
TEST_F(KeyboardWalkTest, SidebarArrowsMoveThePaneWithTheRing)
{
    Sidebar* sidebar = window.rootView()->sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    EXPECT_EQ(model.pane(), Pane::review);
    QWidget* row = window.rootView()->sidebar()->row(Pane::review);
    EXPECT_TRUE(test::spinUntil([&] { return FocusRing::shared()->ringed() == row; }));
    EXPECT_EQ(nameOf(window.rootView()->sidebar()), Panes::title(Pane::review));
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
