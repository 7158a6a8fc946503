// Renders every shared interface component in each of its states to PNG sheets, in Korean and
// English (and English with the larger text), with motion switched off:
//   tidora-gallery OUT_DIR
#include "support/GallerySheet.h"
#include "support/Render.h"
#include "support/TestHome.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "ui/ActionBar.h"
#include "ui/ActivityIndicator.h"
#include "ui/BreathingGlow.h"
#include "ui/BusyTag.h"
#include "ui/Callout.h"
#include "ui/CardContainer.h"
#include "ui/CleanButton.h"
#include "ui/CountingSize.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/GradientProgressBar.h"
#include "ui/HeroCard.h"
#include "ui/Labels.h"
#include "ui/MeasuringDots.h"
#include "ui/MetaTile.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/PathLabel.h"
#include "ui/Pill.h"
#include "ui/RefreshLabel.h"
#include "ui/RiskBadge.h"
#include "ui/Popover.h"
#include "ui/RiskExplainer.h"
#include "ui/RiskLook.h"
#include "ui/RowContainer.h"
#include "ui/RowHoverOpacity.h"
#include "ui/ScanningView.h"
#include "ui/SecondaryButton.h"
#include "ui/SelectBox.h"
#include "ui/ShimmerBand.h"
#include "ui/SizeBar.h"
#include "ui/StorageRing.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"
#include "ui/TileButton.h"
#include "ui/TintedButton.h"
#include "ui/ToastView.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <cmath>
#include <limits>
#include <tuple>

using namespace tidora;
using tidora::test::GallerySheet;

namespace {

QString g_out;
int g_failures = 0;

void save(GallerySheet& sheet, const QString& name)
{
    if (!sheet.render(g_out + QLatin1Char('/') + name + QStringLiteral(".png")))
        ++g_failures;
}

QWidget* row(const QList<QWidget*>& widgets, int spacing = 12)
{
    auto* w = new QWidget;
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    for (QWidget* child : widgets)
        box->addWidget(child, 0, Qt::AlignVCenter);
    box->addStretch();
    return w;
}

QWidget* sized(QWidget* w, int width, int height = 0)
{
    if (height > 0)
        w->setFixedSize(width, height);
    else
        w->setFixedWidth(width);
    return w;
}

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
    sheet.add(QStringLiteral("(unknown name)"), new SymbolView(QStringLiteral("no.such.symbol"), 16, SystemColors::primary()));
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
        sheet.after([open] { open->setInfoShown(true); });
    }
    save(sheet, QStringLiteral("risk-badge"));
    // The explainer as it floats above an open badge.
    auto* badge = new RiskBadge(Risk::check, true);
    badge->show();
    badge->setInfoShown(true);
    QApplication::processEvents();
    if (!tidora::test::renderToPng(badge->popover(), g_out + QStringLiteral("/risk-popover.png")))
        ++g_failures;
    delete badge;
    GallerySheet explain(QStringLiteral("RiskExplainer"), 3);
    explain.add(QStringLiteral("safe, with a reason"),
                new RiskExplainer(Risk::safe, QStringLiteral("Safari가 다시 만드는 캐시예요.")));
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
    sheet.add(QStringLiteral("on + partial"), new SelectBox(true, true));
    sheet.add(QStringLiteral("disabled on"), new SelectBox(true, false, true));
    sheet.add(QStringLiteral("disabled off"), new SelectBox(false, false, true));
    auto* pressed = new SelectBox(true, false);
    sheet.add(QStringLiteral("pressed"), pressed);
    sheet.after([pressed] { GallerySheet::press(pressed); });
    save(sheet, QStringLiteral("select-box"));
    // Close-ups of the small boxes, to check the marks are crisp.
    for (auto [name, on, partial] : {std::tuple{"on", true, false}, std::tuple{"partial", false, true}}) {
        SelectBox box(on, partial);
        box.show();
        if (!tidora::test::renderToPng(&box, g_out + QStringLiteral("/select-box-zoom-%1.png").arg(QLatin1String(name)), 8))
            ++g_failures;
    }

    GallerySheet rows(QStringLiteral("RowContainer, PathLabel, RowHoverOpacity"), 1, 560);
    auto makeRow = [](bool selected) {
        auto* content = new QWidget;
        auto* box = new QHBoxLayout(content);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        box->addWidget(new SelectBox(selected, false));
        auto* texts = new QWidget;
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(Labels::make(QStringLiteral("com.spotify.client"), Fonts::system(13, QFont::Medium),
                                       SystemColors::primary()));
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
        box->addWidget(Labels::make(QStringLiteral("42.1 MB"), Fonts::system(13, QFont::DemiBold), SystemColors::primary()));
        return new RowContainer(content, selected);
    };
    rows.add(QStringLiteral("rest"), makeRow(false), true);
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
    callouts.add(QStringLiteral("info"), new Callout(Callout::Tone::info, QStringLiteral("lock"),
                                                     L("일부 폴더를 읽을 권한이 없어요. **전체 디스크 접근 권한**을 켜 주세요.")),
                 true);
    callouts.add(QStringLiteral("success"), new Callout(Callout::Tone::success, QStringLiteral("checkmark.seal"),
                                                        QStringLiteral("모두 정리했어요.")),
                 true);
    callouts.add(QStringLiteral("warning, long text wraps"),
                 new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle.fill"),
                             QStringLiteral("이 앱이 실행 중이에요. 앱을 끝낸 뒤에 정리하면 더 안전해요. 실행 중인 앱의 파일은 "
                                            "건너뛰고, 나머지만 휴지통으로 옮겨요. <b>tags</b> stay as typed.")),
                 true);
    callouts.add(QStringLiteral("danger"), new Callout(Callout::Tone::danger, QStringLiteral("hand.raised.fill"),
                                                       Risks::summary(Risk::danger)),
                 true);
    save(callouts, QStringLiteral("callout"));

    GallerySheet pills(QStringLiteral("Pill"), 3);
    pills.add(QStringLiteral("secondary"), new Pill(QStringLiteral("앱 캐시"), SystemColors::secondary()));
    pills.add(QStringLiteral("mint"), new Pill(L("지워도 됨"), Palette::mint()));
    pills.add(QStringLiteral("amber"), new Pill(QStringLiteral("오래 안 씀"), Palette::amber()));
    pills.add(QStringLiteral("rose"), new Pill(L("지우지 말기"), Palette::rose()));
    pills.add(QStringLiteral("tint"), new Pill(QStringLiteral("English"), Palette::tint()));
    pills.add(QStringLiteral("long text, narrow: shrinks, then elides"),
              sized(new Pill(QStringLiteral("A rather long tag text"), Palette::tint()), 110));
    save(pills, QStringLiteral("pill"));

    GallerySheet bars(QStringLiteral("SizeBar (after growing)"), 1, 420);
    const QList<std::pair<QString, double>> fractions{{QStringLiteral("0 → 4-point stub"), 0},
                                                      {QStringLiteral("-1 → stub"), -1},
                                                      {QStringLiteral("0.25"), 0.25},
                                                      {QStringLiteral("0.5"), 0.5},
                                                      {QStringLiteral("1"), 1},
                                                      {QStringLiteral("2 → full"), 2},
                                                      {QStringLiteral("NaN → full"), std::nan("")}};
    const QList<QColor> colors{Palette::mint(), Palette::amber(), Palette::rose(), Palette::tint(),
                               SystemColors::blue(), Palette::mint(), Palette::amber()};
    for (int i = 0; i < fractions.size(); ++i)
        bars.add(fractions[i].first, new SizeBar(fractions[i].second, colors[i]), true);
    save(bars, QStringLiteral("size-bar"));

    GallerySheet states(QStringLiteral("ScanningView, EmptyStateView"), 3, 1100);
    states.add(QStringLiteral("scanning"), sized(new ScanningView(L("캐시를 살펴보는 중…")), 320), true);
    states.add(QStringLiteral("empty, with message"),
               sized(new EmptyStateView(QStringLiteral("checkmark.seal"), QStringLiteral("정리할 캐시가 없어요"),
                                        QStringLiteral("캐시가 쌓이면 여기에 보여 드릴게요.")),
                     320),
               true);
    states.add(QStringLiteral("empty, no message"),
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
            new ActionBar(QStringLiteral("아주 긴 요약 문장이 한 줄을 넘으면 끝에서 잘리고, 마우스를 올리면 전체 문장이 보여요 · 12개 선택 "
                                         "· 4.2 GB"),
                          {new CleanButton(QStringLiteral("정리하기"), QStringLiteral("sparkles"), true)}),
            true);
    save(bar, QStringLiteral("action-bar"));
}

void buttons()
{
    GallerySheet sheet(QStringLiteral("GradientButton (rest, hover, pressed, disabled)"), 4);
    const QList<std::pair<QString, ButtonTone>> tones{{QStringLiteral("primary"), ButtonTone::primary},
                                                      {QStringLiteral("destructive"), ButtonTone::destructive},
                                                      {QStringLiteral("warning"), ButtonTone::warning},
                                                      {QStringLiteral("success"), ButtonTone::success},
                                                      {QStringLiteral("neutral"), ButtonTone::neutral}};
    for (const auto& [name, tone] : tones) {
        sheet.add(name, new GradientButton(QStringLiteral("계속"), tone, 36));
        auto* hover = sheet.add(name + QStringLiteral(" hover"), new GradientButton(QStringLiteral("계속"), tone, 36));
        auto* pressed = sheet.add(name + QStringLiteral(" pressed"), new GradientButton(QStringLiteral("계속"), tone, 36));
        auto* disabled = new GradientButton(QStringLiteral("계속"), tone, 36);
        disabled->setEnabled(false);
        sheet.add(name + QStringLiteral(" disabled"), disabled);
        sheet.after([hover, pressed] {
            GallerySheet::hover(hover);
            GallerySheet::press(pressed);
        });
    }
    for (int h : {34, 42, 44})
        sheet.add(QStringLiteral("height %1").arg(h), new GradientButton(L("켜는 방법 보기"), ButtonTone::primary, h));
    sheet.add(QStringLiteral("full width"), sized(new GradientButton(QStringLiteral("확인"), ButtonTone::primary, 44, true), 260),
              true);
    save(sheet, QStringLiteral("gradient-button"));

    GallerySheet other(QStringLiteral("SecondaryButton, CleanButton, GlassButton"), 4);
    other.add(QStringLiteral("secondary"), new SecondaryButton(QStringLiteral("취소")));
    auto* sHover = other.add(QStringLiteral("secondary hover"), new SecondaryButton(QStringLiteral("취소")));
    auto* sPressed = other.add(QStringLiteral("secondary pressed"), new SecondaryButton(QStringLiteral("취소")));
    auto* sDisabled = new SecondaryButton(QStringLiteral("취소"), 44);
    sDisabled->setEnabled(false);
    other.add(QStringLiteral("secondary disabled, 44"), sDisabled);
    other.add(QStringLiteral("clean"), new CleanButton(QStringLiteral("캐시 정리 · 1.2 GB"), QStringLiteral("trash")));
    other.add(QStringLiteral("clean destructive"),
              new CleanButton(QStringLiteral("앱 지우기 · 830 MB"), QStringLiteral("trash"), true));
    other.add(QStringLiteral("clean disabled"),
              new CleanButton(QStringLiteral("캐시 정리 · 0 KB"), QStringLiteral("trash"), false, true));
    other.add(QStringLiteral("clean, long title in 170 pt"),
              sized(new CleanButton(QStringLiteral("Move 1,234 items to the Trash · 12.4 GB"), QStringLiteral("trash")), 170));
    other.add(QStringLiteral("glass"), new GlassButton(QStringLiteral("다운로드 열기"), QStringLiteral("folder")));
    other.add(QStringLiteral("glass, refresh label"), new GlassButton(new RefreshLabel(L("다시 검사"))));
    other.add(QStringLiteral("glass, symbol only"), new GlassButton(new RefreshLabel()));
    other.after([sHover, sPressed] {
        GallerySheet::hover(sHover);
        GallerySheet::press(sPressed);
    });
    save(other, QStringLiteral("buttons"));

    GallerySheet tiles(QStringLiteral("TileButton, TintedButton"), 3);
    auto makeTile = [](const QColor& tint) {
        auto* tile = new TileButton(tint);
        tile->body()->setContentsMargins(16, 14, 16, 14);
        tile->body()->setSpacing(4);
        tile->body()->addWidget(new SymbolView(QStringLiteral("arrow.down.circle"), 18, tint));
        tile->body()->addWidget(Labels::make(QStringLiteral("다시 받을 수 있는 것"), Fonts::headline(), SystemColors::primary()));
        tile->body()->addWidget(Labels::make(QStringLiteral("2.4 GB"), Fonts::system(13), SystemColors::secondary()));
        tile->setFixedWidth(200);
        return tile;
    };
    tiles.add(QStringLiteral("tile rest"), makeTile(SystemColors::accent()));
    auto* tHover = tiles.add(QStringLiteral("tile hover"), makeTile(Palette::mint()));
    auto* tPressed = tiles.add(QStringLiteral("tile pressed while hovered"), makeTile(Palette::rose()));
    tiles.add(QStringLiteral("tinted rest"), new TintedButton(QStringLiteral("Finder에서 보기"), Palette::tint(), QStringLiteral("folder")));
    auto* nHover = tiles.add(QStringLiteral("tinted hover"), new TintedButton(QStringLiteral("진단"), Palette::amber()));
    auto* nPressed = tiles.add(QStringLiteral("tinted pressed"), new TintedButton(QStringLiteral("지우기"), Palette::rose()));
    tiles.add(QStringLiteral("tinted, long label in 120 pt"),
              sized(new TintedButton(QStringLiteral("Reveal every leftover in Finder"), Palette::mint()), 120));
    tiles.after([=] {
        GallerySheet::hover(tHover);
        GallerySheet::hover(tPressed);
        GallerySheet::press(tPressed);
        GallerySheet::hover(nHover);
        GallerySheet::hover(nPressed);
        GallerySheet::press(nPressed);
    });
    save(tiles, QStringLiteral("tile-tinted"));
}

void figures()
{
    GallerySheet sizes(QStringLiteral("CountingSize"), 3);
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

    GallerySheet toasts(QStringLiteral("ToastView"), 1, 640);
    const QUuid entry = QUuid::createUuid();
    const QList<std::pair<QString, Toast>> notices{
        {QStringLiteral("success with undo"),
         Toast::make(QStringLiteral("캐시 12개를 휴지통으로 옮겼어요 · 1.2 GB"), Toast::Style::success, entry)},
        {QStringLiteral("success without undo"), Toast::make(QStringLiteral("모두 되돌렸어요"), Toast::Style::success)},
        {QStringLiteral("warning with undo"),
         Toast::make(QStringLiteral("일부는 옮기지 못했어요"), Toast::Style::warning, entry)},
        {QStringLiteral("progress"), Toast::make(QStringLiteral("되돌리는 중…"), Toast::Style::progress)}};
    for (const auto& [name, toast] : notices) {
        auto* view = new ToastView;
        view->setToast(toast);
        toasts.add(name, view, true);
    }
    save(toasts, QStringLiteral("toast"));

    GallerySheet tiles(QStringLiteral("MetaTile"), 3, 760);
    tiles.add(QStringLiteral("size"), new MetaTile(QStringLiteral("externaldrive"), QStringLiteral("지우면 확보"),
                                                  QStringLiteral("1.4 GB"), QStringLiteral("앱과 관련 파일")),
              true);
    tiles.add(QStringLiteral("with badge"), new MetaTile(QStringLiteral("clock"), QStringLiteral("마지막 사용"),
                                                        QStringLiteral("2024. 3. 2."), QStringLiteral("1년 전"),
                                                        QStringLiteral("오래 안 씀")),
              true);
    tiles.add(QStringLiteral("empty note"), new MetaTile(QStringLiteral("calendar"), QStringLiteral("설치한 날"),
                                                        L("기록 없음"), QString()),
              true);
    save(tiles, QStringLiteral("meta-tile"));

    GallerySheet heroes(QStringLiteral("HeroCard"), 3, 980);
    auto content = [](const QString& title) {
        auto* w = new QWidget;
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(Labels::make(title, Fonts::system(20, QFont::Bold), SystemColors::primary()));
        column->addWidget(Labels::make(QStringLiteral("124.6 GB 사용 가능"), Fonts::system(13), SystemColors::secondary()));
        return w;
    };
    heroes.add(QStringLiteral("primary tint, padding 26"), new HeroCard(Palette::primary(), 26, content(QStringLiteral("내 Mac"))),
               true);
    heroes.add(QStringLiteral("one colour, padding 24"), new HeroCard({Palette::mint()}, 24, content(QStringLiteral("안전하게 정리"))),
               true);
    heroes.add(QStringLiteral("no tint, padding 22"), new HeroCard({}, 22, content(QStringLiteral("휴지통"))), true);
    save(heroes, QStringLiteral("hero-card"));

    GallerySheet progress(QStringLiteral("GradientProgressBar (height 8)"), 1, 460);
    for (double v : {0.0, 0.35, 1.0, 1.5, -1.0})
        progress.add(QStringLiteral("value %1").arg(v), new GradientProgressBar(v, 8, Palette::primary()), true);
    progress.add(QStringLiteral("value 0.6, no colours: transparent fill, purple shadow"),
                 new GradientProgressBar(0.6, 8, {}), true);
    progress.add(QStringLiteral("value 0.6, height 14, success colours"),
                 new GradientProgressBar(0.6, 14, Palette::success()), true);
    save(progress, QStringLiteral("progress-bar"));

    GallerySheet rings(QStringLiteral("StorageRing (108 pt, line 12)"), 4);
    QLinearGradient used(0, 0, 1, 1);
    used.setCoordinateMode(QGradient::ObjectMode);
    used.setColorAt(0, Palette::primary().first());
    used.setColorAt(1, Palette::primary().last());
    rings.add(QStringLiteral("used, reclaimable, system"),
              new StorageRing({{0.52, QBrush(used)}, {0.18, Palette::mint()}, {0.08, Palette::amber()}}, 12));
    rings.add(QStringLiteral("one segment of 1"), new StorageRing({{1.0, Palette::tint()}}, 12));
    rings.add(QStringLiteral("sum over 1: cut at twelve"),
              new StorageRing({{0.7, Palette::rose()}, {0.6, Palette::mint()}}, 12));
    rings.add(QStringLiteral("0.015 (no gaps) and 0.025"),
              new StorageRing({{0.015, Palette::rose()}, {0.015, Palette::amber()}, {0.025, Palette::mint()},
                               {0.025, Palette::tint()}},
                              12));
    save(rings, QStringLiteral("storage-ring"));
}

void layers()
{
    GallerySheet sheet(QStringLiteral("BreathingGlow (mid-breath), ShimmerBand, shimmering text"), 3);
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
        frame->setAutoFillBackground(true);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, QColor(225, 225, 232));
        frame->setPalette(pal);
        auto* b = new ShimmerBand(frame);
        b->setGeometry(frame->rect());
        return frame;
    };
    sheet.add(QStringLiteral("band in 60 pt"), band(60));
    sheet.add(QStringLiteral("band in 200 pt"), band(200));
    auto* text = Labels::make(QStringLiteral("검사하는 중… Scanning"), Fonts::system(20, QFont::Bold), SystemColors::secondary());
    shimmering(text, true);
    sheet.add(QStringLiteral("shimmering text"), text);
    sheet.add(QStringLiteral("same text, not shimmering"),
              Labels::make(QStringLiteral("검사하는 중… Scanning"), Fonts::system(20, QFont::Bold), SystemColors::secondary()));
    save(sheet, QStringLiteral("glow-shimmer"));

    GallerySheet status(QStringLiteral("RefreshLabel, MeasuringDots, BusyTag"), 3);
    status.add(QStringLiteral("refresh, title"), new GlassButton(new RefreshLabel(L("다시 검사"), false)));
    status.add(QStringLiteral("refresh, busy"), new GlassButton(new RefreshLabel(L("다시 검사"), true)));
    status.add(QStringLiteral("refresh, no title"), new GlassButton(new RefreshLabel(std::nullopt, true)));
    status.add(QStringLiteral("measuring dots (16 × 12)"), new MeasuringDots);
    status.add(QStringLiteral("busy tag"), new BusyTag(QStringLiteral("크기 계산 중…")));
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
        column->addWidget(Labels::make(QStringLiteral("글자를 조금 더 크게 보여 줘요."), Fonts::body(), SystemColors::secondary()));
        return w;
    };
    cards.add(QStringLiteral("padding 20"), new CardContainer(20, body()), true);
    auto* corner = new QWidget;
    corner->setFixedHeight(60);
    corner->setAutoFillBackground(true);
    QPalette pal = corner->palette();
    pal.setColor(QPalette::Window, Palette::withOpacity(Palette::tint(), 0.35));
    corner->setPalette(pal);
    cards.add(QStringLiteral("padding 0: content reaches the corners"), new CardContainer(0, corner), true);
    cards.add(QStringLiteral("empty, padding 16 → 32 × 32"), new CardContainer(16));
    save(cards, QStringLiteral("card"));
}

void palette()
{
    GallerySheet sheet(QStringLiteral("Palette and risk gradients"), 4);
    auto swatch = [](const QBrush& brush) {
        auto* w = new QLabel;
        QPixmap pm(QSize(120, 40) * 2);
        pm.setDevicePixelRatio(2);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawRoundedRect(QRectF(0, 0, 120, 40), 10, 10);
        p.end();
        w->setPixmap(pm);
        return w;
    };
    auto list = [](const QList<QColor>& colors) {
        QLinearGradient g(0, 0, 120, 0);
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

void renderAll(const QString& dir)
{
    g_out = dir;
    QDir().mkpath(dir);
    palette();
    symbols();
    riskBadges();
    selection();
    furniture();
    buttons();
    figures();
    layers();
}

void useLanguage(const QString& code)
{
    LocTables::shared().install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : LocTables::load(code));
    LocState::set(code);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    if (argc < 2) {
        QTextStream(stderr) << "usage: tidora-gallery OUT_DIR\n";
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Read the text-size setting from a throw-away home, never from the user's own settings.
    tidora::test::TestHome home;
    Motion::setEnabled(false);
    for (const QString& code : {QStringLiteral("ko"), QStringLiteral("en")}) {
        useLanguage(code);
        AppPaths::defaults()->setValue(QStringLiteral("largeText"), false);
        renderAll(out + QLatin1Char('/') + code);
    }
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    renderAll(out + QStringLiteral("/en-large"));
    useLanguage(QStringLiteral("ko"));
    QTextStream(stdout) << "gallery written to " << out << (g_failures ? " with failures\n" : "\n");
    return g_failures ? 1 : 0;
}
