// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessGuidePresenter.h"

#include "AccessFixture.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/SheetHost.h"
#include "ui/GradientButton.h"
#include "ui/SecondaryButton.h"

#include <QTest>
#include <QTimer>

using namespace tidora;

namespace {

class AccessGuidePresenterTest : public test::AccessFixture {
protected:
    AccessGuidePresenterTest() { window.resize(1100, 760); }

    QWidget window;
    AccessGuidePresenter presenter{model, &window};
};

TEST_F(AccessGuidePresenterTest, EachPresentationIsAFreshGuideAndClosingClearsTheFlag)
{
    EXPECT_FALSE(presenter.guide());
    model.access().setShowGuide(true);
    AccessGuide* first = presenter.guide();
    ASSERT_TRUE(first);
    first->clock()->stop();
    EXPECT_TRUE(first->window()->isVisible());
    EXPECT_EQ(first->window()->width(), AccessGuide::kWidth);
    first->setReveal([](const QString&) {});
    first->settingsButton()->click();
    first->tick();
    ASSERT_EQ(first->waited(), 1);

    first->laterButton()->click();
    EXPECT_FALSE(model.access().showGuide());
    EXPECT_FALSE(presenter.guide());

    // Shown again at once: a new guide that starts over.
    model.access().setShowGuide(true);
    AccessGuide* second = presenter.guide();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->openedSettings());
    EXPECT_EQ(second->waited(), 0);
}

TEST_F(AccessGuidePresenterTest, TheFlagGoingFalseElsewhereClosesTheSheet)
{
    model.access().setShowGuide(true);
    QPointer<QWidget> sheet = presenter.guide()->window();
    model.access().setShowGuide(false);
    EXPECT_FALSE(presenter.guide());
    EXPECT_FALSE(sheet && sheet->isVisible());
}

TEST_F(AccessGuidePresenterTest, EscapeOnTheConfirmationStillEndsThePresentation)
{
    setAccess(true);
    model.access().setShowGuide(true);
    AccessGuide* guide = presenter.guide();
    guide->clock()->stop();
    guide->tick();
    ASSERT_TRUE(guide->isDone());
    // The sheet shrinks to the confirmation.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(guide->window()->height(), guide->sizeHint().height());
    QTest::keyClick(guide->confirmButton(), Qt::Key_Escape);
    EXPECT_FALSE(model.access().showGuide());
}

} // namespace
