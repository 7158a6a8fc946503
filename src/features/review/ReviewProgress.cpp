// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewProgress.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/PulsingSearchIcon.h"
#include "features/review/ReviewLook.h"
#include "ui/ActivityIndicator.h"
#include "ui/CardContainer.h"
#include "ui/Fonts.h"
#include "ui/GradientProgressBar.h"
#include "ui/Labels.h"
#include "ui/PageHeader.h"
#include "ui/Palette.h"
#include "ui/RiseIn.h"
#include "ui/RollingLabel.h"
#include "ui/SecondaryButton.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

// Builds the fixed frame once and keeps pointers to the parts that change, which refresh then
// fills from the store. The store is held by reference and used by refresh and the stop button, so
// it must outlive this widget.
ReviewProgress::ReviewProgress(ReviewStore& review, QWidget* parent) : QWidget(parent), m_review(review)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new PageHeader(L("내 Mac 검토"), L("약 1분 걸려요. 다른 일을 해도 괜찮아요")));

    auto* card = new CardContainer(26);
    QVBoxLayout* body = card->body();
    body->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    m_icon = new PulsingSearchIcon(74, true);
    top->addWidget(m_icon);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(
        Labels::make(L("Mac을 살펴보는 중이에요"), ReviewLook::font(20, QFont::Bold), SystemColors::primary(), true));
    m_found = new QLabel;
    // refresh sets markup as this label's text; naming the format makes Qt render it instead of
    // guessing from the content.
    m_found->setTextFormat(Qt::RichText);
    m_found->setWordWrap(true);
    m_found->setFont(ReviewLook::font(13.5));
    // HexArgb keeps the colour's alpha, which the default form of name() would drop, turning a
    // translucent colour opaque.
    m_found->setStyleSheet(QStringLiteral("color: %1").arg(SystemColors::secondary().name(QColor::HexArgb)));
    words->addWidget(m_found);
    // The stretch gives the words the spare width, which holds the percentage at the right edge.
    top->addLayout(words, 1);
    top->setAlignment(words, Qt::AlignVCenter);
    m_percent = new RollingLabel(QStringLiteral("0%"), ReviewLook::font(30, QFont::Bold), SystemColors::purple());
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_percent);
    body->addLayout(top);

    m_bar = new GradientProgressBar(0, 8, Palette::primary());
    body->addWidget(m_bar);

    // The step rows get a layout of their own, empty until refresh runs, so they can be replaced
    // without disturbing the bar above or the stop button below.
    m_steps = new QVBoxLayout;
    m_steps->setSpacing(2);
    body->addLayout(m_steps);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Labels::make(L("클라우드(iCloud Drive)는 검사하지 않고, 문서·사진은 지우지 않아요"),
                                   ReviewLook::font(12.5), SystemColors::secondary(), true),
                      1, Qt::AlignVCenter);
    m_stop = new SecondaryButton(L("그만두기"), 36, false);
    // The click only asks the store to cancel; this widget changes when the store's signals lead
    // back to refresh.
    connect(m_stop, &SecondaryButton::clicked, this, [this] { m_review.cancel(); });
    bottom->addWidget(m_stop);
    body->addLayout(bottom);

    riseIn(card, 1);
    column->addWidget(card);

    // Both signals lead to the same full refresh, which reads its values from the store anew, so
    // it does not matter which of them arrives first.
    connect(&m_review, &ReviewStore::stepsChanged, this, &ReviewProgress::refresh);
    connect(&m_review, &ReviewStore::phaseChanged, this, &ReviewProgress::refresh);
    // Shows the store's present state without waiting for a signal. It has to come last, since
    // refresh uses the labels, the bar and the step layout created above.
    refresh();
}

QStringList ReviewProgress::stepTrailers() const
{
    // One entry for each step, in step order, as left by the last refresh; a running step has an
    // empty entry because it shows an indicator instead of words.
    return m_trailers;
}

void ReviewProgress::refresh()
{
    const double progress = m_review.progress();
    m_found->setText(Labels::boldMarkup(ReviewLook::foundSoFar(m_review.steps())));
    m_percent->setText(ReviewLook::percent(progress));
    m_bar->setValue(progress);

    // Rows are rebuilt, not updated. Deleting a row widget also deletes its children and takes it
    // out of the layout; the list must be cleared afterwards, or the next refresh would delete the
    // same pointers again.
    qDeleteAll(m_stepRows);
    m_stepRows.clear();
    m_trailers.clear();
    for (const ReviewStep& step : m_review.steps()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 7, 0, 7);
        line->setSpacing(12);
        const QColor tint = step.state == ReviewStep::State::waiting   ? SystemColors::secondary()
                            : step.state == ReviewStep::State::running ? SystemColors::purple()
                                                                       : Palette::mint();
        auto* symbol = new SymbolView(step.symbol, 16, tint);
        // A slot of fixed width with the symbol centred in it lets the titles start at the same
        // place however wide their symbols are.
        auto* slot = new QWidget;
        slot->setFixedWidth(22);
        auto* centre = new QHBoxLayout(slot);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(symbol, 0, Qt::AlignCenter);
        line->addWidget(slot);
        line->addWidget(
            Labels::make(step.title, ReviewLook::font(14),
                         step.state == ReviewStep::State::waiting ? SystemColors::secondary() : SystemColors::primary(),
                         true),
            1);
        QString trailer;
        switch (step.state) {
        case ReviewStep::State::waiting:
            trailer = L("기다리는 중");
            line->addWidget(Labels::make(trailer, ReviewLook::font(13), SystemColors::tertiary()));
            break;
        case ReviewStep::State::running:
            line->addWidget(new ActivityIndicator(ActivityIndicator::Size::small));
            break;
        case ReviewStep::State::done: {
            // A finished step that found 0 bytes says so in words; from 1 byte on it shows the
            // size.
            trailer = step.found < 1 ? L("없음") : Fmt::size(step.found);
            auto* done = new QHBoxLayout;
            done->setSpacing(5);
            // The symbol's size is scaled by hand to grow with the label beside it, whose font is
            // already scaled inside ReviewLook::font.
            done->addWidget(
                new SymbolView(QStringLiteral("checkmark.circle.fill"), 13 * Fonts::textScale(), Palette::mint()));
            done->addWidget(Labels::make(trailer, ReviewLook::font(13, QFont::DemiBold), Palette::mint()));
            line->addLayout(done);
            break;
        }
        }
        // Appended for all three states, even when empty, so that an index means the same step
        // here and in m_stepRows.
        m_trailers << trailer;
        m_steps->addWidget(row);
        m_stepRows << row;
    }
}

} // namespace tidora
