// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguagePresenter.h"

#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/language/LanguageCard.h"
#include "features/language/LanguageSheet.h"
#include "support/TestHome.h"
#include "ui/GradientButton.h"
#include "ui/Motion.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

class LanguagePresenterTest : public ::testing::Test {
protected:
    LanguagePresenterTest() { Motion::setEnabled(false); }
    ~LanguagePresenterTest() override { Motion::setEnabled(true); }

    test::TestHome home;
    AppModel model;
    Loc loc;
    QWidget window;
    LanguagePresenter presenter{model, loc, &window};
};

TEST_F(LanguagePresenterTest, SheetStaysThroughAPickAndDoneClearsTheFlag)
{
    model.setPickingLanguage(true);
    LanguageSheet* sheet = presenter.sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->window()->size(), QSize(LanguageSheet::kWidth, LanguageSheet::kHeight));

    sheet->card(AppLanguage::ja)->click();
    EXPECT_EQ(loc.language(), AppLanguage::ja);
    EXPECT_EQ(presenter.sheet(), sheet);
    EXPECT_TRUE(model.pickingLanguage());

    sheet->doneButton()->click();
    EXPECT_FALSE(model.pickingLanguage());
    EXPECT_FALSE(presenter.sheet());

    // A new presentation starts with an empty search.
    model.setPickingLanguage(true);
    ASSERT_TRUE(presenter.sheet());
    EXPECT_NE(presenter.sheet(), sheet);
    EXPECT_TRUE(presenter.sheet()->query().isEmpty());
}

} // namespace
