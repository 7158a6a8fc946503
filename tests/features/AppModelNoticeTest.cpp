#include "features/AppModel.h"

#include "support/ManualTicks.h"
#include "support/TestHome.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <limits>

using namespace tidora;

namespace {

constexpr int never = -1;

// Drops the model, then lets every waiting countdown see that it is gone, so none is left suspended.
void finish(std::unique_ptr<AppModel>& model, test::ManualTicks& ticks)
{
    model.reset();
    ticks.advance();
}

} // namespace

TEST(AppModelNotice, CountdownHidesAfterItsTimeWithHoveredTicksNotCounted)
{
    struct Case {
        const char* what;
        Toast::Style style;
        bool undo;
        int hoverFrom; // ticks (0.25 s) during which the pointer rests on the notice: [from, to)
        int hoverTo;
        int hiddenAtTick;
    };
    const int forever = std::numeric_limits<int>::max();
    const std::vector<Case> cases = {
        {"plain success: 3 s", Toast::Style::success, false, 0, 0, 12},
        {"plain warning: 3 s", Toast::Style::warning, false, 0, 0, 12},
        {"with undo: 12 s", Toast::Style::success, true, 0, 0, 48},
        {"hovered for 2 s in the middle", Toast::Style::success, false, 4, 12, 20},
        {"undo, hovered for the first 2 s", Toast::Style::warning, true, 0, 8, 56},
        {"hovered without end", Toast::Style::success, false, 2, forever, never},
        {"progress stays until replaced", Toast::Style::progress, false, 0, 0, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        auto ticks = std::make_shared<test::ManualTicks>();
        auto model = std::make_unique<AppModel>(ticks);
        const Toast t = Toast::make(QStringLiteral("n"), c.style,
                                    c.undo ? std::optional<QUuid>(QUuid::createUuid()) : std::nullopt);
        model->show(t);
        ASSERT_EQ(model->toast(), t);
        int hiddenAt = never;
        for (int tick = 0; tick < 2000 && hiddenAt == never; ++tick) {
            model->setToastHovered(tick >= c.hoverFrom && tick < c.hoverTo);
            ticks->advance();
            if (!model->toast())
                hiddenAt = tick + 1;
        }
        EXPECT_EQ(hiddenAt, c.hiddenAtTick);
        finish(model, *ticks);
    }
}

TEST(AppModelNotice, ShowingAgainRestartsTheCountdownFromItsFullTime)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    const Toast a = Toast::make(QStringLiteral("a"), Toast::Style::success);
    const Toast b = Toast::make(QStringLiteral("b"), Toast::Style::success);

    model->show(a);
    ticks->advance(4);
    model->show(b); // A's countdown is cancelled; B gets its full 3 s
    ticks->advance(11);
    EXPECT_EQ(model->toast(), b);
    ticks->advance();
    EXPECT_FALSE(model->toast());

    // The same notice shown twice: only the second countdown may hide it.
    model->show(a);
    ticks->advance(8);
    model->show(a);
    ticks->advance(11);
    EXPECT_EQ(model->toast(), a);
    ticks->advance();
    EXPECT_FALSE(model->toast());
    finish(model, *ticks);
}

TEST(AppModelNotice, ANoticeReplacedWithoutShowIsLeftAlone)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    model->show(Toast::make(QStringLiteral("a"), Toast::Style::success));
    const Toast other = Toast::make(QStringLiteral("other"), Toast::Style::warning);
    model->setToast(other);
    ticks->advance(100);
    EXPECT_EQ(model->toast(), other);
    EXPECT_EQ(ticks->waiting(), 0u);
    finish(model, *ticks);
}

TEST(AppModelNotice, ACountdownOutlivingItsModelEndsQuietly)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    model->show(Toast::make(QStringLiteral("a"), Toast::Style::success));
    model.reset();
    ticks->advance(20);
    EXPECT_EQ(ticks->waiting(), 0u);
}

// A pause belongs to the notice under the pointer: replacing or hiding that notice ends it, so the
// next notice counts down even if no "left" ever arrives.
TEST(AppModelNotice, ANewNoticeOrNoneEndsThePause)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    model->show(Toast::make(QStringLiteral("a"), Toast::Style::success));
    model->setToastHovered(true);
    model->show(Toast::make(QStringLiteral("b"), Toast::Style::success));
    EXPECT_FALSE(model->toastHovered());
    ticks->advance(12);
    EXPECT_FALSE(model->toast()) << "the replacing notice ran its full 3 s";

    model->show(Toast::make(QStringLiteral("c"), Toast::Style::progress));
    model->setToastHovered(true);
    model->setToast(std::nullopt);
    EXPECT_FALSE(model->toastHovered());

    // Hovering the notice on screen, then the same notice shown again keeps its pause.
    const Toast d = Toast::make(QStringLiteral("d"), Toast::Style::success);
    model->show(d);
    model->setToastHovered(true);
    model->setToast(d);
    EXPECT_TRUE(model->toastHovered());
    finish(model, *ticks);
}
