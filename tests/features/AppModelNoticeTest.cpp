// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"

#include "support/LoadedHistory.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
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

// A history save that failed is not hidden by the notice that follows: until a notice saying it has
// run its whole time with no confirmation sheet over the window, every notice carries it on a line
// of its own as a warning, and one with undo keeps its undo. Once it has been seen, notices are
// plain again, until the next save fails: that one is said anew.
TEST(AppModelNotice, AFailedHistorySaveIsCarriedUntilItHasBeenSeen)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    test::loaded(model->history());
    const QString failed =
        L("정리 기록을 저장하지 못했어요. 앱을 다시 열면 방금 정리한 항목을 되돌리지 못할 수도 있어요.");
    const QUuid entry = QUuid::createUuid();
    const Toast moved =
        Toast::make(QStringLiteral("3개 항목, 12 KB를 휴지통으로 옮겼어요"), Toast::Style::success, entry);
    const auto failSaves = [&] {
        // The history's folder becomes a file: no save can land, whoever runs the test.
        const QString folder = QFileInfo(model->history().url()).path();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-away")));
        ASSERT_FALSE(home.file(QDir(home.root()).relativeFilePath(folder), 16).isEmpty());
        HistoryEntry e;
        e.id = QUuid::createUuid();
        model->history().upsert(e);
        HistoryStore::flushSaves();
        ASSERT_TRUE(test::spinUntil([&] { return model->history().problem() == failed; }));
    };

    // Said on its own, then carried by the result that replaces it.
    failSaves();
    EXPECT_EQ(model->toast()->message, failed);
    ticks->advance(4);
    model->show(moved);
    EXPECT_EQ(model->toast()->message, moved.message + QLatin1Char('\n') + failed);
    EXPECT_EQ(model->toast()->style, Toast::Style::warning);
    EXPECT_EQ(model->toast()->undoEntry, entry);

    // Run out behind a confirmation sheet, it is not yet seen.
    CleanRequest request;
    model->setRequest(request);
    ticks->advance(48);
    EXPECT_FALSE(model->toast());
    model->setRequest(std::nullopt);
    model->show(Toast::make(QStringLiteral("b"), Toast::Style::success));
    EXPECT_EQ(model->toast()->message, QStringLiteral("b\n") + failed);

    // Seen once it has run its time in view; the next notice is plain.
    ticks->advance(12);
    EXPECT_FALSE(model->toast());
    const Toast b = Toast::make(QStringLiteral("b"), Toast::Style::success);
    model->show(b);
    EXPECT_EQ(model->toast(), b);

    // Another save fails, with the same words: said again and carried by the result that follows.
    ticks->advance(12);
    HistoryEntry again;
    again.id = QUuid::createUuid();
    model->history().upsert(again);
    HistoryStore::flushSaves();
    ASSERT_TRUE(test::spinUntil([&] { return model->toast() && model->toast()->message == failed; }));
    model->show(moved);
    EXPECT_EQ(model->toast()->message, moved.message + QLatin1Char('\n') + failed);
    EXPECT_EQ(model->toast()->undoEntry, entry);
    finish(model, *ticks);
}

// A save that fails after the result is on screen joins that notice, which keeps its undo.
TEST(AppModelNotice, AFailureArrivingAfterTheResultJoinsIt)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    auto model = std::make_unique<AppModel>(ticks);
    test::loaded(model->history());
    const QUuid entry = QUuid::createUuid();
    const Toast moved =
        Toast::make(QStringLiteral("3개 항목, 12 KB를 휴지통으로 옮겼어요"), Toast::Style::success, entry);
    model->show(moved);
    ticks->advance(40);

    const QString folder = QFileInfo(model->history().url()).path();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-away")));
    ASSERT_FALSE(home.file(QDir(home.root()).relativeFilePath(folder), 16).isEmpty());
    HistoryEntry e;
    e.id = entry;
    model->history().upsert(e);
    HistoryStore::flushSaves();
    ASSERT_TRUE(test::spinUntil([&] { return !model->history().problem().isEmpty(); }));

    ASSERT_TRUE(model->toast());
    EXPECT_EQ(model->toast()->id, moved.id);
    EXPECT_EQ(model->toast()->message, moved.message + QLatin1Char('\n') + model->history().problem());
    EXPECT_EQ(model->toast()->undoEntry, entry);
    ticks->advance(47);
    EXPECT_TRUE(model->toast()) << "shown for its full time again";
    finish(model, *ticks);
}
