// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/Fonts.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

using namespace tidora;

class AppStyleTest : public tidora::test::UiTest {};

// The interface font ships with the application: each weight the interface uses is its own face,
// for Latin, Greek, Cyrillic and Hangul alike (medium and semibold are not drawn as regular or bold).
TEST_F(AppStyleTest, EveryWeightIsARealFaceOfTheShippedFont)
{
    const QString sample = QStringLiteral("Tidora Ωμέγα Привет 정리");
    qreal previous = 0;
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        const QFont font = Fonts::system(20, weight);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Pretendard"));
        EXPECT_EQ(info.weight(), weight);
        for (const QChar c : sample)
            EXPECT_TRUE(QFontMetricsF(QFont(QStringLiteral("Pretendard"))).inFont(c)) << int(c.unicode());
        // Heavier faces set the same text wider: four distinct faces, not two.
        const qreal width = QFontMetricsF(font).horizontalAdvance(sample);
        EXPECT_GT(width, previous) << weight;
        previous = width;
    }
}

TEST_F(AppStyleTest, ScrollBarsAreSlimWithoutArrows)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 400);
    EXPECT_EQ(bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar), 10);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 1000;
    option.pageStep = 100;
    option.sliderPosition = 0;
    option.rect = QRect(0, 0, 10, 400);
    EXPECT_TRUE(
        bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());
    const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    EXPECT_EQ(handle.top(), 0) << "the handle starts at the very top: no arrow above it";
    EXPECT_NEAR(handle.height(), 400 * 100 / 1100, 1);
}

// Tooltips take a rounded shape and the palette's colours, not the toolkit's yellow box.
TEST_F(AppStyleTest, TooltipsAreRoundedAndInThePalette)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 120, 30);
    QStyleHintReturnMask mask;
    ASSERT_TRUE(QApplication::style()->styleHint(QStyle::SH_ToolTip_Mask, &option, nullptr, &mask));
    EXPECT_FALSE(mask.region.contains(QPoint(0, 0))) << "the corners are cut round";
    EXPECT_TRUE(mask.region.contains(QPoint(60, 15)));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), SystemColors::primary());
    EXPECT_NE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 220));
}
