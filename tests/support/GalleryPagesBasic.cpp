// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets of the component gallery: palette, symbols, grades, selection and page furniture.
#include "GalleryPages.h"

#include "GallerySheet.h"
#include "Render.h"

#include "core/Localization.h"
#include "ui/ActionBar.h"
#include "ui/Callout.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/Labels.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/PathLabel.h"
#include "ui/Pill.h"
#include "ui/Popover.h"
#include "ui/RefreshLabel.h"
#include "ui/RiskBadge.h"
#include "ui/RiskExplainer.h"
#include "ui/RiskLook.h"
#include "ui/RowContainer.h"
#include "ui/RowHoverOpacity.h"
#include "ui/ScanningView.h"
#include "ui/SecondaryButton.h"
#include "ui/SelectBox.h"
#include "ui/SizeBar.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

using namespace tidora;

namespace tidora::test::gallery {

// Draws the basic interface components in their various states and writes them out as pictures,
// one function per component family. A function fills a GallerySheet with captioned widgets, hands
// states such as pressed, hovered or explainer-open to the sheet through after(), and passes the
// sheet to save(); single close-ups go straight to renderToPng, with failed() counting those that
// cannot be written. The output folder behind out() must be set before these functions run.
// Captions tell the expected look, so a caption and its widget's arguments have to change
// together.
void symbols()
{
    GallerySheet sheet(QStringLiteral("Symbols (regular, bold, in a colour and a gradient)"), 6);
    const QRectF box(0, 0, 17, 17);
    for (const QString& name : Symbols::names()) {
        auto* plain = new SymbolView(name, 16, SystemColors::primary());
        auto* bold = new SymbolView(name, 16, Palette::primary().first());
        bold->setBold(true);
        auto* tinted = new SymbolView(name, 16, Palette::mint());
        tinted->setBrush(Risks::gradient(Risk::danger, box));
        sheet.add(name, row({plain, bold, tinted}, 8));
    }
    // A name that is not in Symbols::names() shows what SymbolView does when it finds no symbol.
    sheet.add(QStringLiteral("(unknown name)"),
              new SymbolView(QStringLiteral("no.such.symbol"), 16, SystemColors::primary()));
    save(sheet, QStringLiteral("symbols"));
}

void riskBadges()
{
    GallerySheet sheet(QStringLiteral("RiskBadge"), 3);
    for (Risk r : {Risk::safe, Risk::check, Risk::danger}) {
        sheet.add(QStringLiteral("symbol only"), new RiskBadge(r));
        sheet.add(QStringLiteral("with label"), new RiskBadge(r, true));
        auto* open = new RiskBadge(r, true, L("브라우저를 다시 열면 다시 만들어져요."));
        sheet.add(QStringLiteral("explainer open (tinted)"), open);
        // The badge pointer is captured by value because open is a new local in each turn of the
        // loop and is gone by the time a deferred call could run.
        sheet.after([open] { open->setInfoShown(true); });
    }
    save(sheet, QStringLiteral("risk-badge"));
    // The explainer as it floats above an open badge.
    auto* badge = new RiskBadge(Risk::check, true);
    // This badge belongs to no sheet, so it is shown and opened by hand, and pending events are
    // processed before its popover is rendered.
    badge->show();
    badge->setInfoShown(true);
    QApplication::processEvents();
    if (!tidora::test::renderToPng(badge->popover(), out() + QStringLiteral("/risk-popover.png")))
        failed();
    // Deleted only after the rendering, which uses the popover obtained from it.
    delete badge;
    GallerySheet explain(QStringLiteral("RiskExplainer"), 3);
    explain.add(QStringLiteral("safe, with a reason"),
                new RiskExplainer(Risk::safe, QStringLiteral("Safari가 다시 만드는 캐시예요.")));
    // No reason and an empty reason are different inputs: std::nullopt holds no string, while the
    // QString() in the next cell is a present but empty one.
    explain.add(QStringLiteral("check, no reason"), new RiskExplainer(Risk::check, std::nullopt));
    explain.add(QStringLiteral("danger, empty reason"), new RiskExplainer(Risk::danger, QString()));
    save(explain, QStringLiteral("risk-explainer"));
}

void selection()
{
    GallerySheet sheet(QStringLiteral("SelectBox"), 7);
    sheet.add(QStringLiteral("off"), new SelectBox(false, false));
    sheet.add(QStringLiteral("on"), new SelectBox(true, false));
    sheet.add(QStringLiteral("partly on"), new SelectBox(false, true));
    // On and partial are separate flags, so both can be set; this cell shows which mark wins.
    sheet.add(QStringLiteral("on + partial"), new SelectBox(true, true));
    sheet.add(QStringLiteral("disabled on"), new SelectBox(true, false, true));
    sheet.add(QStringLiteral("disabled off"), new SelectBox(false, false, true));
    auto* pressed = new SelectBox(true, false);
    sheet.add(QStringLiteral("pressed"), pressed);
    sheet.after([pressed] { GallerySheet::press(pressed); });
    save(sheet, QStringLiteral("select-box"));
    // Close-ups of the small boxes, to check the marks are crisp.
    for (auto [name, on, partial] : {std::tuple{"on", true, false}, std::tuple{"partial", false, true}}) {
        // A parentless box on the stack, destroyed at the end of each turn; the two turns write
        // select-box-zoom-on.png and select-box-zoom-partial.png.
        SelectBox box(on, partial);
        box.show();
        if (!tidora::test::renderToPng(&box, out() + QStringLiteral("/select-box-zoom-%1.png").arg(QLatin1String(name)),
                                       8))
            failed();
    }

    GallerySheet rows(QStringLiteral("RowContainer, PathLabel, RowHoverOpacity"), 1, 560);
    // Builds one list row from real components: a select box, a text column that takes the spare
    // width, a risk badge and a size. addWidget gives each widget to the parent that holds the
    // layout, so the whole row hangs from content.
    auto makeRow = [](bool selected) {
        auto* content = new QWidget;
        auto* box = new QHBoxLayout(content);
        // The nested layouts each clear their margins; otherwise the style's default margins would
        // add up and push the texts away from the row's edges.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        box->addWidget(new SelectBox(selected, false));
        auto* texts = new QWidget;
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(Labels::make(QStringLiteral("com.spotify.client"), Fonts::system(13, QFont::Medium),
                                       SystemColors::primary()));
        // The line and the path go into the same grid cell, so they lie on top of each other and
        // the row keeps its height when one replaces the other on hover.
        auto* stack = new QWidget;
        auto* grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* line = Labels::make(L("지워도 됨"), Fonts::system(12.5), SystemColors::secondary());
        RowHoverOpacity::apply(line, false);
        grid->addWidget(line, 0, 0);
        grid->addWidget(new PathLabel(QStringLiteral("~/Library/Caches/com.spotify.client/Data/very/long/path/to/the/"
                                                     "cache/folder/that/is/cut/in/the/middle")),
                        0, 0);
        column->addWidget(stack);
        box->addWidget(texts, 1);
        box->addWidget(new RiskBadge(Risk::safe));
        box->addWidget(
            Labels::make(QStringLiteral("42.1 MB"), Fonts::system(13, QFont::DemiBold), SystemColors::primary()));
        return new RowContainer(content, selected);
    };
    rows.add(QStringLiteral("rest"), makeRow(false), true);
    // Keeps what add() returns so that the hover can be applied to it below; the rows captioned
    // rest and selected are left alone.
    auto* hovered = rows.add(QStringLiteral("hovered: path shown instead of the line"), makeRow(false), true);
    rows.add(QStringLiteral("selected"), makeRow(true), true);
    auto* both = rows.add(QStringLiteral("selected and hovered"), makeRow(true), true);
    rows.after([hovered, both] {
        GallerySheet::hover(hovered);
        GallerySheet::hover(both);
    });
    save(rows, QStringLiteral("rows"));
}

void furniture()
{
    GallerySheet sheet(QStringLiteral("PageHeader"), 1, 720);
    auto* rescan = new GlassButton(new RefreshLabel(L("다시 검사"), false));
    sheet.add(QStringLiteral("title, subtitle, trailing rescan button"),
              new PageHeader(L("캐시"), QStringLiteral("12곳 · 합계 3.4 GB"), rescan), true);
    sheet.add(QStringLiteral("busy rescan"),
              new PageHeader(L("캐시"), QStringLiteral("12곳 · 합계 3.4 GB"),
                             new GlassButton(new RefreshLabel(L("다시 검사"), true))),
              true);
    sheet.add(QStringLiteral("empty subtitle"), new PageHeader(QStringLiteral("Final Cut Pro"), QString()), true);
    save(sheet, QStringLiteral("page-header"));

    GallerySheet callouts(QStringLiteral("Callout"), 1, 620);
    callouts.add(QStringLiteral("info"),
                 new Callout(Callout::Tone::info, QStringLiteral("lock"),
                             L("일부 폴더를 읽을 권한이 없어요. **전체 디스크 접근 권한**을 켜 주세요.")),
                 true);
    callouts.add(
        QStringLiteral("success"),
        new Callout(Callout::Tone::success, QStringLiteral("checkmark.seal"), QStringLiteral("모두 정리했어요.")),
        true);
    // The text is long enough to need several lines, and it ends with literal HTML tags to show
    // that they are displayed as typed and not read as formatting.
    callouts.add(
        QStringLiteral("warning, long text wraps"),
        new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle.fill"),
                    QStringLiteral("이 앱이 실행 중이에요. 앱을 끝낸 뒤에 정리하면 더 안전해요. 실행 중인 앱의 파일은 "
                                   "건너뛰고, 나머지만 휴지통으로 옮겨요. <b>tags</b> stay as typed.")),
        true);
    callouts.add(QStringLiteral("danger"),
                 new Callout(Callout::Tone::danger, QStringLiteral("hand.raised.fill"), Risks::summary(Risk::danger)),
                 true);
    save(callouts, QStringLiteral("callout"));

    GallerySheet pills(QStringLiteral("Pill"), 3);
    pills.add(QStringLiteral("secondary"), new Pill(QStringLiteral("앱 캐시"), SystemColors::secondary()));
    pills.add(QStringLiteral("mint"), new Pill(L("지워도 됨"), Palette::mint()));
    pills.add(QStringLiteral("amber"), new Pill(QStringLiteral("오래 안 씀"), Palette::amber()));
    pills.add(QStringLiteral("rose"), new Pill(L("지우지 말기"), Palette::rose()));
    pills.add(QStringLiteral("tint"), new Pill(QStringLiteral("English"), Palette::tint()));
    // The fixed width of 110 is what forces the shrinking; the other pills keep their natural
    // width.
    pills.add(QStringLiteral("long text, narrow: shrinks, then elides"),
              sized(new Pill(QStringLiteral("A rather long tag text"), Palette::tint()), 110));
    save(pills, QStringLiteral("pill"));

    GallerySheet bars(QStringLiteral("SizeBar (after growing)"), 1, 420);
    // Fractions inside the range, at both ends and outside it, plus NaN. NaN needs its own case
    // because ordered comparisons with it are false, so a plain range check does not catch it; the
    // caption gives full as the expected result.
    const QList<std::pair<QString, double>> fractions{{QStringLiteral("0 → 4-point stub"), 0},
                                                      {QStringLiteral("-1 → stub"), -1},
                                                      {QStringLiteral("0.25"), 0.25},
                                                      {QStringLiteral("0.5"), 0.5},
                                                      {QStringLiteral("1"), 1},
                                                      {QStringLiteral("2 → full"), 2},
                                                      {QStringLiteral("NaN → full"), std::nan("")}};
    // Paired with fractions by index, seven of each; a fraction added without a colour would make
    // colors[i] read past the end.
    const QList<QColor> colors{Palette::mint(),      Palette::amber(), Palette::rose(), Palette::tint(),
                               SystemColors::blue(), Palette::mint(),  Palette::amber()};
    for (int i = 0; i < fractions.size(); ++i)
        bars.add(fractions[i].first, new SizeBar(fractions[i].second, colors[i]), true);
    save(bars, QStringLiteral("size-bar"));

    GallerySheet states(QStringLiteral("ScanningView, EmptyStateView"), 3, 1100);
    // sized() gets only a width here, so the height is left to the view.
    states.add(QStringLiteral("scanning"), sized(new ScanningView(L("캐시를 살펴보는 중…")), 320), true);
    states.add(QStringLiteral("empty, with message"),
               sized(new EmptyStateView(QStringLiteral("checkmark.seal"), QStringLiteral("정리할 캐시가 없어요"),
                                        QStringLiteral("캐시가 쌓이면 여기에 보여 드릴게요.")),
                     320),
               true);
    states.add(
        QStringLiteral("empty, no message"),
        sized(new EmptyStateView(QStringLiteral("lock.shield"), QStringLiteral("권한을 허용하면 보여 드릴게요")), 320),
        true);
    save(states, QStringLiteral("scanning-empty"));

    GallerySheet bar(QStringLiteral("ActionBar"), 1, 760);
    bar.add(QStringLiteral("summary and buttons"),
            new ActionBar(QStringLiteral("3개 선택 · 1.2 GB"),
                          {new SecondaryButton(QStringLiteral("모두 선택")),
                           new CleanButton(QStringLiteral("캐시 정리 · 1.2 GB"), QStringLiteral("trash"))}),
            true);
    bar.add(QStringLiteral("long summary is cut to one line"),
            new ActionBar(
                QStringLiteral(
                    "아주 긴 요약 문장이 한 줄을 넘으면 끝에서 잘리고, 마우스를 올리면 전체 문장이 보여요 · 12개 선택 "
                    "· 4.2 GB"),
                {new CleanButton(QStringLiteral("정리하기"), QStringLiteral("sparkles"), true)}),
            true);
    save(bar, QStringLiteral("action-bar"));
}

// Turns colours and gradients into swatches of 120 by 40 points. The swatch helper paints any
// brush, and list first turns a list of colours into one; both kinds of gradient are set out over
// the swatch's own area, so their full range of colours is visible.
void palette()
{
    GallerySheet sheet(QStringLiteral("Palette and risk gradients"), 4);
    auto swatch = [](const QBrush& brush) {
        auto* w = new QLabel;
        // Twice the pixels with a device pixel ratio of 2: the pixmap is 240 by 80 pixels, but
        // painting still uses 120 by 40 coordinates, so the edges stay sharp at double scale.
        QPixmap pm(QSize(120, 40) * 2);
        pm.setDevicePixelRatio(2);
        // A new pixmap's contents are undefined, so the corners outside the rounded rectangle need
        // clearing first.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawRoundedRect(QRectF(0, 0, 120, 40), 10, 10);
        // The painter has to finish before the pixmap is handed over; a pixmap should not be
        // copied while it is being painted on.
        p.end();
        w->setPixmap(pm);
        return w;
    };
    auto list = [](const QList<QColor>& colors) {
        QLinearGradient g(0, 0, 120, 0);
        // Spreads the colours evenly: three land at 0, 0.5 and 1. At least two are needed, since a
        // single colour would divide 0 by 0 and give no valid position.
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(qreal(i) / (colors.size() - 1), colors[i]);
        return QBrush(g);
    };
    sheet.add(QStringLiteral("mint"), swatch(Palette::mint()));
    sheet.add(QStringLiteral("amber"), swatch(Palette::amber()));
    sheet.add(QStringLiteral("rose"), swatch(Palette::rose()));
    sheet.add(QStringLiteral("tint"), swatch(Palette::tint()));
    sheet.add(QStringLiteral("primary"), swatch(list(Palette::primary())));
    sheet.add(QStringLiteral("destructive"), swatch(list(Palette::destructive())));
    sheet.add(QStringLiteral("warning"), swatch(list(Palette::warning())));
    sheet.add(QStringLiteral("success"), swatch(list(Palette::success())));
    for (Risk r : {Risk::safe, Risk::check, Risk::danger})
        sheet.add(Risks::label(r), swatch(Risks::gradient(r, QRectF(0, 0, 120, 40))));
    save(sheet, QStringLiteral("palette"));
}

} // namespace tidora::test::gallery
