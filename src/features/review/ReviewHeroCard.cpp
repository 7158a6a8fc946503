// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewHeroCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/PulsingSearchIcon.h"
#include "features/review/ReviewLook.h"
#include "ui/BreathingGlow.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/GradientProgressBar.h"
#include "ui/HeroCard.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/RollingLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/SystemColors.h"
#include "ui/ViewSwap.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace tidora {

namespace {
using Phase = ReviewStore::Phase;

// Hidden copies still count in the layout, so the largest variant sets the column's size.
void reserve(QWidget* w)
{
    // The widget's current policy is copied and one flag changed, so its stretch factors and
    // height-for-width setting survive; a fresh QSizePolicy would reset them.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The widest a column of texts gets; the card's own column may give way down to `narrowest` when a
// language's buttons or a narrow window need the room, never below its longest word.
void setWidths(QWidget* w, int width, int narrowest)
{
    // When `narrowest` reaches `width`, minimum and maximum meet and the widget becomes rigid: the
    // embedded card passes 255 for both. The plain card passes 420 and 150, so only the maximum is
    // set here and the column may shrink.
    w->setMaximumWidth(width);
    if (narrowest >= width)
        w->setMinimumWidth(width);
}

// Builds one phase's texts, top down, with the spare height gathered below them. The box has no
// parent yet; the grid in the constructor adopts it.
QWidget* column(const QList<QWidget*>& parts, int width, int narrowest)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* w : parts)
        layout->addWidget(w);
    // The room below the texts, which also holds the column at `narrowest` at least.
    layout->addSpacerItem(new QSpacerItem(narrowest, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The spacer was added last, so count() - 1 is its index. As the sole item with a stretch
    // factor it takes the surplus height, and the texts stay together at the top.
    layout->setStretch(layout->count() - 1, 1);
    // The wrapped lines ask for the height they need at the width they get.
    setWidths(box, width, narrowest);
    // Without this the shared grid cell would shrink or grow as the phases swap, since Qt layouts
    // normally ignore hidden widgets.
    reserve(box);
    return box;
}

// A new phase: the old texts and button fade out quickly, the new ones rise 4 points into place as
// they fade in, a little later.
const SwapLeg kLeave{QPoint(), SwapTiming::eased(120, QEasingCurve::InQuad), true, false};
const SwapLeg kEnter{QPoint(0, 4), SwapTiming::eased(220, QEasingCurve::OutQuad, 120), true, false};
// The running step's title fades into the next one's as the steps are marked.
const Spring kStepSpring{0.3, 1.0};

QLabel* wrapped(const QString& text, qreal points)
{
    return Labels::make(text, ReviewLook::font(points), SystemColors::secondary(), true);
}
} // namespace

// Builds the widgets for the three phases once; refresh() later only shows, hides and refills
// them. The texts are stored under the phase's numeric value, and refresh() uses the same index
// for the buttons. It reads nearly all of these members, so it can run only after they exist, at
// the very end.
ReviewHeroCard::ReviewHeroCard(ReviewStore& review, Options options, QWidget* parent)
    : QWidget(parent), m_review(review), m_options(std::move(options))
{
    const bool embedded = m_options.embedded;
    const int textWidth = embedded ? 255 : 420;
    const int narrowest = embedded ? textWidth : 150;
    const qreal titlePoints = embedded ? 19 : 22;
    const qreal subPoints = embedded ? 14.5 : 15;
    const qreal buttonHeight = embedded ? 46 : 52;
    const qreal iconSize = embedded ? 64 : (m_options.compact ? 84 : 92);

    auto title = [&](const QString& text) {
        return Labels::make(text, ReviewLook::font(titlePoints, QFont::Bold), SystemColors::primary(), true);
    };

    // Texts by phase.
    const QString idleLine =
        embedded ? L("버튼을 누르면 정리할 것을 찾아 드려요")
                 : L("지워도 다시 받을 수 있는 파일, 개발 도구가 남긴 캐시, Final Cut Pro가 만든 파일을 한 번에 찾아 "
                     "드려요.") +
                       QLatin1Char('\n') + L("찾기만 하고 지우지 않아요. 결과를 보고 고르면 돼요.");
    m_texts[size_t(Phase::idle)] =
        column({title(L("내 Mac 검토하기")), wrapped(idleLine, subPoints)}, textWidth, narrowest);

    // A single space rather than an empty text keeps the height of a line while no step runs.
    // refresh() falls back to the same string, so its first comparison finds nothing to change.
    m_running = Labels::make(QStringLiteral(" "), ReviewLook::font(13.5), SystemColors::secondary(), true);
    m_bar = new GradientProgressBar(0, 8, Palette::primary());
    m_bar->setMaximumWidth(320);
    m_percent =
        new RollingLabel(QStringLiteral("0%"), ReviewLook::font(13, QFont::DemiBold), SystemColors::secondary());
    auto* barRow = new QWidget;
    auto* barLayout = new QHBoxLayout(barRow);
    barLayout->setContentsMargins(0, 6, 0, 0);
    barLayout->setSpacing(12);
    barLayout->addWidget(m_bar, 1);
    barLayout->addWidget(m_percent);
    m_found = new QLabel;
    // refresh() fills this label with markup for bold text, which a plain text format would show
    // as raw tags.
    m_found->setTextFormat(Qt::RichText);
    m_found->setWordWrap(true);
    m_found->setFont(ReviewLook::font(12.5));
    // HexArgb writes the alpha into the colour string; the default form of name() would drop it
    // and give an opaque colour.
    m_found->setStyleSheet(QStringLiteral("color: %1").arg(SystemColors::secondary().name(QColor::HexArgb)));
    m_texts[size_t(Phase::scanning)] =
        column({title(L("Mac을 살펴보는 중이에요")), m_running, barRow, m_found}, textWidth, narrowest);

    m_summary = wrapped(QString(), subPoints);
    m_texts[size_t(Phase::done)] = column({title(L("검토가 끝났어요")), m_summary}, textWidth, narrowest);

    m_textColumn = new QWidget;
    auto* textGrid = new QGridLayout(m_textColumn);
    textGrid->setContentsMargins(0, 0, 0, 0);
    // The three columns lie on top of each other in one cell. Because hidden ones keep their size,
    // the cell is as large as the largest of them, whichever shows.
    for (QWidget* w : m_texts)
        textGrid->addWidget(w, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    setWidths(m_textColumn, textWidth, narrowest);

    // Buttons by phase.
    auto* start = new GradientButton(L("검토 시작"), ButtonTone::primary, buttonHeight, true);
    start->setSymbol(QStringLiteral("magnifyingglass"));
    start->setToolTip(L("검토 시작"));
    // Calling an empty std::function throws std::bad_function_call, so a card built without an
    // action has to test it and ignore the click.
    connect(start, &GradientButton::clicked, this, [this] {
        if (m_options.action)
            m_options.action();
    });
    auto* stop = new SecondaryButton(L("그만두기"), buttonHeight, true);
    stop->setFontSize(15);
    stop->setToolTip(L("그만두기"));
    // This only asks the store to stop. The card changes nothing here and follows when the store
    // emits one of the signals connected below.
    connect(stop, &SecondaryButton::clicked, this, [this] { m_review.cancel(); });
    BreathingGlow::over(stop);
    auto* open = new GradientButton(L("결과 보기"), ButtonTone::primary, buttonHeight, true);
    open->setSymbol(QStringLiteral("chevron.right"));
    open->setToolTip(L("결과 보기"));
    connect(open, &GradientButton::clicked, this, [this] {
        if (m_options.onOpen)
            m_options.onOpen();
    });
    // The order must match the numeric order of the phases (idle, scanning, done), because
    // refresh() picks the button with the same index as the texts.
    m_buttons = {start, stop, open};

    m_buttonColumn = new QWidget;
    auto* buttons = new QVBoxLayout(m_buttonColumn);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    auto* stack = new QWidget;
    auto* buttonGrid = new QGridLayout(stack);
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : m_buttons) {
        reserve(b);
        buttonGrid->addWidget(b, 0, 0);
    }
    // Fixed in both directions, the stack stays at its size hint, that of the largest button,
    // instead of stretching with the row.
    stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(stack);
    m_again = new LinkButton(L("다시 검토"), 12.5 * Fonts::textScale());
    // The link shows only after a finished review; its reserved place keeps the main button from
    // moving when it appears.
    reserve(m_again);
    connect(m_again, &LinkButton::clicked, this, [this] {
        if (m_options.action)
            m_options.action();
    });
    buttons->addWidget(m_again, 0, Qt::AlignRight);

    m_icon = new PulsingSearchIcon(iconSize, true);

    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(embedded ? 18 : 24);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // Embedded, the text column is rigid at 255, so a stretch factor would gain nothing. Otherwise
    // it shares the spare width with the empty stretch after it until it reaches 420.
    row->addWidget(m_textColumn, embedded ? 0 : 1, Qt::AlignVCenter);
    if (embedded)
        row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    else
        row->addStretch(1);
    row->addWidget(m_buttonColumn, 0, Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded)
        outer->addWidget(rowWidget);
    else
        outer->addWidget(new HeroCard({QColor::fromRgbF(0.48f, 0.43f, 0.99f), SystemColors::purple()}, 26, rowWidget));

    // The four signals share one slot because refresh() reads the store's state afresh and needs
    // nothing from the signal itself.
    connect(&m_review, &ReviewStore::phaseChanged, this, &ReviewHeroCard::refresh);
    connect(&m_review, &ReviewStore::stepsChanged, this, &ReviewHeroCard::refresh);
    connect(&m_review, &ReviewStore::groupsChanged, this, &ReviewHeroCard::refresh);
    connect(&m_review, &ReviewStore::totalChanged, this, &ReviewHeroCard::refresh);
    // The first call fills the labels and picks the visible phase; with no phase shown before, it
    // does so without animation.
    refresh();
}

// Without `showsProgress` the answer stays idle whatever the store does, so the texts and the
// button are never swapped after the first refresh.
ReviewStore::Phase ReviewHeroCard::displayedPhase() const
{
    return m_options.showsProgress ? m_review.phase() : Phase::idle;
}

// Swaps the visible texts and button if the phase changed, then updates the lines of hidden
// columns too, so that they are current when their phase comes in.
void ReviewHeroCard::refresh()
{
    const Phase shown = displayedPhase();
    // An empty optional differs from any phase, so the first call enters this block with
    // `swapping` false and only sets visibility.
    if (m_shown != shown) {
        const bool swapping = m_shown.has_value();
        // Both swaps are created before the loop hides the outgoing widgets and played after it
        // shows the incoming ones; keep that order.
        ViewSwap texts(swapping ? m_texts[size_t(*m_shown)] : nullptr);
        ViewSwap button(swapping ? m_buttons[size_t(*m_shown)] : nullptr);
        m_shown = shown;
        for (size_t i = 0; i < m_texts.size(); ++i) {
            m_texts[i]->setVisible(i == size_t(shown));
            m_buttons[i]->setVisible(i == size_t(shown));
        }
        if (swapping) {
            texts.play(m_texts[size_t(shown)], kLeave, kEnter);
            button.play(m_buttons[size_t(shown)], kLeave, kEnter);
        }
    }
    // The icon rests only on a card that follows the store and has reached done. A card that stays
    // idle keeps it moving even after a review has finished.
    m_icon->setAnimating(!m_options.showsProgress || m_review.phase() != Phase::done);

    // The first running step in list order gives the line; if several run at once, the later ones
    // are not named.
    QString running = QStringLiteral(" ");
    for (const ReviewStep& step : m_review.steps())
        if (step.state == ReviewStep::State::running) {
            running = step.title;
            break;
        }
    // Progress signals arrive while the same step runs; comparing first keeps them from starting
    // the fade again.
    if (running != m_running->text()) {
        // Texts coming in with a new phase bring their line along.
        const bool fade = !ViewSwap::isEntering(m_texts[size_t(Phase::scanning)]);
        // Created before setText() so that it starts from the old title. With a null widget it is
        // never played, and the text simply changes.
        ViewSwap step(fade ? m_running : nullptr);
        m_running->setText(running);
        if (fade)
            step.play(m_running, kStepSpring);
    }
    // Trimming turns the placeholder space into an empty string, for which Qt shows no tooltip.
    m_running->setToolTip(running.trimmed());
    m_bar->setValue(m_review.progress());
    m_percent->setText(ReviewLook::percent(m_review.progress()));
    m_found->setText(Labels::boldMarkup(ReviewLook::foundSoFar(m_review.steps())));
    // The presence of groups decides the wording, not the size of the total.
    m_summary->setText(m_review.groups().isEmpty()
                           ? L("정리할 게 거의 없어요. 깨끗해요!")
                           : L("%1$@를 찾았어요 · 초록 체크만 미리 골라 뒀어요", Fmt::size(m_review.total())));

    // A card that does not follow the phase never offers the link, even when the store is done.
    const bool again = m_options.showsProgress && m_review.phase() == Phase::done;
    m_again->setEnabled(again);
    m_again->setVisible(again);
}

} // namespace tidora
