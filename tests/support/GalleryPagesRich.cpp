// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets of the component gallery: buttons, figures, cards and animated layers.
#include "GalleryPages.h"

#include "GallerySheet.h"

#include "core/Localization.h"
#include "ui/ActivityIndicator.h"
#include "ui/BreathingGlow.h"
#include "ui/BusyTag.h"
#include "ui/CardContainer.h"
#include "ui/CleanButton.h"
#include "ui/CountingSize.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/GradientProgressBar.h"
#include "ui/HeroCard.h"
#include "ui/Labels.h"
#include "ui/MeasuringDots.h"
#include "ui/MessageCard.h"
#include "ui/MetaTile.h"
#include "ui/Palette.h"
#include "ui/RefreshLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/ShimmerBand.h"
#include "ui/StorageRing.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/TileButton.h"
#include "ui/TintedButton.h"
#include "ui/ToastView.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace tidora;

namespace tidora::test::gallery {

// Puts components on gallery sheets in their different states and saves each sheet as a picture. A
// sheet is a local variable: widgets go in cell by cell with add, pointer states are queued with
// after, and save renders the sheet at once, so whatever is added or queued later misses the
// picture. The pointers that add returns stay usable until the function ends, when the sheet
// deletes its widgets. The functions pass nothing to one another; what they have in common is the
// output folder and the failure count behind save.
void buttons()
{
    GallerySheet sheet(QStringLiteral("GradientButton (rest, hover, pressed, disabled)"), 4);
    const QList<std::pair<QString, ButtonTone>> tones{{QStringLiteral("primary"), ButtonTone::primary},
                                                      {QStringLiteral("destructive"), ButtonTone::destructive},
                                                      {QStringLiteral("warning"), ButtonTone::warning},
                                                      {QStringLiteral("success"), ButtonTone::success},
                                                      {QStringLiteral("neutral"), ButtonTone::neutral}};
    // Each tone adds four cells to a sheet of four columns, so a tone fills exactly one row: rest,
    // hover, pressed, disabled. Another cell in this loop would shift the states out of their
    // columns.
    for (const auto& [name, tone] : tones) {
        sheet.add(name, new GradientButton(QStringLiteral("계속"), tone, 36));
        // The hover and pressed buttons look like the one at rest when they are added. Their
        // pointers are kept because the state comes from events sent later, when the sheet is on
        // screen.
        auto* hover = sheet.add(name + QStringLiteral(" hover"), new GradientButton(QStringLiteral("계속"), tone, 36));
        auto* pressed =
            sheet.add(name + QStringLiteral(" pressed"), new GradientButton(QStringLiteral("계속"), tone, 36));
        auto* disabled = new GradientButton(QStringLiteral("계속"), tone, 36);
        disabled->setEnabled(false);
        sheet.add(name + QStringLiteral(" disabled"), disabled);
        // The pointers are captured by value, because the action runs inside save, long after
        // these loop variables are gone.
        sheet.after([hover, pressed] {
            GallerySheet::hover(hover);
            GallerySheet::press(pressed);
        });
    }
    // The five tones took 20 cells, so the three heights and the full-width button make up the
    // sixth row.
    for (int h : {34, 42, 44})
        sheet.add(QStringLiteral("height %1").arg(h), new GradientButton(L("켜는 방법 보기"), ButtonTone::primary, h));
    // Stretching takes away the cell's alignment, but the fixed width still holds the button at
    // 260.
    sheet.add(QStringLiteral("full width"),
              sized(new GradientButton(QStringLiteral("확인"), ButtonTone::primary, 44, true), 260), true);
    save(sheet, QStringLiteral("gradient-button"));

    GallerySheet other(QStringLiteral("SecondaryButton, CleanButton, GlassButton"), 4);
    // The four columns again give one row for each kind: the secondary states, then the clean
    // ones, then three glass buttons.
    other.add(QStringLiteral("secondary"), new SecondaryButton(QStringLiteral("취소")));
    auto* sHover = other.add(QStringLiteral("secondary hover"), new SecondaryButton(QStringLiteral("취소")));
    auto* sPressed = other.add(QStringLiteral("secondary pressed"), new SecondaryButton(QStringLiteral("취소")));
    auto* sDisabled = new SecondaryButton(QStringLiteral("취소"), 44);
    sDisabled->setEnabled(false);
    other.add(QStringLiteral("secondary disabled, 44"), sDisabled);
    other.add(QStringLiteral("clean"), new CleanButton(QStringLiteral("캐시 정리 · 1.2 GB"), QStringLiteral("trash")));
    other.add(QStringLiteral("clean destructive"),
              new CleanButton(QStringLiteral("앱 지우기 · 830 MB"), QStringLiteral("trash"), true));
    // This button is disabled through its last constructor argument, unlike the gradient and
    // secondary buttons, which use setEnabled.
    other.add(QStringLiteral("clean disabled"),
              new CleanButton(QStringLiteral("캐시 정리 · 0 KB"), QStringLiteral("trash"), false, true));
    // A fixed width of 170 keeps the long title from widening the button, so the picture shows how
    // the title copes with too little room.
    other.add(QStringLiteral("clean, long title in 170 pt"),
              sized(new CleanButton(QStringLiteral("Move 1,234 items to the Trash · 12.4 GB"), QStringLiteral("trash")),
                    170));
    other.add(QStringLiteral("glass"), new GlassButton(QStringLiteral("다운로드 열기"), QStringLiteral("folder")));
    // GlassButton takes either a title with a symbol or a ready-made label widget. The refresh
    // label uses the second form, with and without its text.
    other.add(QStringLiteral("glass, refresh label"), new GlassButton(new RefreshLabel(L("다시 검사"))));
    other.add(QStringLiteral("glass, symbol only"), new GlassButton(new RefreshLabel()));
    other.after([sHover, sPressed] {
        GallerySheet::hover(sHover);
        GallerySheet::press(sPressed);
    });
    save(other, QStringLiteral("buttons"));

    GallerySheet tiles(QStringLiteral("TileButton, TintedButton"), 3);
    // Builds a new tile on each call, since a widget can sit in one cell only. The tint colours
    // both the tile and its symbol, and the content goes into the layout that body() returns.
    auto makeTile = [](const QColor& tint) {
        auto* tile = new TileButton(tint);
        tile->body()->setContentsMargins(16, 14, 16, 14);
        tile->body()->setSpacing(4);
        tile->body()->addWidget(new SymbolView(QStringLiteral("arrow.down.circle"), 18, tint));
        tile->body()->addWidget(
            Labels::make(QStringLiteral("다시 받을 수 있는 것"), Fonts::headline(), SystemColors::primary()));
        tile->body()->addWidget(Labels::make(QStringLiteral("2.4 GB"), Fonts::system(13), SystemColors::secondary()));
        // One fixed width for all three tiles leaves tint and pointer state as the only
        // differences between them.
        tile->setFixedWidth(200);
        return tile;
    };
    tiles.add(QStringLiteral("tile rest"), makeTile(SystemColors::accent()));
    auto* tHover = tiles.add(QStringLiteral("tile hover"), makeTile(Palette::mint()));
    auto* tPressed = tiles.add(QStringLiteral("tile pressed while hovered"), makeTile(Palette::rose()));
    tiles.add(QStringLiteral("tinted rest"),
              new TintedButton(QStringLiteral("Finder에서 보기"), Palette::tint(), QStringLiteral("folder")));
    auto* nHover =
        tiles.add(QStringLiteral("tinted hover"), new TintedButton(QStringLiteral("진단"), Palette::amber()));
    auto* nPressed =
        tiles.add(QStringLiteral("tinted pressed"), new TintedButton(QStringLiteral("지우기"), Palette::rose()));
    tiles.add(QStringLiteral("tinted, long label in 120 pt"),
              sized(new TintedButton(QStringLiteral("Reveal every leftover in Finder"), Palette::mint()), 120));
    tiles.after([=] {
        GallerySheet::hover(tHover);
        // The pressed widgets get an enter event before the press, the order in which a real
        // pointer causes them. The two earlier sheets press without entering first, so this one
        // shows the two states combined.
        GallerySheet::hover(tPressed);
        GallerySheet::press(tPressed);
        GallerySheet::hover(nHover);
        GallerySheet::hover(nPressed);
        GallerySheet::press(nPressed);
    });
    save(tiles, QStringLiteral("tile-tinted"));
}

// Both cards fit in one row of two columns. The first call passes two button labels and the second
// passes one, which covers both button layouts.
void messages()
{
    // The update questions and the About box, as their sheets show them.
    GallerySheet sheet(QStringLiteral("MessageCard"), 2);
    sheet.add(QStringLiteral("question, two buttons"),
              new MessageCard(MessageCard::symbolArt(QStringLiteral("arrow.down.circle.fill"), Palette::tint()),
                              QStringLiteral("Tidora"), QStringLiteral("Tidora 1.2를 설치할 준비가 됐어요."),
                              L("설치하고 다시 열기"), L("나중에")));
    sheet.add(QStringLiteral("message, one button"),
              new MessageCard(MessageCard::symbolArt(QStringLiteral("info.circle.fill"), Palette::tint()),
                              QStringLiteral("Tidora"), L("Tidora가 이미 실행 중이에요."), L("확인")));
    save(sheet, QStringLiteral("message-card"));
}

// The sheets with a third constructor argument have a fixed width. Their stretched widgets need
// it, as they take their width from the cell rather than from their own content.
void figures()
{
    GallerySheet sizes(QStringLiteral("CountingSize"), 3);
    // The captions name the input, not the text expected in the picture. The last three values
    // cannot be held by a signed 64-bit integer: NaN and infinity have no integer value, and 1e19
    // is above 2^63, about 9.22e18. Casting one of them directly would be undefined behaviour.
    const QList<std::pair<QString, double>> values{
        {QStringLiteral("-5"), -5},
        {QStringLiteral("1 536.9"), 1536.9},
        {QStringLiteral("10 GB"), 10e9},
        {QStringLiteral("NaN"), std::nan("")},
        {QStringLiteral("infinity"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("1e19 (≥ 2^63)"), 1e19}};
    for (const auto& [name, v] : values)
        sizes.add(name, new CountingSize(v, Fonts::system(28, QFont::Bold)));
    save(sizes, QStringLiteral("counting-size"));

    // With one column, a toast gets 640 less the sheet's margins of 32 + 32 and the cell's of 20 +
    // 24, which leaves 532.
    GallerySheet toasts(QStringLiteral("ToastView"), 1, 640);
    // One id serves all the notices that carry an entry. It is made up here and belongs to no
    // recorded cleanup; passing it or leaving it out is what separates the captions with undo from
    // those without.
    const QUuid entry = QUuid::createUuid();
    const QList<std::pair<QString, Toast>> notices{
        {QStringLiteral("success with undo"),
         Toast::make(QStringLiteral("캐시 12개를 휴지통으로 옮겼어요 · 1.2 GB"), Toast::Style::success, entry)},
        {QStringLiteral("success without undo"), Toast::make(QStringLiteral("모두 되돌렸어요"), Toast::Style::success)},
        {QStringLiteral("warning with undo"),
         Toast::make(QStringLiteral("일부는 옮기지 못했어요"), Toast::Style::warning, entry)},
        {QStringLiteral("progress"), Toast::make(QStringLiteral("되돌리는 중…"), Toast::Style::progress)},
        {QStringLiteral("long warning"),
         Toast::make(L("정리 기록을 저장하지 못했어요. 앱을 다시 열면 방금 정리한 항목을 되돌리지 못할 수도 있어요.") +
                         QStringLiteral(" · ") + L("일부는 옮기지 못했어요"),
                     Toast::Style::warning, entry)}};
    for (const auto& [name, toast] : notices) {
        auto* view = new ToastView;
        // The view is created without content, so the toast is set before the sheet measures it.
        view->setToast(toast);
        toasts.add(name, view, true);
    }
    save(toasts, QStringLiteral("toast"));

    // After the side margins and two gaps of 32, the three cells share 760 - 64 - 64 = 632.
    GallerySheet tiles(QStringLiteral("MetaTile"), 3, 760);
    tiles.add(QStringLiteral("size"),
              new MetaTile(QStringLiteral("externaldrive"), QStringLiteral("지우면 확보"), QStringLiteral("1.4 GB"),
                           QStringLiteral("앱과 관련 파일")),
              true);
    tiles.add(QStringLiteral("with badge"),
              new MetaTile(QStringLiteral("clock"), QStringLiteral("마지막 사용"), QStringLiteral("2024. 3. 2."),
                           QStringLiteral("1년 전"), QStringLiteral("오래 안 씀")),
              true);
    tiles.add(QStringLiteral("empty note"),
              new MetaTile(QStringLiteral("calendar"), QStringLiteral("설치한 날"), L("기록 없음"), QString()), true);
    save(tiles, QStringLiteral("meta-tile"));

    GallerySheet heroes(QStringLiteral("HeroCard"), 3, 980);
    // The column has no margins of its own, so the space around the text in the picture is the
    // card's padding alone: 26, 24 or 22.
    auto content = [](const QString& title) {
        auto* w = new QWidget;
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(Labels::make(title, Fonts::system(20, QFont::Bold), SystemColors::primary()));
        column->addWidget(
            Labels::make(QStringLiteral("124.6 GB 사용 가능"), Fonts::system(13), SystemColors::secondary()));
        return w;
    };
    // The tint is a list of colours. The three cards pass the full primary list, a list of one and
    // an empty list.
    heroes.add(QStringLiteral("primary tint, padding 26"),
               new HeroCard(Palette::primary(), 26, content(QStringLiteral("내 Mac"))), true);
    heroes.add(QStringLiteral("one colour, padding 24"),
               new HeroCard({Palette::mint()}, 24, content(QStringLiteral("안전하게 정리"))), true);
    heroes.add(QStringLiteral("no tint, padding 22"), new HeroCard({}, 22, content(QStringLiteral("휴지통"))), true);
    save(heroes, QStringLiteral("hero-card"));

    GallerySheet progress(QStringLiteral("GradientProgressBar (height 8)"), 1, 460);
    // The last two values lie outside the range 0 to 1 and show what the bar does with them. The
    // captions drop trailing zeros, so 0.0 reads "value 0" and 1.0 reads "value 1".
    for (double v : {0.0, 0.35, 1.0, 1.5, -1.0})
        progress.add(QStringLiteral("value %1").arg(v), new GradientProgressBar(v, 8, Palette::primary()), true);
    progress.add(QStringLiteral("value 0.6, no colours: transparent fill, purple shadow"),
                 new GradientProgressBar(0.6, 8, {}), true);
    progress.add(QStringLiteral("value 0.6, height 14, success colours"),
                 new GradientProgressBar(0.6, 14, Palette::success()), true);
    save(progress, QStringLiteral("progress-bar"));

    GallerySheet rings(QStringLiteral("StorageRing (108 pt, line 12)"), 4);
    QLinearGradient used(0, 0, 1, 1);
    // In object mode the points (0, 0) and (1, 1) are fractions of the painted shape's bounds, so
    // the gradient crosses the whole ring. In the default mode they would be coordinates one unit
    // apart, and the ring would show almost nothing but the end colours.
    used.setCoordinateMode(QGradient::ObjectMode);
    used.setColorAt(0, Palette::primary().first());
    used.setColorAt(1, Palette::primary().last());
    // The segments add up to 0.78, so 0.22 of the ring belongs to none of them.
    rings.add(QStringLiteral("used, reclaimable, system"),
              new StorageRing({{0.52, QBrush(used)}, {0.18, Palette::mint()}, {0.08, Palette::amber()}}, 12));
    rings.add(QStringLiteral("one segment of 1"), new StorageRing({{1.0, Palette::tint()}}, 12));
    // The segments add up to 1.3. After the first one's 0.7 only 0.3 of the second one's 0.6 fits
    // into the full turn.
    rings.add(QStringLiteral("sum over 1: cut at twelve"),
              new StorageRing({{0.7, Palette::rose()}, {0.6, Palette::mint()}}, 12));
    // Each small fraction comes twice in a row, so that two segments of the same size touch and
    // the gap between them, or its absence, can be seen.
    rings.add(
        QStringLiteral("0.015 (no gaps) and 0.025"),
        new StorageRing(
            {{0.015, Palette::rose()}, {0.015, Palette::amber()}, {0.025, Palette::mint()}, {0.025, Palette::tint()}},
            12));
    save(rings, QStringLiteral("storage-ring"));
}

// No sheet here queues an action. The states come from constructor arguments and helper calls, so
// there is no pointer to keep for later.
void layers()
{
    GallerySheet sheet(QStringLiteral("BreathingGlow (mid-breath), ShimmerBand, shimmering text"), 3);
    // The button is 46 high, so a corner radius can be at most 23. That is why the cell asking for
    // 40 is captioned with 23, while 12 stays as it is.
    auto glowOver = [](std::optional<qreal> radius) {
        auto* button = new GradientButton(L("켜는 방법 보기"), ButtonTone::primary, 46);
        BreathingGlow::over(button, radius);
        return button;
    };
    sheet.add(QStringLiteral("glow, capsule"), glowOver(std::nullopt));
    sheet.add(QStringLiteral("glow, radius 12"), glowOver(12));
    sheet.add(QStringLiteral("glow, radius 40 → 23"), glowOver(40));
    auto band = [](int w) {
        auto* frame = new QWidget;
        frame->setFixedSize(w, 24);
        // Without this the frame would not paint the window colour set below, and the band would
        // lie on the sheet's own background.
        frame->setAutoFillBackground(true);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, QColor(225, 225, 232));
        frame->setPalette(pal);
        auto* b = new ShimmerBand(frame);
        // The frame has no layout, so the band is placed by hand. Setting it once is enough
        // because the frame's size is fixed.
        b->setGeometry(frame->rect());
        return frame;
    };
    sheet.add(QStringLiteral("band in 60 pt"), band(60));
    sheet.add(QStringLiteral("band in 200 pt"), band(200));
    auto* text = Labels::make(QStringLiteral("검사하는 중… Scanning"), Fonts::system(20, QFont::Bold),
                              SystemColors::secondary());
    // The next cell holds a label with the same text, font and colour but without this call, so
    // the effect can be compared side by side.
    shimmering(text, true);
    sheet.add(QStringLiteral("shimmering text"), text);
    sheet.add(QStringLiteral("same text, not shimmering"),
              Labels::make(QStringLiteral("검사하는 중… Scanning"), Fonts::system(20, QFont::Bold),
                           SystemColors::secondary()));
    save(sheet, QStringLiteral("glow-shimmer"));

    GallerySheet status(QStringLiteral("RefreshLabel, MeasuringDots, BusyTag"), 3);
    status.add(QStringLiteral("refresh, title"), new GlassButton(new RefreshLabel(L("다시 검사"), false)));
    // The second argument marks the label as busy. The next cell combines busy with no title,
    // which leaves the symbol alone.
    status.add(QStringLiteral("refresh, busy"), new GlassButton(new RefreshLabel(L("다시 검사"), true)));
    status.add(QStringLiteral("refresh, no title"), new GlassButton(new RefreshLabel(std::nullopt, true)));
    status.add(QStringLiteral("measuring dots (16 × 12)"), new MeasuringDots);
    status.add(QStringLiteral("busy tag"), new BusyTag(QStringLiteral("크기 계산 중…")));
    // All four sizes share one cell, centred on one line, which makes them easy to compare.
    status.add(QStringLiteral("spinners"), row({new ActivityIndicator(ActivityIndicator::Size::mini),
                                                new ActivityIndicator(ActivityIndicator::Size::small),
                                                new ActivityIndicator(ActivityIndicator::Size::regular),
                                                new ActivityIndicator(ActivityIndicator::Size::large)}));
    save(status, QStringLiteral("status-labels"));

    GallerySheet cards(QStringLiteral("CardContainer"), 3, 900);
    auto body = [] {
        auto* w = new QWidget;
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(Labels::make(L("설정"), Fonts::headline(), SystemColors::primary()));
        column->addWidget(
            Labels::make(QStringLiteral("글자를 조금 더 크게 보여 줘요."), Fonts::body(), SystemColors::secondary()));
        return w;
    };
    cards.add(QStringLiteral("padding 20"), new CardContainer(20, body()), true);
    auto* corner = new QWidget;
    // An empty widget has no height of its own, so without this the block would have nothing to
    // show in its cell.
    corner->setFixedHeight(60);
    corner->setAutoFillBackground(true);
    QPalette pal = corner->palette();
    // The fill makes the card's corners visible: with no padding, the tint reaches right up to
    // them.
    pal.setColor(QPalette::Window, Palette::withOpacity(Palette::tint(), 0.35));
    corner->setPalette(pal);
    cards.add(QStringLiteral("padding 0: content reaches the corners"), new CardContainer(0, corner), true);
    // Without content only the padding is left, 16 + 16 = 32 each way. The cell is not stretched,
    // so the card keeps that size.
    cards.add(QStringLiteral("empty, padding 16 → 32 × 32"), new CardContainer(16));
    save(cards, QStringLiteral("card"));
}

} // namespace tidora::test::gallery
