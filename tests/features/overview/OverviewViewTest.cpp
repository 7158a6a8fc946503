// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewFixture.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/overview/SafeCleanCard.h"
#include "features/overview/StorageHero.h"
#include "features/overview/TrashCard.h"
#include "features/review/ReviewStore.h"
#include "features/settings/AccessCard.h"
#include "ui/Callout.h"
#include "ui/GradientButton.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/RollingLabel.h"
#include "ui/StorageRing.h"
#include "ui/ViewSwap.h"

#include "support/Spin.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tidora;
using test::spinUntil;

TEST(OverviewView, LowSpaceRowAndUnreadableCapacities)
{
    struct Case {
        const char* name;
        StorageInfo disk;
        bool row;
        QString percent;
    };
    const Case cases[] = {
        {"exactly a tenth free", {1000, 100}, false, QStringLiteral("90%")},
        {"just under a tenth", {1000, 99}, true, QStringLiteral("90%")},
        {"capacities unreadable", {0, 0}, false, QStringLiteral("0%")},
        // As df shows it: 650 used of the 950 the user can fill; the 50 kept for the superuser is neither.
        {"reserved blocks", {1000, 300, 50}, false, QStringLiteral("68%")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::OverviewFixture f;
        f.disk = c.disk;
        auto view = f.open(false);
        EXPECT_EQ(view->lowSpaceRow()->isVisibleTo(view.get()), c.row);
        EXPECT_EQ(view->hero()->percentLabel()->text(), c.percent);
        // A reader hears the share written in the ring's middle.
        QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(view->hero()->ring());
        ASSERT_TRUE(ring && ring->valueInterface());
        EXPECT_EQ(QString::number(ring->valueInterface()->currentValue().toDouble() /
                                  ring->valueInterface()->maximumValue().toDouble() * 100) +
                      QLatin1Char('%'),
                  c.percent);
        EXPECT_EQ(view->hero()->totalsLine()->text(),
                  L("전체 %1$@ 중 · %2$@ 사용 중", Fmt::size(c.disk.total), Fmt::size(c.disk.used())));
        if (c.row) {
            const auto* note = view->lowSpaceRow()->findChild<Callout*>();
            ASSERT_TRUE(note);
            EXPECT_EQ(note->textLabel()->text(),
                      L("남은 공간이 %1$@뿐이에요. 정리할 것을 찾아볼까요?", Fmt::size(c.disk.available)));
        }
    }
}

// The figures come from the model's reader (here the test's), never from the disk the test runs
// on; and on a nearly full disk the notice gives way to a narrow page, its text wrapping beside its
// button (it once held out for its one line, up to 640 points, and ran past the pane).
TEST(OverviewView, ReadsTheModelsDiskFiguresAndItsLowSpaceRowGivesWay)
{
    test::OverviewFixture f;
    f.model.setStorageReader([] { return StorageInfo{1'000'000'000'000, 48'800'000'000}; });
    OverviewView view(f.model, &f.window);
    EXPECT_EQ(view.storage(), (StorageInfo{1'000'000'000'000, 48'800'000'000}));
    ASSERT_TRUE(view.lowSpaceRow()->isVisibleTo(&view));
    EXPECT_LE(view.lowSpaceRow()->minimumSizeHint().width(), 480) << "a page narrower than the notice's one line";
}

// A Trash that could not be measured is no empty one: its legend line says so instead of 0.
TEST(OverviewView, TheLegendSaysWhenTheTrashCannotBeMeasured)
{
    test::OverviewFixture f;
    f.trash.info.readable = false;
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp() && f.model.trash().loaded(); }));
    EXPECT_EQ(view->hero()->legendValue(1)->text(), L("확인 불가"));
    f.trash.info.readable = true;
    QCoro::waitFor(f.model.trash().measureNow());
    EXPECT_EQ(view->hero()->legendValue(1)->text(), Fmt::size(0));
}

TEST(OverviewView, HeadlineCountsFromZeroOnEveryVisit)
{
    test::OverviewFixture f;
    for (int visit = 0; visit < 2; ++visit) {
        auto view = f.open(false);
        EXPECT_EQ(view->shownFree(), 0) << "a fresh view starts at nothing";
        EXPECT_EQ(view->storage(), f.disk) << "read when the view is built";
        f.window.show();
        view->show();
        EXPECT_EQ(view->shownFree(), double(f.disk.available)) << "motion is off: the count lands at once";
        ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    }
}

TEST(OverviewView, ReviewButtonLastReviewLineAndAccessCard)
{
    test::OverviewFixture f;
    f.disk = {1000, 50};
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    EXPECT_FALSE(view->accessCard()->isVisibleTo(view.get()));
    EXPECT_EQ(view->lastReviewLabel()->text(), L("아직 검토한 적이 없어요"));

    const QDateTime finished = QDateTime::currentDateTime().addDays(-2);
    f.model.review().setFinishedAt(finished);
    EXPECT_EQ(view->lastReviewLabel()->text(), L("마지막 검토 · %1$@", Fmt::dateTime(finished)));

    f.model.review().setPhase(ReviewStore::Phase::scanning);
    EXPECT_FALSE(view->reviewButton()->isEnabled()) << "no second review while one scans";
    f.model.review().setPhase(ReviewStore::Phase::idle);
    ASSERT_TRUE(view->reviewButton()->isEnabled());
    view->reviewButton()->click();
    EXPECT_NE(f.model.review().phase(), ReviewStore::Phase::idle) << "the button started a review";
    ASSERT_TRUE(spinUntil([&] { return f.model.review().phase() != ReviewStore::Phase::scanning; }, 20000));

    f.access = false;
    f.model.access().refresh();
    EXPECT_TRUE(view->accessCard()->isVisibleTo(view.get()));
}

// The safe-clean card's figure is what the quick scan chose, never the review's total: after a
// review its label still says that this is what can be cleaned now.
TEST(OverviewView, TheSafeCardsLabelSaysWhatItsFigureIsAfterAReview)
{
    test::OverviewFixture f;
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    for (const ReviewStore::Phase phase :
         {ReviewStore::Phase::idle, ReviewStore::Phase::scanning, ReviewStore::Phase::done}) {
        f.model.review().setPhase(phase);
        EXPECT_EQ(view->cleanCard()->labelView()->text(), L("지금 정리할 수 있어요")) << int(phase);
    }
}

TEST(OverviewView, ATrashOfAnotherSizeReadsTheDiskAgain)
{
    test::OverviewFixture f;
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp() && f.reads >= 2; }, 20000));
    const int before = f.reads;
    f.disk.available += 3'000'000'000;
    f.trash.info.total = 3'000'000'000;
    QCoro::waitFor(f.model.trash().measureNow());
    ASSERT_TRUE(spinUntil([&] { return view->storage() == f.disk; }));
    EXPECT_EQ(f.reads, before + 1);
    EXPECT_EQ(view->shownFree(), double(f.disk.available));
}

// The ring's legend says of the Trash what the Trash card says: a size only once one was measured,
// never a zero for a Trash it could not read.
TEST(OverviewView, TheLegendAndTheTrashCardAgreeOnTheTrash)
{
    struct Case {
        const char* name;
        bool readable, measured;
        QString shown;
    };
    const Case cases[] = {
        {"not measured yet", true, false, L("계산 중…")},
        {"unreadable", false, true, L("확인 불가")},
        {"measured", true, true, Fmt::size(2'000'000'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::OverviewFixture f;
        f.trash.info.total = c.readable ? 2'000'000'000 : 0;
        f.trash.info.readable = c.readable;
        auto view = f.open(false);
        if (c.measured)
            QCoro::waitFor(f.model.trash().measureNow());
        ASSERT_EQ(f.model.trash().loaded(), c.measured);
        EXPECT_EQ(view->hero()->legendValue(1)->text(), c.shown);
        EXPECT_EQ(view->trashCard()->valueView()->text(), c.shown);
    }
}

// With motion on the access card moves in from the top edge as it fades in and goes back the same
// way; the blocks below are laid out in their new places at once but drawn from where they were,
// and glide there.
TEST(OverviewView, TheAccessCardComesAndGoesFromTheTopAndTheBlocksBelowGlide)
{
    test::OverviewFixture f;
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    Motion::setEnabled(true);
    QWidget* card = view->accessCard();
    QWidget* hero = view->hero();
    auto drawnTop = [](QWidget* w) {
        auto* layer = qobject_cast<LayerEffect*>(w->graphicsEffect());
        return w->geometry().top() + (layer ? layer->offset().y() : 0);
    };
    auto settled = [&] {
        return ViewSwap::leavingIn(card->parentWidget()) == 0 && !ViewSwap::isEntering(card) &&
               !ViewSwap::isEntering(hero);
    };
    ASSERT_TRUE(spinUntil(settled));
    const int without = hero->geometry().top();

    f.access = false;
    f.model.access().refresh();
    ASSERT_TRUE(card->isVisibleTo(view.get()));
    ASSERT_TRUE(ViewSwap::isEntering(card));
    EXPECT_LT(qobject_cast<LayerEffect*>(card->graphicsEffect())->offset().y(), 0) << "from the top";
    const int with = hero->geometry().top();
    EXPECT_GT(with, without);
    EXPECT_EQ(drawnTop(hero), without) << "drawn where it was";
    ASSERT_TRUE(spinUntil(settled));
    EXPECT_EQ(drawnTop(hero), with);

    f.access = true;
    f.model.access().refresh();
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(ViewSwap::leavingIn(card->parentWidget()), 1) << "its picture leaves";
    EXPECT_EQ(hero->geometry().top(), without);
    EXPECT_EQ(drawnTop(hero), with);
    ASSERT_TRUE(spinUntil(settled));
    EXPECT_EQ(drawnTop(hero), without);
    Motion::setEnabled(false);
}
