// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/review/PulsingSearchIcon.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewProgress.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/ActionBar.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/ViewSwap.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

ReviewItem motionItem(const QString& id)
{
    ReviewItem i;
    i.id = id;
    i.title = id;
    i.size = 1000;
    i.risk = Risk::safe;
    i.targets = {CleanTarget{QStringLiteral("/x/") + id, 1000, {}, {}, {}}};
    return i;
}

ReviewGroup motionGroup(const QString& id, const QStringList& items)
{
    ReviewGroup g;
    g.id = id;
    g.title = id;
    g.symbol = QStringLiteral("shippingbox");
    for (const QString& i : items)
        g.items << motionItem(i);
    return g;
}

QList<QWidget*> visibleChildren(const QWidget& parent)
{
    QList<QWidget*> shown;
    for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            shown << child;
    return shown;
}

LayerEffect* layerOf(QWidget* w)
{
    return qobject_cast<LayerEffect*>(w->graphicsEffect());
}

// Motion on: what the user sees. Each test waits for the swaps to end before it looks at the result.
class ReviewMotionTest : public ::testing::Test {
protected:
    ReviewMotionTest()
    {
        Motion::setEnabled(true);
        model.installed().setScanner([] { return QList<InstalledApp>{}; });
    }

    void show(QWidget& view)
    {
        view.resize(1240, 800);
        view.show();
        test::spinUntil([] { return false; }, 20);
    }

    static bool still(QWidget* parent, QWidget* view)
    {
        return ViewSwap::leavingIn(parent) == 0 && !ViewSwap::isEntering(view);
    }

    test::TestHome home;
    AppModel model;
};

} // namespace

// Opening a group slides the results out to the leading edge and the detail in from the trailing
// edge; closing runs the other way. The bar stays over both, and at rest the page fills the view
// as it would without motion.
TEST_F(ReviewMotionTest, AGroupSlidesInFromTheTrailingEdgeAndBack)
{
    model.review().setGroups({motionGroup("a", {"a1", "a2"}), motionGroup("b", {"b1"})});
    model.review().setPhase(ReviewStore::Phase::done);
    ReviewView view(model);
    show(view);
    QStackedLayout* stack = view.screens();
    QWidget* stage = stack->parentWidget();
    QWidget* results = stack->currentWidget();

    model.setReviewGroup(QStringLiteral("a"));
    QWidget* split = stack->currentWidget();
    ASSERT_NE(split, results);
    ASSERT_EQ(ViewSwap::leavingIn(stage), 1) << "the results' picture leaves";
    ASSERT_TRUE(ViewSwap::isEntering(split));
    EXPECT_GT(layerOf(split)->offset().x(), 0);
    EXPECT_LT(layerOf(split)->opacity(), 1);
    EXPECT_FALSE(ViewSwap::isEntering(view.inspector()->parentWidget()->parentWidget()))
        << "the inspector comes with its group, not on a swap of its own";
    // Children are kept in stacking order: the last one is drawn on top.
    EXPECT_EQ(view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).last(), view.bottomBar())
        << "nothing is laid over the bar";

    ASSERT_TRUE(test::spinUntil([&] { return still(stage, split); }));
    EXPECT_EQ(split->graphicsEffect(), nullptr);
    EXPECT_EQ(split->geometry(), view.rect()) << "the stage fills the view";

    QList<QWidget*> before = visibleChildren(*stage);
    view.goBack();
    ASSERT_EQ(stack->currentWidget(), results);
    ASSERT_TRUE(ViewSwap::isEntering(results));
    EXPECT_EQ(view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).last(), view.bottomBar());
    ASSERT_TRUE(test::spinUntil([&] { return still(stage, results); }));
    EXPECT_EQ(results->graphicsEffect(), nullptr);
    EXPECT_EQ(results->geometry(), view.rect());
    QList<QWidget*> shown = visibleChildren(*stage);
    shown.removeOne(results);
    before.removeOne(split);
    EXPECT_EQ(shown, before) << "no cover or picture is left";
}

// Another item slides the inspector's content over from the trailing edge; the same item changing
// (its selection) updates in place.
TEST_F(ReviewMotionTest, AnotherItemSlidesTheInspectorAndTheSameOneUpdatesInPlace)
{
    model.review().setGroups({motionGroup("a", {"a1", "a2"})});
    model.review().setPhase(ReviewStore::Phase::done);
    ReviewView view(model);
    show(view);
    model.setReviewGroup(QStringLiteral("a"));
    QWidget* split = view.screens()->currentWidget();
    QWidget* stage = view.screens()->parentWidget();
    ASSERT_TRUE(test::spinUntil([&] { return still(stage, split); }));
    QWidget* scroll = view.inspector()->parentWidget()->parentWidget();
    ASSERT_TRUE(qobject_cast<QScrollArea*>(scroll));

    model.review().toggle(QStringLiteral("a"), QStringLiteral("a1"));
    EXPECT_FALSE(ViewSwap::isEntering(scroll));
    EXPECT_EQ(ViewSwap::leavingIn(scroll->parentWidget()), 0);

    view.detail()->row(QStringLiteral("a2"))->focusRequested(QStringLiteral("a2"));
    ASSERT_TRUE(ViewSwap::isEntering(scroll));
    EXPECT_GT(layerOf(scroll)->offset().x(), 0);
    EXPECT_EQ(ViewSwap::leavingIn(scroll->parentWidget()), 1);
    EXPECT_EQ(view.inspector()->item()->id, QStringLiteral("a2")) << "the content is the new item's at once";
    ASSERT_TRUE(test::spinUntil([&] { return still(scroll->parentWidget(), scroll); }));
    EXPECT_EQ(scroll->graphicsEffect(), nullptr);
}

// The phase screens cross-fade where they stand: the new one is laid out where the old one was,
// and nothing moves sideways.
TEST_F(ReviewMotionTest, PhaseScreensCrossFadeInPlace)
{
    ReviewView view(model);
    show(view);
    QWidget* page = view.progress()->parentWidget();
    const int top = view.heroCard()->parentWidget()->geometry().top();

    model.review().setSteps(ReviewStore::plan());
    model.review().setPhase(ReviewStore::Phase::scanning);
    ASSERT_EQ(view.screen(), ReviewView::Screen::progress);
    EXPECT_EQ(ViewSwap::leavingIn(page), 1);
    ASSERT_TRUE(ViewSwap::isEntering(view.progress()));
    EXPECT_TRUE(layerOf(view.progress())->offset().isNull());
    EXPECT_LT(layerOf(view.progress())->opacity(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return still(page, view.progress()); }));
    EXPECT_EQ(view.progress()->graphicsEffect(), nullptr);
    EXPECT_EQ(view.progress()->geometry().top(), top);
}

// The card's texts and button swap with the staggered fade while the columns keep their size: the
// new content waits, invisible and 4 points low, until the old has nearly gone.
TEST_F(ReviewMotionTest, HeroCardSwapsWithoutResizing)
{
    ReviewHeroCard::Options options;
    options.showsProgress = true;
    options.embedded = true;
    ReviewHeroCard card(model.review(), options);
    show(card);
    const QSize text = card.textColumn()->size();
    const QSize buttons = card.buttonColumn()->size();

    model.review().setSteps(ReviewStore::plan());
    model.review().setPhase(ReviewStore::Phase::scanning);
    QWidget* texts = card.texts(ReviewStore::Phase::scanning);
    QWidget* button = card.button(ReviewStore::Phase::scanning);
    ASSERT_TRUE(ViewSwap::isEntering(texts));
    ASSERT_TRUE(ViewSwap::isEntering(button));
    EXPECT_EQ(layerOf(texts)->opacity(), 0);
    EXPECT_EQ(layerOf(texts)->offset(), QPointF(0, 4));
    EXPECT_EQ(ViewSwap::leavingIn(card.textColumn()), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(card.textColumn()->size(), text);
    EXPECT_EQ(card.buttonColumn()->size(), buttons);

    ASSERT_TRUE(test::spinUntil([&] { return still(card.textColumn(), texts) && !ViewSwap::isEntering(button); }));
    EXPECT_EQ(texts->graphicsEffect(), nullptr);
    EXPECT_TRUE(card.texts(ReviewStore::Phase::idle)->isHidden());
    EXPECT_EQ(card.textColumn()->size(), text);
    EXPECT_EQ(card.buttonColumn()->size(), buttons);
}

// A badge that stops searching lets its halo settle back to rest instead of dropping it.
TEST_F(ReviewMotionTest, TheHaloSettlesWhenTheSearchEnds)
{
    PulsingSearchIcon icon(74, true);
    icon.show();
    ASSERT_TRUE(test::spinUntil([&] { return icon.pulse() > 0.3; }));
    icon.setAnimating(false);
    EXPECT_GT(icon.pulse(), 0.2);
    ASSERT_TRUE(test::spinUntil([&] { return icon.pulse() == 0; }));
    EXPECT_EQ(icon.symbol(), QStringLiteral("checkmark"));
}

// Inside a parent no larger than itself, the badge's grown halo and its disc's shadow still reach
// past the square on every side instead of ending flat at its edges; the breath repaints only the
// halo's square, not the page around it.
TEST_F(ReviewMotionTest, TheHaloIsNeverCutByItsSquare)
{
    QWidget outer;
    outer.resize(300, 300);
    outer.setAutoFillBackground(true);
    QPalette white = outer.palette();
    white.setColor(QPalette::Window, Qt::white);
    outer.setPalette(white);
    auto* tight = new QWidget(&outer);
    tight->setGeometry(100, 100, 74, 74);
    auto* icon = new PulsingSearchIcon(74, true, tight);
    outer.show();
    ASSERT_TRUE(test::spinUntil([&] { return icon->pulse() > 0.9; }));
    const QImage shot = outer.grab().toImage();
    const QRect square(tight->pos(), tight->size());
    for (const QPoint p :
         {QPoint(square.center().x(), square.top() - 2), QPoint(square.center().x(), square.bottom() + 3),
          QPoint(square.left() - 2, square.center().y()), QPoint(square.right() + 2, square.center().y())}) {
        const QColor c = shot.pixelColor(p);
        EXPECT_LT(c.red() + c.green() + c.blue(), 3 * 255 - 6) << "halo at " << p.x() << "," << p.y();
    }
    EXPECT_GE(PulsingSearchIcon::reach(74), 74 * 0.12 / 2);
}
