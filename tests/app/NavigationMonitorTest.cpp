// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NavigationMonitor.h"
#include "features/AppModel.h"

#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tidora;

namespace {

/// Counts the navigation inputs that reach it, i.e. that the monitor let through.
template <typename Base> class Probe : public Base {
public:
    using Base::Base;
    // Runs on over the probe's whole life, so callers compare the values before and after a send.
    int received = 0;

protected:
    // An event swallowed by an event filter never gets here, which is what makes the count tell
    // whether the monitor let it through. Counted events still go on to the base class, so a field
    // keeps behaving like a field.
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NativeGesture:
            ++received;
            break;
        default:
            break;
        }
        return Base::event(e);
    }
};

using Input = std::function<std::unique_ptr<QEvent>()>;

// Returns a recipe, not an event: events carry an accepted state that a delivery can change, so
// each send makes a new one.
Input key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return [=] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, k, mods); };
}

Input ctrl(Qt::Key k)
{
    return key(k, Qt::ControlModifier);
}

// The type can be changed because Qt reports the second press of a double click as a double-click
// event in place of a press.
Input mouse(Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress)
{
    return [=] {
        return std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), button, button,
                                             Qt::NoModifier);
    };
}

// The angle travels as the gesture's value, in degrees: 0 is to the right, 90 vertical and 180 to
// the left. The 3 is the number of fingers.
Input swipe(qreal angle)
{
    return [=] {
        return std::make_unique<QNativeGestureEvent>(Qt::SwipeNativeGesture, QPointingDevice::primaryPointingDevice(),
                                                     3, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), angle, QPointF());
    };
}

/// A model whose trail is overview → caches → apps, with the cursor at `cursor`.
void arrange(AppModel& model, qint64 cursor, bool reviewGroup = false)
{
    model.setPane(Pane::caches);
    model.setPane(Pane::apps);
    // Adds places 3 (the review pane) and 4 (the group opened in it), so Escape from 4 has a place
    // to return to at 3.
    if (reviewGroup) {
        model.setPane(Pane::review);
        model.setReviewGroup(QStringLiteral("caches"));
    }
    // Comes last, because each new place moves the cursor to the end of the trail.
    model.go(cursor);
}

// One row of the table: the input, the cursor before it, whether it is kept from the widget and
// the cursor after it. The review flag stands last with a default so that ordinary rows can leave
// it out.
struct NavigationCase {
    const char* what;
    Input input;
    qint64 startCursor;
    bool consumed;
    qint64 endCursor;
    bool reviewGroup = false;
};

// Offers a plain widget and a text field as targets, since keys are treated differently in the
// two. No monitor is installed here: each test makes its own and so decides how long it lives.
class NavigationMonitorTest : public ::testing::Test {
protected:
    NavigationMonitorTest()
    {
        auto* column = new QVBoxLayout(&window);
        probe = new Probe<QWidget>(&window);
        field = new Probe<QLineEdit>(&window);
        column->addWidget(probe);
        column->addWidget(field);
        window.resize(300, 200);
        window.show();
    }

    /// Sends `input` to `target`; whether the monitor kept it from arriving.
    template <typename Target> bool consumedAt(Target* target, const Input& input)
    {
        const int before = target->received;
        auto event = input();
        // Delivery is synchronous, so the count is final when this returns and no event loop has
        // to run.
        QApplication::sendEvent(target, event.get());
        return target->received == before;
    }

    // Built before the model and destroyed after it, so the model lives wholly within the test
    // home.
    test::TestHome home;
    AppModel model;
    QWidget window;
    Probe<QWidget>* probe;
    Probe<QLineEdit>* field;
};

} // namespace

TEST_F(NavigationMonitorTest, InputsStepThroughTheTrailAndAreConsumedOnlyWhenTheyStep)
{
    // The trail has three places, 0 to 2, unless a row opens the review group. Each kind of step
    // is also tried at the end where it has nowhere to go: there the cursor stays and the input
    // must reach the widget.
    const std::vector<NavigationCase> cases = {
        {"Ctrl+[ goes back", ctrl(Qt::Key_BracketLeft), 2, true, 1},
        {"Ctrl+Left goes back", ctrl(Qt::Key_Left), 2, true, 1},
        {"Ctrl+Shift+[ arrives as a brace and goes back",
         key(Qt::Key_BraceLeft, Qt::ControlModifier | Qt::ShiftModifier), 2, true, 1},
        {"Ctrl+Alt+Left still goes back", key(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier), 2, true, 1},
        {"Ctrl+] goes forward", ctrl(Qt::Key_BracketRight), 1, true, 2},
        {"Ctrl+Right goes forward", ctrl(Qt::Key_Right), 0, true, 1},
        {"Ctrl+[ at the start passes on", ctrl(Qt::Key_BracketLeft), 0, false, 0},
        {"Ctrl+] at the end passes on", ctrl(Qt::Key_BracketRight), 2, false, 2},
        {"Ctrl+Right at the end passes on", ctrl(Qt::Key_Right), 2, false, 2},
        {"[ without Ctrl passes on", key(Qt::Key_BracketLeft), 2, false, 2},
        // The desktop's own Back and Forward (QKeySequence::Back and Forward) beside them.
        {"Alt+Left goes back", key(Qt::Key_Left, Qt::AltModifier), 2, true, 1},
        {"Alt+Right goes forward", key(Qt::Key_Right, Qt::AltModifier), 1, true, 2},
        {"the keyboard's Back key goes back", key(Qt::Key_Back), 2, true, 1},
        {"the keyboard's Forward key goes forward", key(Qt::Key_Forward), 0, true, 1},
        {"Alt+Left at the start passes on", key(Qt::Key_Left, Qt::AltModifier), 0, false, 0},
        {"Alt+Right at the end passes on", key(Qt::Key_Right, Qt::AltModifier), 2, false, 2},
        {"Left alone passes on", key(Qt::Key_Left), 2, false, 2},
        {"Ctrl with another key passes on", ctrl(Qt::Key_A), 2, false, 2},
        {"Escape without an open review group passes on", key(Qt::Key_Escape), 2, false, 2},
        {"Escape closes the open review group", key(Qt::Key_Escape), 4, true, 3, true},
        {"mouse back button", mouse(Qt::BackButton), 2, true, 1},
        {"mouse back button, second click of a double click", mouse(Qt::BackButton, QEvent::MouseButtonDblClick), 2,
         true, 1},
        {"mouse forward button", mouse(Qt::ForwardButton), 1, true, 2},
        {"mouse back button at the start passes on", mouse(Qt::BackButton), 0, false, 0},
        {"mouse forward button at the end passes on", mouse(Qt::ForwardButton), 2, false, 2},
        {"left button passes on", mouse(Qt::LeftButton), 2, false, 2},
        {"swipe to the left goes back", swipe(180), 2, true, 1},
        {"swipe to the right goes forward", swipe(0), 1, true, 2},
        {"vertical swipe passes on", swipe(90), 2, false, 2},
        {"swipe to the left at the start passes on", swipe(180), 0, false, 0},
    };

    for (const NavigationCase& c : cases) {
        // A new model and monitor for each row, so no row starts from the trail another left
        // behind. The monitor is declared second and is gone before the model it refers to.
        AppModel fresh;
        NavigationMonitor monitor(fresh);
        arrange(fresh, c.startCursor, c.reviewGroup);
        const qsizetype trailSize = fresh.trail().size();
        // Makes sure that the row's start was reached; otherwise an unchanged cursor could pass
        // for a right answer.
        ASSERT_EQ(fresh.cursor(), c.startCursor) << c.what;
        EXPECT_EQ(consumedAt(probe, c.input), c.consumed) << c.what;
        EXPECT_EQ(fresh.cursor(), c.endCursor) << c.what;
        EXPECT_EQ(fresh.trail().size(), trailSize) << c.what << ": a step records no new place";
    }
}

TEST_F(NavigationMonitorTest, KeysAreLeftToTextFieldsButMouseButtonsStillNavigate)
{
    NavigationMonitor monitor(model);
    arrange(model, 2);
    field->setText(QStringLiteral("some text"));
    field->setFocus();
    // Asks for the focus within this window, which holds even if the window is not the active one.
    ASSERT_EQ(window.focusWidget(), field);

    EXPECT_FALSE(consumedAt(field, ctrl(Qt::Key_Left))) << "moves the insertion point instead";
    EXPECT_FALSE(consumedAt(field, ctrl(Qt::Key_BracketLeft)));
    EXPECT_FALSE(consumedAt(field, key(Qt::Key_Left, Qt::AltModifier)));
    // Three keys were sent and none moved the cursor; the mouse button that follows takes it from
    // 2 to 1, over the same field.
    EXPECT_EQ(model.cursor(), 2);
    EXPECT_TRUE(consumedAt(field, mouse(Qt::BackButton)));
    EXPECT_EQ(model.cursor(), 1);

    probe->setFocus();
    EXPECT_TRUE(consumedAt(probe, ctrl(Qt::Key_BracketLeft))) << "with the focus elsewhere keys navigate again";
    EXPECT_EQ(model.cursor(), 0);
}

TEST_F(NavigationMonitorTest, KeysDoNothingWhileASheetIsOpen)
{
    NavigationMonitor monitor(model);
    arrange(model, 2);
    auto* sheet = new QDialog(&window);
    auto* inSheet = new Probe<QWidget>(sheet);
    // Has to be set before the sheet is shown. It makes the dialog the active modal widget, which
    // the next assertion confirms as the ground for the rest of the test.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    ASSERT_TRUE(QApplication::activeModalWidget());

    EXPECT_FALSE(consumedAt(inSheet, ctrl(Qt::Key_BracketLeft))) << "keys inside the sheet";
    EXPECT_FALSE(consumedAt(probe, ctrl(Qt::Key_Left))) << "keys for the window behind it";
    EXPECT_FALSE(consumedAt(probe, key(Qt::Key_Left, Qt::AltModifier))) << "the desktop's Back key too";
    // An open group gives Escape something to close, so that its passing through is due to the
    // sheet. The cursor is read after this, as opening a group can add a place to the trail.
    model.setReviewGroup(QStringLiteral("caches"));
    const qint64 cursor = model.cursor();
    EXPECT_FALSE(consumedAt(inSheet, key(Qt::Key_Escape))) << "Escape belongs to the sheet";
    EXPECT_EQ(model.cursor(), cursor);
    EXPECT_TRUE(consumedAt(inSheet, mouse(Qt::BackButton))) << "mouse buttons are not held back";
    EXPECT_EQ(model.cursor(), cursor - 1);

    // Deletes the probe inside as well and ends the modal state, after which the same kind of key
    // steps again.
    delete sheet;
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(consumedAt(probe, ctrl(Qt::Key_BracketLeft)));
}

TEST_F(NavigationMonitorTest, RemovedMonitorNoLongerSteps)
{
    // The trail is laid before any monitor exists, so it outlives the one made in the block below.
    arrange(model, 2);
    {
        NavigationMonitor monitor(model);
        EXPECT_EQ(NavigationMonitor::installedCount(), 1);
    }
    // Leaving the block destroyed the monitor, and the count must drop with it. The cursor stands
    // at 2 with room to go back, so a key that arrives and moves nothing shows that no filter is
    // left behind.
    EXPECT_EQ(NavigationMonitor::installedCount(), 0);
    EXPECT_FALSE(consumedAt(probe, ctrl(Qt::Key_BracketLeft)));
    EXPECT_EQ(model.cursor(), 2);
}
