// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/LayerEffect.h"
#include "ui/ViewSwap.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

using namespace tidora;

namespace {

class ViewSwapTest : public tidora::test::UiTest {
protected:
    // A window with two pages in one column, the first shown.
    ViewSwapTest()
    {
        window.resize(300, 200);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(10, 10, 10, 10);
        first = new QWidget;
        second = new QWidget;
        column->addWidget(first);
        column->addWidget(second);
        second->hide();
        window.show();
    }

    void swapPages(QPoint leaveTo, QPoint enterFrom)
    {
        ViewSwap swap(first);
        first->hide();
        second->show();
        swap.play(second, Spring{0.2, 1.0}, leaveTo, enterFrom);
    }

    QList<QWidget*> ghosts() const
    {
        return window.findChildren<QWidget*>(QStringLiteral("viewSwapGhost"), Qt::FindDirectChildrenOnly);
    }

    QWidget window;
    QWidget* first;
    QWidget* second;
};

} // namespace

TEST_F(ViewSwapTest, WithMotionOffTheNewViewIsThereAtOnce)
{
    swapPages({-100, 0}, {100, 0});
    EXPECT_TRUE(ghosts().isEmpty());
    EXPECT_EQ(second->graphicsEffect(), nullptr);
    EXPECT_FALSE(ViewSwap::isEntering(second));
}

// The old picture slides and fades where the old view was, the new view comes in from its offset,
// and at rest the new view draws straight at its laid-out place with nothing left over it.
TEST_F(ViewSwapTest, SlidesAndFadesThenRestsInTheStaticLayout)
{
    Motion::setEnabled(true);
    const QRect place = first->geometry();
    swapPages({-100, 0}, {100, 0});
    ASSERT_EQ(ghosts().size(), 1);
    QPointer<QWidget> ghost = ghosts().first();
    EXPECT_EQ(ghost->geometry(), place);
    auto* layer = qobject_cast<LayerEffect*>(second->graphicsEffect());
    ASSERT_NE(layer, nullptr);
    EXPECT_LT(layer->opacity(), 0.5);
    EXPECT_GT(layer->offset().x(), 50);
    EXPECT_TRUE(ViewSwap::isEntering(second));

    ASSERT_TRUE(tidora::test::spinUntil([&] { return !ghost && !ViewSwap::isEntering(second); }));
    EXPECT_EQ(second->graphicsEffect(), nullptr);
    EXPECT_EQ(second->geometry(), place) << "only the drawing moved";
    EXPECT_TRUE(second->isVisible());
}

// Swapping back before the first swap ends: the first entrance ends at once, only the latest
// picture leaves, and the view that comes back keeps a layer it had before the swap.
TEST_F(ViewSwapTest, ASecondSwapEndsTheFirst)
{
    Motion::setEnabled(true);
    LayerEffect::of(first)->setScale(0.5);
    swapPages({-100, 0}, {100, 0});
    {
        ViewSwap back(second);
        second->hide();
        first->show();
        back.play(first, Spring{0.2, 1.0}, {100, 0}, {-100, 0});
    }
    EXPECT_FALSE(ViewSwap::isEntering(second));
    EXPECT_EQ(second->graphicsEffect(), nullptr);
    EXPECT_EQ(ghosts().size(), 1);
    ASSERT_TRUE(tidora::test::spinUntil([&] { return ghosts().isEmpty() && !ViewSwap::isEntering(first); }));
    auto* layer = qobject_cast<LayerEffect*>(first->graphicsEffect());
    ASSERT_NE(layer, nullptr) << "a layer that still does something stays";
    EXPECT_EQ(layer->scale(), 0.5);
    EXPECT_EQ(layer->opacity(), 1);
    EXPECT_TRUE(layer->offset().isNull());
}
