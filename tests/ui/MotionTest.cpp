// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/RiseIn.h"
#include "ui/Shadow.h"
#include "ui/Spring.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

using namespace tidora;

// Checks motion from the spring's formula up to the pixels on screen. Spring and RiseIn::delayMs
// are tested as plain functions of time and index. The animated cases either pause the inner
// QVariantAnimation and set its time by hand, or spin the event loop until the end state is
// reached. The last two tests drive LayerEffect directly and compare images and paint counts, so
// that the work it saves cannot change what is seen.
TEST(Spring, StartsAtRestAndSettlesOnTheTarget)
{
    // Besides the presets, the list has one spring at critical damping (1.0) and one above it
    // (1.4).
    for (const Spring& s :
         {Motion::press(), Motion::check(), Motion::row(), Motion::reveal(), Spring{0.6, 1.0}, Spring{0.5, 1.4}}) {
        EXPECT_DOUBLE_EQ(s.value(0), 0);
        // The spring counts as settled while still about a thousandth away, hence a wider
        // tolerance than at time 5.
        EXPECT_NEAR(s.value(s.settlingTime()), 1, 0.0011);
        EXPECT_NEAR(s.value(5), 1, 1e-6);
        EXPECT_GT(s.settlingTime(), 0);
        EXPECT_LT(s.settlingTime(), 3);
    }
}

TEST(Spring, OvershootOnlyBelowCriticalDamping)
{
    auto peak = [](const Spring& s) {
        double top = 0;
        for (double t = 0; t < 3; t += 0.001)
            top = std::max(top, s.value(t));
        return top;
    };
    // The 1e-12 forgives rounding only; at or above critical damping the value must not pass its
    // target.
    EXPECT_LE(peak(Spring{0.6, 1.0}), 1.0 + 1e-12);
    EXPECT_LE(peak(Spring{0.5, 1.5}), 1.0 + 1e-12);
    EXPECT_GT(peak(Motion::check()), 1.05); // 0.55: a visible bounce
    EXPECT_GT(peak(Motion::check()), peak(Motion::row()));
}

TEST(Spring, ResponseIsThePeriodOfTheUndampedSpring)
{
    // Undamped, the spring is back at its start after one response.
    EXPECT_NEAR((Spring{0.4, 0.0}).value(0.4), 0, 1e-9);
    // Undamped, the value follows 1 - cos(2πt / response). Half a response in, at 0.2, that is 1 -
    // cos π = 2, as far beyond the target as the start was short of it.
    EXPECT_NEAR((Spring{0.4, 0.0}).value(0.2), 2, 1e-9);
}

TEST(RiseIn, LaterIndexesWaitLongerUpToAFixedLimit)
{
    struct Case {
        int index;
        int delay;
    };
    // Each index adds 40 ms up to a ceiling of 400: index 3 gives 120, while 25 would give 1000
    // and is held at 400. A negative index does not wait.
    for (const Case& c : QList<Case>{{0, 0}, {1, 40}, {3, 120}, {10, 400}, {25, 400}, {-2, 0}})
        EXPECT_EQ(RiseIn::delayMs(c.index), c.delay) << c.index;
}

// Leaves motion as the base fixture has it, so a test that wants to see movement must switch it on
// before starting an animation.
class Motion_ : public tidora::test::UiTest {};

TEST_F(Motion_, SwitchedOffEverythingJumpsToItsEnd)
{
    AnimatedValue v(0, nullptr);
    int changes = 0;
    QObject::connect(&v, &AnimatedValue::changed, &v, [&] { ++changes; });
    // The delay of 500 is skipped too: the value arrives before animateTo() returns, with a single
    // changed signal.
    v.animateTo(1, Motion::reveal(), 500);
    EXPECT_EQ(v.value(), 1);
    EXPECT_FALSE(v.isRunning());
    EXPECT_EQ(changes, 1);
}

// Stepped on the animation's own clock, so a slow machine cannot blur the delay.
TEST_F(Motion_, SwitchedOnAValueMovesAfterItsDelayAndEndsOnTarget)
{
    Motion::setEnabled(true);
    AnimatedValue v(0, nullptr);
    v.animateTo(1, Spring{0.1, 1.0}, 120);
    EXPECT_TRUE(v.isRunning());
    auto* animation = v.findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    // While paused, the animation moves only through setCurrentTime(). Its timeline includes the
    // delay: 110 still lies within the 120 of waiting, and 150 is 30 into the spring.
    animation->pause();
    animation->setCurrentTime(110);
    EXPECT_EQ(v.value(), 0) << "still waiting out its delay";
    animation->setCurrentTime(150);
    EXPECT_GT(v.value(), 0);
    animation->resume();
    ASSERT_TRUE(tidora::test::spinUntil([&] { return !v.isRunning(); }));
    EXPECT_EQ(v.value(), 1);
}

TEST_F(Motion_, EntranceFadesAndRisesOnceWithoutMovingTheLayout)
{
    Motion::setEnabled(true);
    QWidget parent;
    auto* view = new QWidget(&parent);
    view->setGeometry(10, 20, 100, 40);
    // Must come before the parent is shown, since the first show sets off the entrance.
    // hasPlayed() is true as soon as it has begun, while the layer is still faint and low.
    RiseIn* rise = riseIn(view, 0);
    parent.show();
    ASSERT_TRUE(rise->hasPlayed());
    auto* layer = qobject_cast<LayerEffect*>(view->graphicsEffect());
    ASSERT_NE(layer, nullptr);
    EXPECT_LT(layer->entranceOpacity(), 0.5);
    EXPECT_GT(layer->entranceOffset(), 5);
    EXPECT_TRUE(layer->isEnabled());
    ASSERT_TRUE(tidora::test::spinUntil([&] { return layer->entranceOpacity() == 1 && layer->entranceOffset() == 0; }));
    // Only the drawing moved: the view's geometry is what it was.
    EXPECT_EQ(view->geometry(), QRect(10, 20, 100, 40));
    // At rest the layer steps aside, so a child that repaints does not render the whole view again.
    EXPECT_FALSE(layer->isEnabled());
    view->hide();
    view->show();
    EXPECT_EQ(layer->entranceOpacity(), 1) << "a view that stays does not rise again";
    // Asking again for the same view returns the RiseIn it already has, even with another index.
    EXPECT_EQ(riseIn(view, 3), rise);
}

TEST_F(Motion_, EntranceOfALaterIndexWaits)
{
    Motion::setEnabled(true);
    QWidget parent;
    auto* view = new QWidget(&parent);
    riseIn(view, 10);
    parent.show();
    auto* layer = qobject_cast<LayerEffect*>(view->graphicsEffect());
    ASSERT_NE(layer, nullptr);
    auto* animation = view->findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    animation->pause();
    // Index 10 waits 400 ms, so this stands at 390, just before the fade begins; the next stop,
    // 450, is 50 ms into it.
    animation->setCurrentTime(RiseIn::delayMs(10) - 10);
    EXPECT_EQ(layer->entranceOpacity(), 0) << "the tenth waits 0.4 s";
    animation->setCurrentTime(RiseIn::delayMs(10) + 50);
    EXPECT_GT(layer->entranceOpacity(), 0);
}

TEST_F(Motion_, WithMotionOffTheViewIsThereAtOnce)
{
    QWidget parent;
    auto* view = new QWidget(&parent);
    riseIn(view, 5);
    parent.show();
    auto* layer = qobject_cast<LayerEffect*>(view->graphicsEffect());
    // Both outcomes are accepted: no layer at all, or one that is already fully opaque.
    EXPECT_TRUE(layer == nullptr || layer->entranceOpacity() == 1);
}

namespace {
/// A tall view whose every row has its own colour; remembers what its paints were asked to cover.
class Striped : public QWidget {
public:
    using QWidget::QWidget;
    // The bounding rectangle of all paints so far; it only grows until a test resets it.
    QRect painted;

protected:
    // Fills just the rows asked for. The hue moves 7 degrees per row, so a picture shifted by one
    // row differs in colour: row 60 has hue 420 % 360 = 60 and brightness 180.
    void paintEvent(QPaintEvent* event) override
    {
        painted |= event->rect();
        QPainter p(this);
        for (int y = event->rect().top(); y <= event->rect().bottom(); ++y)
            p.fillRect(QRect(0, y, width(), 1), QColor::fromHsv((y * 7) % 360, 200, 120 + y % 100));
    }
};
} // namespace

TEST_F(Motion_, LayerDrawsOnlyTheExposedStripOfATallViewAndDrawsItAsAWholePaintWould)
{
    struct Case {
        qreal opacity;
        QPointF offset;
        qreal scale;
    };
    // A fade alone, a fade with a shift, and a shift with growth at full opacity; each must be
    // enough to keep the layer enabled.
    for (const Case& c : QList<Case>{{0.6, {0, 0}, 1}, {0.8, {3, 7}, 1}, {1, {0, -5}, 1.03}}) {
        QWidget parent;
        parent.resize(200, 400);
        auto* view = new Striped(&parent);
        // Much taller than what shows of it, as a card holding a long list is.
        view->setGeometry(20, 10, 160, 1200);
        LayerEffect* layer = LayerEffect::of(view);
        layer->setOpacity(c.opacity);
        layer->setOffset(c.offset);
        layer->setScale(c.scale);
        ASSERT_TRUE(layer->isEnabled());

        QImage whole(parent.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::white);
        parent.render(&whole);

        // The whole render above has already painted the view, so its record is cleared before the
        // strip is measured.
        view->painted = QRect();
        const QRect strip(0, 150, 200, 60);
        QImage part(parent.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::white);
        // Passing the strip's corner as target offset puts its pixels at the same coordinates as
        // in the whole picture, so the two compare point by point.
        parent.render(&part, strip.topLeft(), QRegion(strip));
        // The strip is 60 rows high; the limit leaves room for the shift and scale yet stays far
        // below the view's 1200.
        EXPECT_LT(view->painted.height(), 120) << "opacity " << c.opacity << ": the view was drawn whole";

        int worst = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = part.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << "opacity " << c.opacity << " offset " << c.offset.y() << " scale " << c.scale;
    }
}

// A layer that only fades, rises or moves copies the picture it has of its view, and so does a
// layer inside it; whatever the view or a child repaints is drawn afresh, and shows.
TEST_F(Motion_, LayerKeepsItsPictureUntilSomethingInTheViewRepaints)
{
    QWidget window;
    window.resize(260, 160);
    auto* outer = new QWidget(&window);
    outer->setGeometry(10, 10, 240, 140);
    auto* inner = new QWidget(outer);
    inner->setGeometry(20, 20, 160, 60);
    auto* label = new QLabel(QStringLiteral("one"), inner);
    label->setGeometry(10, 10, 120, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LayerEffect* outerLayer = LayerEffect::of(outer);
    outerLayer->setOpacity(0.9);
    LayerEffect* innerLayer = LayerEffect::of(inner);
    innerLayer->setShadows({{QRectF(inner->rect()), 8, Shadow{QColor(0, 0, 0, 80), 6, QPointF(0, 2)}}});

    struct Step {
        const char* what;
        std::function<void()> change;
        int outerRenders;
        int innerRenders;
    };
    QImage before, after;
    // The outer picture contains the inner layer's drawing, so when the inner one rises, the outer
    // is rendered again while the inner reuses its own. A repainting child makes both out of date.
    const Step steps[] = {
        {"first frame", [] {}, 1, 1},
        {"the outer layer fades", [&] { outerLayer->setOpacity(0.7); }, 0, 0},
        {"the outer layer slides", [&] { outerLayer->setOffset(QPointF(6.4, 0)); }, 0, 0},
        {"the inner layer rises", [&] { innerLayer->setEntrance(0.5, 4.3); }, 1, 0},
        {"a child repaints", [&] { label->setText(QStringLiteral("two, longer")); }, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Read after the change and just before the grab, so the differences count only what this
        // frame rendered.
        const int outerWas = outerLayer->viewRenders(), innerWas = innerLayer->viewRenders();
        before = after;
        after = window.grab().toImage();
        EXPECT_EQ(outerLayer->viewRenders() - outerWas, step.outerRenders);
        EXPECT_EQ(innerLayer->viewRenders() - innerWas, step.innerRenders);
    }
    // These are the last two steps' frames, before and after the label's text changed.
    EXPECT_NE(before, after) << "the new text shows";

    // Drawn afresh as a new layer would draw it: nothing of the old picture is left.
    outerLayer->setOpacity(1);
    // With full opacity and no offset the outer layer is back at rest. Returning to the last
    // step's 0.7 and 6.4 must then give the same frame, pixel for pixel.
    outerLayer->setOffset({});
    outerLayer->setOpacity(0.7);
    outerLayer->setOffset(QPointF(6.4, 0));
    const QImage fresh = window.grab().toImage();
    EXPECT_EQ(fresh, after);
}
