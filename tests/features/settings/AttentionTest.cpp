// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/Attention.h"
#include "features/settings/PingRing.h"

#include "support/Spin.h"
#include "ui/BreathingGlow.h"
#include "ui/GradientButton.h"
#include "ui/Motion.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// A button in a tight row (no room for the ring) inside a padded panel, next to a neighbour that
/// must still get its clicks.
struct AttentionScene {
    // The panel sits on the stack and owns the rest: adding the widgets to the layouts makes row a
    // child of the panel and the two buttons children of row. The raw pointers below are only for
    // looking them up.
    QWidget panel;
    QWidget* row;
    GradientButton* button;
    QPushButton* neighbour;

    // A width of -1 leaves the button at its natural size; 0 is a real width and gives a button
    // with nothing to draw around.
    explicit AttentionScene(int buttonWidth = -1)
    {
        auto* outer = new QVBoxLayout(&panel);
        outer->setContentsMargins(40, 40, 40, 40);
        row = new QWidget;
        auto* line = new QHBoxLayout(row);
        // The row ends exactly at its buttons and keeps only 4 between them, less than the 16 the
        // ring reaches on each side. The panel's margin of 40 is the nearest place with enough
        // room.
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        button = new GradientButton(QStringLiteral("켜는 방법 보기"), ButtonTone::primary, 36);
        if (buttonWidth >= 0)
            button->setFixedWidth(buttonWidth);
        neighbour = new QPushButton(QStringLiteral("x"));
        line->addWidget(button);
        line->addWidget(neighbour);
        outer->addWidget(row);
        panel.resize(400, 200);
    }
    void show()
    {
        panel.show();
        test::spinUntil([&] { return panel.isVisible(); });
        QCoreApplication::processEvents();
    }
};

class AttentionTest : public ::testing::Test {
protected:
    // Motion is a switch for the whole process, so each test gives it back here, which also
    // happens after an ASSERT has ended the test early.
    ~AttentionTest() override { Motion::setEnabled(true); }
};

TEST_F(AttentionTest, RingSitsBehindTheControlWhereItHasRoomAndTakesNoClicks)
{
    Motion::setEnabled(false);
    AttentionScene scene;
    Attention* attention = Attention::apply(scene.button, true);
    scene.show();
    PingRing* ring = attention->ring();
    ASSERT_TRUE(ring);
    // The row is too tight for the ring's reach, so the ring lives on the panel.
    EXPECT_EQ(ring->parentWidget(), &scene.panel);
    const QRect buttonRect(scene.button->mapTo(&scene.panel, QPoint(0, 0)), scene.button->size());
    EXPECT_EQ(ring->geometry(), buttonRect.adjusted(-16, -16, 16, 16));
    // The edge is in the ring's own coordinates. The ring starts 16 left of and above the button,
    // so the button's top left corner lies at (16, 16) within it.
    EXPECT_EQ(ring->edge(), QRectF(QPointF(16, 16), QSizeF(scene.button->size())));
    // Qt paints siblings in child order, so a lower index than the row's means the row and its
    // buttons are painted over the ring.
    EXPECT_LT(scene.panel.children().indexOf(ring), scene.panel.children().indexOf(scene.row)) << "drawn first";

    // Neither the ring nor the glow stands in the way of a click.
    const QPoint onRingOnly = buttonRect.topLeft() + QPoint(-8, buttonRect.height() / 2);
    // 8 left of the button is inside the ring's 16 but outside the row. childAt passes over a
    // widget that is transparent to the mouse, so it must not answer with the ring.
    EXPECT_NE(scene.panel.childAt(onRingOnly), ring);
    const QPoint onNeighbour = scene.neighbour->mapTo(&scene.panel, scene.neighbour->rect().center());
    EXPECT_EQ(scene.panel.childAt(onNeighbour), scene.neighbour);
    const QPoint onButton = buttonRect.center();
    EXPECT_EQ(scene.panel.childAt(onButton), scene.button);

    // It follows the control.
    scene.panel.resize(500, 240);
    QCoreApplication::processEvents();
    EXPECT_EQ(ring->geometry(),
              QRect(scene.button->mapTo(&scene.panel, QPoint(0, 0)), scene.button->size()).adjusted(-16, -16, 16, 16));
}

TEST_F(AttentionTest, PingsOnlyWithMotionAndWidth)
{
    struct Case {
        const char* what;
        bool motion;
        int width;
        bool pinging;
    };
    const Case cases[] = {
        {"moving", true, -1, true},
        {"reduce motion: a still outline", false, -1, false},
        {"zero width: a path but no ping", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Motion::setEnabled(c.motion);
        AttentionScene scene(c.width);
        Attention* attention = Attention::apply(scene.button, true);
        scene.show();
        // The ring has to exist in all three cases; only whether it pings differs.
        ASSERT_TRUE(attention->ring());
        EXPECT_EQ(attention->ring()->isPinging(), c.pinging);
        EXPECT_TRUE(attention->glow());
    }
}

TEST_F(AttentionTest, PingGrowsTwelvePointsThinsAndFades)
{
    const QRectF edge(16, 16, 120, 36);
    const PingRing::Frame start = PingRing::frameAt(edge, 0);
    EXPECT_EQ(start.rect, edge);
    EXPECT_DOUBLE_EQ(start.opacity, 1);
    EXPECT_DOUBLE_EQ(start.lineWidth, 3.5);
    const PingRing::Frame end = PingRing::frameAt(edge, 1);
    // From (16, 16, 120, 36) the ring grows to (4, 4, 144, 60). A steady growth would have moved
    // the top edge by exactly 6 at half time, which is why the last check wants more than 6.
    EXPECT_EQ(end.rect, edge.adjusted(-12, -12, 12, 12));
    EXPECT_DOUBLE_EQ(end.opacity, 0);
    EXPECT_DOUBLE_EQ(end.lineWidth, 1);
    // Ease-out: more than half the growth in the first half of the period.
    EXPECT_GT(edge.top() - PingRing::frameAt(edge, 0.5).rect.top(), 6);
}

TEST_F(AttentionTest, TurningOffDropsTheRingAtOnceAndFadesTheGlow)
{
    Motion::setEnabled(true);
    AttentionScene scene;
    Attention* attention = Attention::apply(scene.button, true);
    scene.show();
    // Waiting for the full glow first gives the fade a known start of 1, so the check for more
    // than 0.5 below holds just after turning off.
    ASSERT_TRUE(test::spinUntil([&] { return attention->glowOpacity() == 1; }));

    attention->setOn(false);
    // No events have run since setOn(false), so the ring must be gone by the time that call
    // returns.
    EXPECT_FALSE(attention->ring());
    EXPECT_TRUE(attention->glow()); // still fading
    EXPECT_GT(attention->glowOpacity(), 0.5);
    ASSERT_TRUE(test::spinUntil([&] { return !attention->glow(); }));

    // On again brings both back; the same highlight is reused.
    EXPECT_EQ(Attention::apply(scene.button, true), attention);
    EXPECT_TRUE(attention->ring());
    EXPECT_TRUE(attention->glow());
}

TEST_F(AttentionTest, RingGoesWithItsControl)
{
    Motion::setEnabled(false);
    AttentionScene scene;
    Attention* attention = Attention::apply(scene.button, true);
    scene.show();
    QPointer<PingRing> ring = attention->ring();
    ASSERT_TRUE(ring);
    // The ring is a child of the panel, not of the button, so deleting the button does not delete
    // it through Qt's ownership. The QPointer turns null only if the ring is really destroyed.
    delete scene.button;
    EXPECT_TRUE(ring.isNull());
}

} // namespace
