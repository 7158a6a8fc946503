#include "UiTest.h"

#include "core/AppPaths.h"
#include "ui/Fonts.h"

using namespace tidora;

class FontsTest : public tidora::test::UiTest {};

TEST_F(FontsTest, TextScaleFollowsTheSettingAndDefaultsToOne)
{
    EXPECT_DOUBLE_EQ(Fonts::textScale(), 1.0);
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    EXPECT_DOUBLE_EQ(Fonts::textScale(), 1.15);
    EXPECT_DOUBLE_EQ(Fonts::scaled(12.5, true), 14.375);
    EXPECT_DOUBLE_EQ(Fonts::scaled(13, true), 14.95);
    EXPECT_DOUBLE_EQ(Fonts::scaled(13.5, false), 13.5);
}
