// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/AppPaths.h"
#include "ui/CleanButton.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/LayerEffect.h"
#include "ui/PaintCache.h"
#include "ui/Palette.h"
#include "ui/RefreshLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/ShadowCaster.h"
#include "ui/TileButton.h"
#include "ui/TintedButton.h"

#include "support/Hover.h"
#include "support/Spin.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace tidora;

namespace {
using tidora::test::hoverEnter;

// Null when the widget has no graphics effect or one of another kind. GradientButtonStates asserts
// on the result before reading it; the other tests dereference it directly, so there a button
// without its layer would crash the run instead of failing one check.
LayerEffect* layerOf(QWidget* w)
{
    return qobject_cast<LayerEffect*>(w->graphicsEffect());
}
} // namespace

class ButtonView : public tidora::test::UiTest {};

TEST_F(ButtonView, GradientButtonStates)
{
    // The rows below fill these fields by position, so a field added or moved here has to be added
    // or moved in each row too. The scale is checked twice, on the button and on its layer.
    struct Case {
        const char* name;
        bool hover, press, enabled;
        qreal scale, glowOpacity, glowBlur, gloss, saturation, opacity, brightness;
    };
    const QList<Case> cases{
        {"rest", false, false, true, 1.0, 0.32, 10, 0.26, 1, 1, 0},
        {"hovered", true, false, true, 1.03, 0.45, 14, 0.34, 1, 1, 0},
        {"pressed", false, true, true, 0.97, 0.32, 4, 0.26, 1, 1, -0.05},
        {"disabled", false, false, false, 1.0, 0, 10, 0.26, 0.1, 0.45, 0},
        {"disabled and hovered: only the gloss shows it", true, false, false, 1.0, 0, 14, 0.34, 0.1, 0.45, 0},
    };
    // A new button for each row, so a hover or a held press cannot leak into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GradientButton button(QStringLiteral("계속"));
        button.setEnabled(c.enabled);
        button.show();
        if (c.hover)
            hoverEnter(&button);
        // Pressed without a release, so the button is still held while the values are read. No
        // hover comes first, which is why this row keeps the resting glow opacity of 0.32 while
        // the blur shrinks from 10 to 4.
        if (c.press)
            QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
        // Read straight after the events with no turn of the event loop: the values must already
        // have reached their targets. The test that wants to see an easing switches Motion on for
        // itself.
        EXPECT_NEAR(button.currentScale(), c.scale, 1e-9);
        EXPECT_NEAR(button.glowOpacity(), c.glowOpacity, 1e-9);
        EXPECT_NEAR(button.glowBlur(), c.glowBlur, 1e-9);
        EXPECT_NEAR(button.glossOpacity(), c.gloss, 1e-9);
        LayerEffect* layer = layerOf(&button);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->scale(), c.scale, 1e-9);
        EXPECT_NEAR(layer->saturation(), c.saturation, 1e-9);
        EXPECT_NEAR(layer->opacity(), c.opacity, 1e-9);
        EXPECT_NEAR(layer->brightness(), c.brightness, 1e-9);
        ASSERT_NE(button.glowCaster(), nullptr);
        // The colour is compared through rgb(), which leaves the alpha out, so the check holds for
        // the disabled rows as well, whose glow opacity is 0.
        const Shadow glow = button.glowCaster()->shadow();
        EXPECT_EQ(glow.offset.y(), c.press ? 2 : 5);
        EXPECT_EQ(glow.color.rgb(), Palette::primary().last().rgb());
    }
}

TEST_F(ButtonView, GradientButtonSizeAndHitArea)
{
    GradientButton fixed(QStringLiteral("확인"), ButtonTone::primary, 44);
    EXPECT_EQ(fixed.sizeHint().height(), 44);
    EXPECT_EQ(fixed.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // The last argument changes the size policy alone. The hint stays that of the fixed button,
    // and it is left to a layout to stretch the wide one.
    GradientButton wide(QStringLiteral("확인"), ButtonTone::primary, 44, true);
    EXPECT_EQ(wide.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(wide.sizeHint().width(), fixed.sizeHint().width()) << "the label's own width plus 18 each side";

    // At 120 by 44 the round ends have a radius of 22 and the left one is centred on (22, 22). The
    // point (1, 1) lies 21 away on both axes, about 29.7 in all, and so misses the capsule
    // although it is inside the widget's rectangle.
    fixed.resize(120, 44);
    fixed.show();
    QSignalSpy clicked(&fixed, &QAbstractButton::clicked);
    QTest::mouseClick(&fixed, Qt::LeftButton, {}, QPoint(1, 1)); // outside the capsule's round end
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&fixed, Qt::LeftButton, {}, QPoint(60, 22));
    // The spy is not cleared between the clicks, so a count of 1 is this click alone.
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonView, NeutralToneHasNoGlowColourOfItsOwn)
{
    const QList<QColor> neutral = ButtonTones::colors(ButtonTone::neutral);
    ASSERT_EQ(neutral.size(), 2);
    // The two alphas are 0.136 and 0.085. A tolerance of 0.01 forgives rounding and still tells
    // them apart.
    EXPECT_NEAR(neutral[0].alphaF(), 0.85 * 0.16, 0.01);
    EXPECT_NEAR(neutral[1].alphaF(), 0.85 * 0.10, 0.01);
    EXPECT_EQ(ButtonTones::colors(ButtonTone::destructive), Palette::destructive());
}

TEST_F(ButtonView, CleanButtonIsA36PointGradientButtonWithItsTitleAsTooltip)
{
    CleanButton clean(QStringLiteral("캐시 정리 · 1.2 GB"), QStringLiteral("trash"));
    EXPECT_EQ(clean.tone(), ButtonTone::primary);
    EXPECT_EQ(clean.sizeHint().height(), 36);
    EXPECT_EQ(clean.toolTip(), QStringLiteral("캐시 정리 · 1.2 GB"));
    // Same title and same symbol as the clean button, so text and icon cancel out of the
    // comparison and only the extra padding is left.
    GradientButton plain(QStringLiteral("캐시 정리 · 1.2 GB"));
    plain.setSymbol(QStringLiteral("trash"));
    EXPECT_EQ(clean.sizeHint().width(), plain.sizeHint().width() + 8) << "4 more points each side";
    clean.setTitle(QStringLiteral("캐시 정리 · 900 MB"));
    EXPECT_EQ(clean.title(), QStringLiteral("캐시 정리 · 900 MB"));
    EXPECT_EQ(clean.toolTip(), QStringLiteral("캐시 정리 · 900 MB"));

    CleanButton destructive(QStringLiteral("x"), QStringLiteral("trash"), true, true);
    EXPECT_EQ(destructive.tone(), ButtonTone::destructive);
    EXPECT_FALSE(destructive.isEnabled());
}

TEST_F(ButtonView, SecondaryButtonGrowsLessAndFadesWhenDisabled)
{
    SecondaryButton button(QStringLiteral("취소"), 36);
    button.show();
    hoverEnter(&button);
    EXPECT_NEAR(button.currentScale(), 1.02, 1e-9);
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_NEAR(button.currentScale(), 0.97, 1e-9);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    // No leave event was sent, so the button still counts as hovered here. The scale of 1.0 shows
    // that being disabled overrides the hover's 1.02.
    button.setEnabled(false);
    EXPECT_NEAR(button.currentScale(), 1.0, 1e-9);
    EXPECT_NEAR(layerOf(&button)->opacity(), 0.45, 1e-9);
}

TEST_F(ButtonView, TintedButtonFillDeepensWithHoverAndPress)
{
    TintedButton button(QStringLiteral("진단"), Palette::amber());
    button.show();
    EXPECT_NEAR(button.fillOpacity(), 0.13, 1e-9);
    hoverEnter(&button);
    EXPECT_NEAR(button.fillOpacity(), 0.20, 1e-9);
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_NEAR(button.fillOpacity(), 0.26, 1e-9);
    EXPECT_NEAR(layerOf(&button)->scale(), 0.97, 1e-9);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_NEAR(button.fillOpacity(), 0.20, 1e-9) << "released with the pointer still inside";
    EXPECT_EQ(button.height(), 28);
}

TEST_F(ButtonView, TintedButtonStays28PointsWithLargeText)
{
    TintedButton normal(QStringLiteral("지우기"), Palette::rose());
    // Switched between the two constructions, while both hints are read afterwards. The width
    // comparison therefore relies on the first button keeping the text size it was built with.
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    TintedButton large(QStringLiteral("지우기"), Palette::rose());
    EXPECT_EQ(large.sizeHint().height(), 28);
    EXPECT_GT(large.sizeHint().width(), normal.sizeHint().width());
}

TEST_F(ButtonView, TilePressWinsOverHoverForScaleOnly)
{
    TileButton tile(Palette::mint());
    tile.resize(200, 100);
    tile.show();
    EXPECT_NEAR(tile.currentScale(), 1.0, 1e-9);
    // The count is asserted first because first() must not be called on an empty list.
    ASSERT_EQ(layerOf(&tile)->shadows().size(), 1);
    EXPECT_NEAR(layerOf(&tile)->shadows().first().shadow.blur, 3, 1e-9) << "at rest, the card's shadow";
    hoverEnter(&tile);
    EXPECT_NEAR(tile.currentScale(), 1.008, 1e-9);
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_NEAR(tile.currentScale(), 0.985, 1e-9);
    EXPECT_NEAR(tile.washOpacity(), 0.13, 1e-9) << "the wash keeps its hover value";
    // Up from 3 at rest: like the wash, the shadow does not give way to the press, which changes
    // the scale alone.
    EXPECT_NEAR(layerOf(&tile)->shadows().first().shadow.blur, 12, 1e-9);
}

// A button in a parent no larger than itself: its glow still fades out below and beside it, drawn
// in the nearest ancestor with room, instead of ending at the parent's edge.
TEST_F(ButtonView, GradientGlowIsNotCutByATightParent)
{
    QWidget outer;
    outer.resize(400, 200);
    // On a plain white ground any darkening beside the button can only be its glow.
    outer.setAutoFillBackground(true);
    QPalette white = outer.palette();
    white.setColor(QPalette::Window, Qt::white);
    outer.setPalette(white);
    auto* tight = new QWidget(&outer);
    auto* button = new GradientButton(QStringLiteral("Open"), ButtonTone::primary, 36, false, tight);
    button->resize(button->sizeHint());
    // The parent is exactly the button's size and the button sits at its origin, so anything drawn
    // outside this rectangle has to come from the outer widget.
    tight->setGeometry(QRect(QPoint(120, 60), button->size()));
    outer.show();
    QApplication::processEvents();
    const QImage shot = outer.grab().toImage();
    const QRect b(tight->pos(), button->size());
    // The side points sit 6 below the middle because the glow is shifted downwards, by 5 at rest.
    for (const QPoint p : {QPoint(b.center().x(), b.bottom() + 6), QPoint(b.right() + 5, b.center().y() + 6),
                           QPoint(b.left() - 5, b.center().y() + 6)}) {
        const QColor c = shot.pixelColor(p);
        // White adds up to 765, so the sum must be 758 or less: the glow has to take at least 7
        // steps off the three channels together.
        EXPECT_LT(c.red() + c.green() + c.blue(), 3 * 255 - 6)
            << "glow at " << p.x() << "," << p.y() << " beside the tight parent";
    }
}

// A rescan button made while its scan ran shows the short busy text first; once the scan ends its
// title is longer, and the button grows to hold it whole instead of cutting it off.
TEST_F(ButtonView, GlassButtonTakesTheWidthOfItsLabelsNewText)
{
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    auto* label = new RefreshLabel(QStringLiteral("Search Again and Again"), true);
    auto* button = new GlassButton(label);
    row->addWidget(button);
    // The stretch takes up the spare part of the 600, so the button's width follows its hint and
    // not the row's.
    row->addStretch(1);
    host.resize(600, 60);
    host.show();
    QApplication::processEvents();
    const int busyWidth = button->width();

    label->setBusy(false);
    // A changed size hint reaches the layout through a posted event, so the new width can only be
    // seen after the event loop has turned.
    ASSERT_TRUE(test::spinUntil([&] { return button->width() != busyWidth; }));
    EXPECT_EQ(button->width(), button->sizeHint().width());
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the whole title fits";
}

// While the hover eases in, every frame's plate, outline and shadow differ: none is kept as a
// picture. At rest they are kept again, once.
TEST_F(ButtonView, TileEasingIntoItsHoverKeepsNoPicturePerFrame)
{
    Motion::setEnabled(true);
    QWidget window;
    window.resize(300, 200);
    auto* tile = new TileButton(Palette::mint(), &window);
    tile->setGeometry(40, 40, 200, 110);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Draws the resting tile once, so its pictures exist before the counting starts.
    window.grab();

    hoverEnter(tile);
    QVariantAnimation* hover = nullptr;
    // The tile does not hand out its hover animation, so it is looked up as the child that is
    // running right after the pointer enters.
    for (auto* a : tile->findChildren<QVariantAnimation*>())
        if (a->state() == QAbstractAnimation::Running)
            hover = a;
    ASSERT_NE(hover, nullptr);
    // Still running, stepped by hand: no event loop turns between the frames.
    const int before = PaintCache::picturesDrawn();
    for (int frame = 1; frame <= 5; ++frame) {
        // Frames stop at five eighths of the duration, so the animation cannot finish inside the
        // loop and count as settled.
        hover->setCurrentTime(hover->duration() * frame / 8);
        window.grab();
    }
    EXPECT_EQ(PaintCache::picturesDrawn(), before) << "a picture per frame";

    // Setting the time to the full duration ends the animation, which the tile needs before it
    // keeps pictures again.
    hover->setCurrentTime(hover->duration());
    ASSERT_EQ(hover->state(), QAbstractAnimation::Stopped);
    window.grab();
    const int settled = PaintCache::picturesDrawn();
    EXPECT_GT(settled, before) << "at rest the hovered plate is kept";
    // Nothing has changed since the last grab, so this one must be served from the kept pictures
    // and leave the count alone.
    window.grab();
    EXPECT_EQ(PaintCache::picturesDrawn(), settled);
}
