// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/AppPaths.h"
#include "ui/ActionBar.h"
#include "ui/BreathingGlow.h"
#include "ui/CardContainer.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/HeroCard.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/MeasuringDots.h"
#include "ui/MetaTile.h"
#include "ui/Overlay.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/RefreshLabel.h"
#include "ui/RollingLabel.h"
#include "ui/ShadowCaster.h"
#include "ui/Shapes.h"
#include "ui/ShimmerBand.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tidora;

// Builds the small widgets and painters of the ui folder one at a time and reads back what they
// settle on: visibility, geometry, fonts, colours or rendered pixels. Tests on this fixture mostly
// handle live widgets, while the plain TEST cases below call static measuring or painting
// functions with numbers or a QImage. Widgets whose visibility is checked are shown first, because
// isVisible() is false for a child of a window that is not. Where the large text setting matters,
// it is written before the widget under test is built. Expected values are spelled out here as
// literals, so a deliberate change of a margin or size has to be made in both places.
class Furniture : public tidora::test::UiTest {};

TEST_F(Furniture, HeaderWithoutSubtitleHasNoSubtitleLine)
{
    // The empty subtitle still has a label object, which is dereferenced here; it is only hidden.
    // The three steps show that setSubtitle() reconsiders the visibility each time, so a line can
    // appear later and go away again.
    PageHeader header(QStringLiteral("캐시"), QString());
    header.show();
    EXPECT_FALSE(header.subtitleLabel()->isVisible());
    header.setSubtitle(QStringLiteral("12 GB"));
    EXPECT_TRUE(header.subtitleLabel()->isVisible());
    header.setSubtitle(QString());
    EXPECT_FALSE(header.subtitleLabel()->isVisible());
}

// Controls too wide to sit beside a long title go below it, inside the header, and come back beside
// it once there is room: a header never pushes its pane wider than the window.
TEST_F(Furniture, HeaderControlsGoBelowTheTextsWhenTheyDoNotFitBeside)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QWidget;
    controls->setFixedSize(300, 28);
    auto* header = new PageHeader(QStringLiteral("Videon mallipohjat ja lisäosat"), QStringLiteral("x"), controls);
    column->addWidget(header);
    column->addStretch(1);
    host.show();
    // The narrowest width at which title and controls fit on one line: the title's hint, a gap of
    // 12 and the 300 of the controls. The cases stay 40 away from it on either side, so a pixel of
    // rounding cannot flip the result.
    const int beside = header->titleLabel()->sizeHint().width() + 12 + 300;
    struct Case {
        const char* name;
        int width;
        int controlsWidth;
        bool besideTexts;
    };
    // The cases run in this order on one and the same header, so each starts from the arrangement
    // the one before left behind. The third proves the way back after the second. The last keeps
    // the window as it is and widens the controls by 80 where only 40 were spare, so the header
    // has to notice a change of its controls and not just of its own width.
    const Case cases[] = {
        {"room for both", beside + 40, 300, true},
        {"too narrow", beside - 40, 300, false},
        {"room again", beside + 40, 300, true},
        {"the controls grow", beside + 40, 380, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls->setFixedWidth(c.controlsWidth);
        host.resize(c.width, 300);
        // Resizing only queues part of the layout work. The second call lets a rearrangement made
        // during the first one settle before any geometry is read.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(header->besideTexts(), c.besideTexts);
        EXPECT_EQ(header->height(), header->sizeHint().height()) << "no room kept for the other arrangement";
        EXPECT_LE(header->minimumSizeHint().width(), c.width);
        EXPECT_EQ(header->width(), c.width);
        // Both rectangles are compared with each other and with header->rect(), which makes sense
        // only while the title label and the controls are direct children of the header and so
        // share its coordinates.
        const QRect title = header->titleLabel()->geometry();
        const QRect shown = controls->geometry();
        EXPECT_TRUE(header->rect().contains(shown)) << "the controls stay inside the header";
        EXPECT_FALSE(title.intersects(shown));
        EXPECT_EQ(shown.right(), header->rect().right()) << "at the right end either way";
        if (!c.besideTexts) {
            EXPECT_GT(shown.top(), header->subtitleLabel()->geometry().bottom());
        }
    }
}

TEST_F(Furniture, TextSizeSettingScalesPointSizesButNotNamedStyles)
{
    // The normal pair is built before the setting changes and measured after it. It has to keep
    // the fonts it was built with, since the ratio of 1.15 below would otherwise come out as 1.
    PageHeader normal(QStringLiteral("캐시"), QStringLiteral("x"));
    EmptyStateView normalEmpty(QStringLiteral("checkmark.seal"), QStringLiteral("없어요"));
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    EXPECT_DOUBLE_EQ(Fonts::textScale(), 1.15);
    PageHeader large(QStringLiteral("캐시"), QStringLiteral("x"));
    EmptyStateView largeEmpty(QStringLiteral("checkmark.seal"), QStringLiteral("없어요"));
    // The title is checked as a ratio because its point size depends on the screen's resolution.
    // The base size is then pinned in pixels through QFontInfo, which reports the font actually
    // resolved.
    EXPECT_NEAR(large.titleLabel()->font().pointSizeF() / normal.titleLabel()->font().pointSizeF(), 1.15, 1e-6);
    EXPECT_NEAR(QFontInfo(normal.titleLabel()->font()).pixelSize(), 26, 0.5);
    EXPECT_GT(largeEmpty.symbolView()->width(), normalEmpty.symbolView()->width());
    EXPECT_EQ(largeEmpty.titleLabel()->font(), normalEmpty.titleLabel()->font()) << "title 3 keeps its size";
}

TEST_F(Furniture, EmptyStateShowsTheMessageOnlyWhenThereIsOne)
{
    EmptyStateView view(QStringLiteral("checkmark.seal"), QStringLiteral("없어요"));
    view.show();
    EXPECT_FALSE(view.messageLabel()->isVisible());
    EXPECT_GE(view.minimumHeight(), 240);
    view.setMessage(QStringLiteral("나중에 보여 드릴게요"));
    EXPECT_TRUE(view.messageLabel()->isVisible());
    EXPECT_EQ(view.symbolView()->color(), SystemColors::green());
}

TEST_F(Furniture, PillTintsWithItsColourExceptTheSecondaryOne)
{
    const Pill secondary(QStringLiteral("앱 캐시"), SystemColors::secondary());
    EXPECT_EQ(secondary.foreground(), SystemColors::secondary());
    // rgb() leaves the alpha out, so this line compares the colour alone and the next one the
    // strength. The tolerance covers alpha held in 8 bits, where 0.15 becomes 38/255, about 0.149.
    EXPECT_EQ(secondary.fill().rgb(), SystemColors::gray().rgb());
    EXPECT_NEAR(secondary.fill().alphaF(), 0.15, 0.005);
    const Pill amber(QStringLiteral("오래 안 씀"), Palette::amber());
    EXPECT_EQ(amber.foreground(), Palette::amber());
    EXPECT_EQ(amber.fill().rgb(), Palette::amber().rgb());
    EXPECT_EQ(amber.toolTip(), QStringLiteral("오래 안 씀"));
}

TEST_F(Furniture, ActionBarTextIsOneLineWithTheWholeTextAsTooltip)
{
    const QString text = QStringLiteral("아주 긴 요약 문장 · 12개 선택 · 4.2 GB");
    ActionBar bar(text, {new QPushButton(QStringLiteral("정리"))});
    EXPECT_EQ(bar.textLabel()->toolTip(), text);
    // The margins are left, top, right, bottom and come to 44, 8, 32 and 24; they are written as
    // sums to keep the two parts of each apart.
    EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(24 + 20, 8, 24 + 8, 8 + 16));
    bar.setText(QStringLiteral("3개 선택"));
    EXPECT_EQ(bar.textLabel()->toolTip(), QStringLiteral("3개 선택"));
}

TEST_F(Furniture, MetaTileBadgeAppearsOnlyWhenGiven)
{
    // Leaving out the last argument still creates a badge pill, which the test dereferences; it
    // just stays hidden.
    MetaTile plain(QStringLiteral("clock"), QStringLiteral("마지막 사용"), QStringLiteral("어제"), QString());
    plain.show();
    EXPECT_FALSE(plain.badgePill()->isVisible());
    MetaTile badged(QStringLiteral("clock"), QStringLiteral("마지막 사용"), QStringLiteral("2024. 3. 2."),
                    QStringLiteral("1년 전"), QStringLiteral("오래 안 씀"));
    badged.show();
    EXPECT_TRUE(badged.badgePill()->isVisible());
    EXPECT_EQ(badged.badgePill()->foreground(), Palette::amber());
    EXPECT_EQ(plain.layout()->contentsMargins(), QMargins(14, 12, 14, 12));
}

TEST_F(Furniture, EmptyCardIsTwicePaddingSquare)
{
    CardContainer card(16);
    card.show();
    // With no content the hint is nothing but the padding on both sides: 16 + 16 = 32 each way.
    EXPECT_EQ(card.sizeHint(), QSize(32, 32));
    CardContainer flush(0, new QLabel(QStringLiteral("x")));
    EXPECT_EQ(flush.body()->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(Furniture, CardShadowFollowsTheCardAndItsBorderStaysOverTheContent)
{
    QWidget page;
    auto* card = new CardContainer(0);
    card->setParent(&page);
    card->setGeometry(40, 40, 200, 100);
    page.show();
    // The caster is searched for under the page, and its geometry is compared directly with the
    // card's. It therefore has to live beside the card in the page's coordinates; as a child of
    // the card it would be clipped to the card's own rectangle.
    auto* caster = page.findChild<ShadowCaster*>();
    ASSERT_NE(caster, nullptr);
    EXPECT_TRUE(caster->isVisible());
    EXPECT_TRUE(caster->geometry().contains(card->geometry()));
    // No event loop turn lies between moving, hiding or showing the card and the check after it,
    // so the caster has to follow at once and not from a queued call.
    card->move(60, 80);
    EXPECT_TRUE(caster->geometry().contains(card->geometry()));
    card->hide();
    EXPECT_FALSE(caster->isVisible());
    card->show();

    auto* overlay = card->findChild<Overlay*>();
    ASSERT_NE(overlay, nullptr);
    card->setContent(new QLabel(QStringLiteral("내용")));
    // Qt paints siblings in the order of the parent's child list, so the last one is on top. The
    // new content joined that list after the overlay existed, which means setContent() has to
    // bring the overlay back to the end.
    const QList<QWidget*> children = card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.last(), overlay) << "the border is drawn after (over) the content";
    EXPECT_EQ(overlay->geometry(), card->rect());

    // The page outlives the card, so the caster would not go away through ordinary child
    // ownership. Sending the deferred deletions covers a caster released with deleteLater(), which
    // otherwise waits for the event loop, and the QPointer turns null once the object is really
    // gone.
    QPointer<ShadowCaster> guard(caster);
    delete card;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Furniture, TallCardRepaintedInStripsMatchesOnePaint)
{
    // A row's repaint strokes only the part of the border near it; the pixels must not change.
    auto* rows = new QWidget;
    rows->setFixedHeight(1600);
    CardContainer card(0, rows);
    card.setFixedSize(300, 1600);
    card.show();
    // render() puts the top left of the region at the given offset. Passing the region's own top
    // left keeps each strip at its place in a card-sized image, so the same x and y can be
    // compared in both images.
    const auto paint = [&card](const QRegion& part) {
        QImage img(card.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        card.render(&img, part.boundingRect().topLeft(), part, QWidget::RenderFlags());
        return img;
    };
    const QImage whole = paint(QRegion(card.rect()));
    // Strips at the top corners, the straight sides, the bottom corners, and inside clear of the edges.
    const QRect strips[] = {QRect(0, 0, 300, 30),     QRect(0, 10, 300, 60),   QRect(0, 700, 300, 40),
                            QRect(0, 1560, 300, 40),  QRect(0, 1500, 300, 100), QRect(120, 800, 50, 30),
                            QRect(290, 790, 10, 20),  QRect(0, 1590, 12, 10)};
    for (const QRect& strip : strips) {
        const QImage part = paint(QRegion(strip));
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops: the strip from 1590 with height 10 ends at 1599, the card's last row.
        // ASSERT stops at the first differing pixel instead of reporting thousands.
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << "strip " << strip.y() << "+" << strip.height()
                                                                << " at " << x << "," << y;
    }
}

TEST(CardBorder, SpanFollowsWhatIsExposed)
{
    const QRectF card(0, 0, 300, 2000);
    // How far the stroked part extends above and below what is exposed: two corner radii plus 2.
    const qreal reach = 2 * CardContainer::kRadius + 2;
    struct Case {
        QRectF exposed;
        QRectF span;
    };
    // A span always has the card's full width or is empty. Exposing y 1000 to 1020 at full width
    // gives 1000 - reach to 1020 + reach, while at the top or bottom the card's edge cuts the
    // extension off. The last two cases differ in their distance from an edge: x = 20 is already
    // clear of the left side, but y = 10 still counts as touching the top.
    const Case cases[] = {
        {card, card},                                                         // all of it
        {QRectF(0, 0, 300, 30), QRectF(0, 0, 300, 30 + reach)},               // the top corners
        {QRectF(0, 1000, 300, 20), QRectF(0, 1000 - reach, 300, 20 + 2 * reach)}, // the sides only
        {QRectF(0, 1990, 300, 10), QRectF(0, 1990 - reach, 300, 10 + reach)}, // the bottom corners
        {QRectF(20, 1000, 200, 20), QRectF()},                                // clear of every edge
        {QRectF(20, 10, 200, 20), QRectF(0, 0, 300, 30 + reach)},             // the top edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardContainer::borderSpan(card, c.exposed), c.span) << c.exposed.y() << "+" << c.exposed.height();
    const QRectF small(0, 0, 300, 60);
    EXPECT_EQ(CardContainer::borderSpan(small, QRectF(0, 20, 300, 10)), small) << "a short card is stroked whole";
}

TEST(Shapes, StrokeInsideNeverReachesPastTheRectangle)
{
    // A stroke centred on the outline would put half its width outside: 0.6 points for the width
    // of 1.2, or 2.4 pixels at the scale of 4 used here, which the check would catch.
    for (qreal width : {0.5, 0.8, 1.0, 1.2}) {
        QImage img(QSize(100, 60) * 4, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(4);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Shapes::strokeInside(p, QRectF(10, 10, 80, 40), 20, Qt::black, width);
        p.end();
        // Nothing left of x = 10 or right of x = 90 (in logical points).
        for (int y = 0; y < img.height(); ++y) {
            // At four pixels per point the rectangle's left edge, x = 10, is the start of column
            // 40 and its right edge, x = 90, the start of column 360. Columns 39 and 360 are thus
            // the nearest ones outside, where even faint antialiasing would show.
            EXPECT_EQ(qAlpha(img.pixel(39, y)), 0) << width;
            EXPECT_EQ(qAlpha(img.pixel(360, y)), 0) << width;
        }
    }
    const QPainterPath path = Shapes::rounded(QRectF(0, 0, 80, 40), 12);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 80, 40));
    // A radius too large for the shape falls back to a capsule.
    EXPECT_EQ(Shapes::rounded(QRectF(0, 0, 80, 20), 40).boundingRect(), QRectF(0, 0, 80, 20));
}

TEST_F(Furniture, GlowAndBandNeverTakeAClick)
{
    QPushButton button(QStringLiteral("켜는 방법 보기"));
    button.resize(160, 46);
    BreathingGlow* glow = BreathingGlow::over(&button);
    button.show();
    EXPECT_EQ(glow->geometry(), button.rect());
    // The glow covers the whole button, so this attribute is what makes Qt pass the mouse on to
    // the control beneath.
    EXPECT_TRUE(glow->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(80, 23));
    EXPECT_EQ(clicked.count(), 1);
    button.resize(200, 40);
    EXPECT_EQ(glow->geometry(), button.rect()) << "the glow follows its control";
    // No radius was given, so it is half the height, and it is worked out again after the resize:
    // 40 / 2 = 20.
    EXPECT_DOUBLE_EQ(glow->effectiveRadius(), 20);
    ShimmerBand band;
    EXPECT_TRUE(band.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(Furniture, InactiveShimmerDrawsThePlainText)
{
    auto render = [](QLabel& label) {
        // The labels are never shown or laid out, so they need a size of their own before
        // rendering. Equal text and font give equal sizes, which matters because comparing two
        // QImages also compares their dimensions.
        label.resize(label.sizeHint());
        QImage img(label.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        label.render(&img);
        return img;
    };
    QLabel plain(QStringLiteral("검사하는 중"));
    QLabel shimmering(QStringLiteral("검사하는 중"));
    tidora::shimmering(&shimmering, true);
    EXPECT_NE(render(plain), render(shimmering)) << "the band shows inside the glyphs";
    // Switching off has to leave no trace of the effect: the same label that just differed must
    // now match the plain one pixel for pixel.
    tidora::shimmering(&shimmering, false);
    EXPECT_EQ(render(plain), render(shimmering));
    QLabel never(QStringLiteral("검사하는 중"));
    tidora::shimmering(&never, false);
    EXPECT_EQ(never.graphicsEffect(), nullptr) << "switching off what was never on adds nothing";
}

TEST_F(Furniture, RefreshLabelReadsScanningWhileBusy)
{
    RefreshLabel label(QStringLiteral("다시 검사"), false);
    EXPECT_EQ(label.shownText(), QStringLiteral("다시 검사"));
    EXPECT_FALSE(label.arrow()->isSpinning());
    label.setBusy(true);
    EXPECT_EQ(label.shownText(), QStringLiteral("살펴보는 중…"));
    EXPECT_TRUE(label.arrow()->isSpinning());
    // Being busy only replaces what is shown, so the label has to keep its own text to return to.
    label.setBusy(false);
    EXPECT_EQ(label.shownText(), QStringLiteral("다시 검사"));
    // Without a text there is nothing to replace: the busy label shows just the spinning arrow and
    // no scanning text.
    RefreshLabel bare(std::nullopt, true);
    EXPECT_TRUE(bare.shownText().isEmpty());
    EXPECT_TRUE(bare.arrow()->isSpinning());
}

TEST_F(Furniture, MeasuringDotsKeepTheirBoxWhateverTheTextSize)
{
    // Set before the dots are built, so that a size scaled at construction would show up as
    // something larger than 16 by 12.
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    MeasuringDots dots;
    EXPECT_EQ(dots.size(), QSize(16, 12));
}

// What scrolls beneath a floating bar or notice must not stay readable through its glass: dark text
// and the light page around it come out almost the same shade.
TEST(Glass, WhatLiesBeneathDoesNotShowThrough)
{
    for (const bool interactive : {false, true}) {
        QImage img(200, 60, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(250, 250, 250));
        QPainter p(&img);
        p.fillRect(QRect(0, 0, 100, 60), QColor(20, 20, 20)); // "text" under the left half
        Glass::paint(p, Shapes::capsule(QRectF(0, 0, 200, 60)), interactive);
        p.end();
        // The two samples mirror each other about x = 100, each 40 pixels from the border between
        // dark and light, so shading that is symmetrical across the capsule cancels out.
        // Uncovered, the halves are 230 grey levels apart (20 against 250); through the glass
        // fewer than 10 may remain.
        const int overText = qGray(img.pixel(60, 42));
        const int overPage = qGray(img.pixel(140, 42));
        EXPECT_LT(std::abs(overText - overPage), 10) << (interactive ? "interactive" : "regular");
    }
}

namespace {
// A Qt message handler is a plain function and cannot capture anything, so the messages are
// gathered in a global list that the test empties before use.
QStringList g_paintWarnings;
void collectPaintWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Messages that do not mention QPainter are dropped, so unrelated output during the test
    // cannot fail it.
    if (message.contains(QLatin1String("QPainter")))
        g_paintWarnings << message;
}
} // namespace

// Rows that collapse to nothing while a clean-up removes them, or grow from nothing while a restore
// brings them back, pass through zero height with their layer on: that draws nothing and says nothing.
TEST_F(Furniture, ALayerOfAnEmptyViewPaintsNothingAndWarnsOfNothing)
{
    QWidget host;
    host.resize(200, 100);
    auto* row = new QWidget(&host);
    LayerEffect::of(row)->setOpacity(0.5);
    // The shadow's own rectangle has no height either, so the shadow has to cope with an empty
    // shape as well as the layer with an empty widget.
    LayerEffect::of(row)->setShadows({{QRectF(0, 0, 100, 0), 4, Shadow{QColor(0, 0, 0, 40), 6, QPointF(0, 2)}}});
    host.show();
    g_paintWarnings.clear();
    // The previous handler is put back before the expectation runs, and nothing in between can
    // leave the test early. Otherwise later tests would lose their messages to the list.
    const QtMessageHandler previous = qInstallMessageHandler(collectPaintWarnings);
    // Height, width and then both are zero, since each alone is enough to leave the layer without
    // a single pixel.
    for (const QSize size : {QSize(100, 0), QSize(0, 30), QSize(0, 0)}) {
        row->setGeometry(QRect(QPoint(10, 10), size));
        QImage img(host.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        host.render(&img);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_paintWarnings.isEmpty()) << g_paintWarnings.join(QLatin1Char('\n')).toStdString();
}

// A large shape's shadow is put together from the blur of a small one with the same corners: it must
// look as if the whole shape had been blurred, along its sides, at its corners and beyond its reach.
TEST_F(Furniture, ALargeShadowMatchesTheWholeShapeBlurred)
{
    const Shadow shadow{QColor(20, 0, 60, 120), 16, QPointF(0, 6)};
    // The fractional origin makes the match hold for shapes that do not lie on whole pixels. The
    // reference shape below shares it, so both top left corners fall on the same pixels.
    const QRectF card(60.3, 50.6, 420, 260);
    QImage drawn(600, 420, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        // The braces end the painter before the image is read further down.
        QPainter p(&drawn);
        shadow.paint(p, card, 18);
    }
    // The reference: the same shadow cut in two across each axis never changes what a pixel shows
    // on either side, so compare with a shape just too small to be pieced together.
    const QRectF small(60.3, 50.6, 70, 70);
    // The samples below stop at x = 93 and y = 98. The small shape's shadow has its far edges at x
    // = 130.3 and y = 126.6, and with a reach of 16 * 1.5 = 24 they affect nothing before 106.3
    // and 102.6. Within the samples both shapes therefore show only their top and left edges.
    QImage whole(600, 420, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
        QPainter p(&whole);
        shadow.paint(p, small, 18);
    }
    // The top-left corner of both lies on the same pixels (same corners, same blur).
    for (int y = 20; y < 100; y += 3)
        for (int x = 30; x < 95; x += 3)
            EXPECT_NEAR(qGray(drawn.pixel(x, y)), qGray(whole.pixel(x, y)), 2) << x << "," << y;
    // Along a side the shadow is even, and it fades out beyond its reach.
    const int below = int(card.bottom() + 6 + 8);
    // The row is 324: the card ends at 310.6, the shadow is moved down by 6, and 8 more is still
    // within its reach. Columns 200 and 350 are both far from the corners, so a seam or a
    // stretched middle piece would show as a difference.
    EXPECT_NEAR(qGray(drawn.pixel(200, below)), qGray(drawn.pixel(350, below)), 1);
    EXPECT_LT(qGray(drawn.pixel(270, below)), 250) << "a shadow below the middle";
    // Row 344 lies 4 beyond the end of the blur, 310.6 + 6 + 24, so the white must be untouched
    // and not merely close to it.
    EXPECT_EQ(qGray(drawn.pixel(270, int(card.bottom() + 6 + 16 * 1.5 + 4))), 255) << "nothing past its reach";
}

// A wrapped title beside a stretch, as the history rows and the application card show theirs, takes
// the width its text needs up to the room the row has, and wraps only where that room runs out.
TEST_F(Furniture, AWrappedTitleBesideAStretchWrapsOnlyWhereItDoesNotFit)
{
    const QFont font = Fonts::system(13, QFont::DemiBold);
    const QString text = QStringLiteral("Xcode DerivedData, npm cache, Gradle caches and two more");
    // Measured with the very font the label gets, so the cases follow whatever font the machine
    // resolves.
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    const int line = QFontMetrics(font).lineSpacing();
    // Widths are relative to the measured text. The 12 spare in the second case is more than the
    // row's spacing of 8, so the text fits even if that spacing is taken off.
    const struct {
        const char* room;
        int width;
        bool oneLine;
    } cases[] = {
        {"twice the text", 2 * needed, true},
        {"the text and a little", needed + 12, true},
        {"two thirds of the text", needed * 2 / 3, false},
        {"a third of the text", needed / 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        QLabel* title = Labels::make(text, font, Qt::black, true);
        layout->addWidget(title);
        layout->addStretch(1);
        // heightForWidth() is negative when nothing in the row depends on its width; 400 then
        // stands in as a height with ample room.
        row.resize(c.width, row.heightForWidth(c.width) > 0 ? row.heightForWidth(c.width) : 400);
        // The row is never shown, so no event would run its layout; activate() hands out the
        // geometry right away.
        layout->activate();
        if (c.oneLine) {
            EXPECT_GE(title->width(), needed);
            // Twice the line spacing separates the cases: one line stays below it, two or more
            // reach it.
            EXPECT_LT(title->heightForWidth(title->width()), 2 * line) << "wrapped with room to spare";
        } else {
            EXPECT_LE(title->width(), c.width);
            EXPECT_GE(title->heightForWidth(title->width()), 2 * line);
        }
    }
}
