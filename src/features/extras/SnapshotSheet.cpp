// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/SnapshotSheet.h"

#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/extras/ExtraStore.h"
#include "features/review/ReviewStore.h"
#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SecondaryButton.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/ViewSwap.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {

// Asks before thinning the local snapshots, runs the work and shows how it ended, with one page
// per phase. The confirm button calls run(), which moves to the working page, waits for the
// thinning and then for a rescan, and ends on the done or failed page. setPhase() makes each
// change: it builds the page, swaps it in, refits the height and then signals. m_message, m_cancel
// and m_thin point into the question page and are null once it is left.
constexpr int kWidth = 440;
constexpr int kSpacing = 16;
// A new phase: the height follows the new content while the old content cross-fades to it.
const Spring kPhaseSpring{0.5, 1.0};

} // namespace

SnapshotSheet::SnapshotSheet(AppModel& model, QWidget* parent)
    : PhasedSheet(kWidth, L("Time Machine 임시 백업을 정리할까요?"), parent), m_model(model)
{
    setReturnCancels(true);
    // The height comes from fit(): the layout's own minimum reckons wrapped texts at a narrower width.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // A scan that ends while the question is up can change the number of snapshots named in it.
    connect(&model.extras(), &ExtraStore::snapshotsChanged, this, &SnapshotSheet::updateMessage);
    m_height = new AnimatedValue(0, this);
    connect(m_height, &AnimatedValue::changed, this, [this](qreal h) { resize(kWidth, qRound(h)); });
    showPage(buildConfirm());
    fit();
    m_cancel->setFocus();
}

void SnapshotSheet::fit()
{
    // As high as the wrapped texts need at the sheet's width; a size hint guesses a narrower one.
    layout()->activate();
    const int height = layout()->totalHeightForWidth(kWidth);
    // Before the sheet is shown the height is set at once, so it opens at full size; later changes
    // of page animate.
    if (isVisible())
        m_height->animateTo(height, kPhaseSpring);
    else
        m_height->set(height);
}

QWidget* SnapshotSheet::buildConfirm()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, kSpacing);
    c->addWidget(new SymbolView(QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90"), 40 * m_scale,
                                SystemColors::blue()),
                 0, Qt::AlignHCenter);
    c->addWidget(centredLabel(L("Time Machine 임시 백업을 정리할까요?"), Fonts::system(15 * m_scale, QFont::Bold),
                              SystemColors::primary()));
    m_message = centredLabel(QString(), Fonts::system(13 * m_scale), SystemColors::secondary());
    c->addWidget(m_message);
    // Fills the empty label through the same path that later follows snapshotsChanged, so the
    // number is there from the start.
    updateMessage();

    auto* warning = new QHBoxLayout;
    warning->setSpacing(0);
    warning->addStretch(1);
    const QFont warningFont = Fonts::system(13 * m_scale, QFont::Medium);
    QWidget* mark = Labels::alignedToFirstLine(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13 * m_scale, Palette::amber()), warningFont);
    warning->addWidget(mark, 0, Qt::AlignTop);
    warning->addSpacing(6);
    const QString warningSource = L("휴지통을 거치지 않아서 되돌릴 수 없어요.");
    QLabel* warningText = Labels::make(warningSource, warningFont, Palette::amber(), true);
    // One line when it fits beside its symbol, else wrapped across the column.
    const int room = kWidth - 2 * kInset - mark->sizeHint().width() - 6;
    // The minimum keeps the label from wrapping too early between the two stretches. With a room
    // of 350, a text 300 wide gets 302 and stays on one line, while one 400 wide gets 350 and
    // wraps.
    warningText->setMinimumWidth(std::min(QFontMetrics(warningFont).horizontalAdvance(warningSource) + 2, room));
    warning->addWidget(warningText, 0, Qt::AlignTop);
    warning->addStretch(1);
    c->addLayout(warning);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new SecondaryButton(L("취소"), 36, true);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The irreversible button answers only a click: no key reaches it unless the user tabs to it.
    m_thin = new GradientButton(L("정리하기"), ButtonTone::destructive, 36, true);
    m_thin->setSymbol(QStringLiteral("trash"));
    connect(m_thin, &QAbstractButton::clicked, this, [this] { run(); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_thin, 1);
    c->addLayout(buttons);
    return page;
}

// Offers no button: the way on is run() calling setPhase() once the thinning and the rescan are
// over.
QWidget* SnapshotSheet::buildWorking()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, kSpacing, 24);
    c->addWidget(new ActivityIndicator(ActivityIndicator::Size::large), 0, Qt::AlignHCenter);
    c->addWidget(
        centredLabel(L("정리하는 중…"), Fonts::system(13 * m_scale, QFont::DemiBold), SystemColors::primary()));
    return page;
}

QWidget* SnapshotSheet::buildDone()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, kSpacing);
    auto* mark = new SymbolView(QStringLiteral("checkmark.circle.fill"), 48 * m_scale, Palette::mint());
    c->addWidget(mark, 0, Qt::AlignHCenter);
    c->addWidget(
        centredLabel(L("임시 백업을 정리했어요"), Fonts::system(15 * m_scale, QFont::Bold), SystemColors::primary()));
    auto* ok = new GradientButton(L("확인"), ButtonTone::primary, 36, true);
    // Success closes with accept(), while cancelling and a failure close with reject(), so the
    // sheet's result tells success from the rest.
    connect(ok, &QAbstractButton::clicked, this, [this] { accept(); });
    c->addWidget(ok);
    mark->bounce();
    return page;
}

QWidget* SnapshotSheet::buildFailed()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, kSpacing);
    c->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 40 * m_scale, Palette::amber()), 0,
                 Qt::AlignHCenter);
    c->addWidget(centredLabel(L("정리하지 못했어요. 잠시 뒤 다시 시도해 주세요."), Fonts::system(13 * m_scale),
                              SystemColors::primary()));
    auto* close = new SecondaryButton(L("닫기"), 36, true);
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    c->addWidget(close);
    return page;
}

QString SnapshotSheet::message() const
{
    return m_message ? m_message->text() : QString();
}

void SnapshotSheet::updateMessage()
{
    if (!m_message)
        return; // the question has been answered
    m_message->setText(L("Mac이 스스로 만든 임시 백업 %1$@개를 지워요. Time Machine 백업 디스크에는 영향이 없어요.",
                         Count(m_model.extras().snapshots().size())));
}

QCoro::Task<> SnapshotSheet::run()
{
    // setPhase() leaves the confirm phase before the first wait, so a second click or call returns
    // here and the tool runs at most once per sheet.
    if (m_phase != Phase::confirm)
        co_return;
    setPhase(Phase::working);
    // The stores outlive the sheet; the sheet itself is checked after each wait.
    const Guarded self(this);
    // Taken as references now, because m_model cannot be read through the sheet if it goes away
    // during a wait.
    ExtraStore& extras = m_model.extras();
    ReviewStore& review = m_model.review();
    auto thinning = extras.thinSnapshots();
    const bool ok = co_await thinning;
    // Fresh figures either way: what is left of the snapshots, and the rest of the extras.
    auto rescan = extras.scan();
    co_await rescan;
    if (!self.lost())
        setPhase(ok ? Phase::done : Phase::failed);
    // Stands outside the test above: the review drops its item even when the sheet was destroyed
    // during the work.
    if (ok)
        review.removeItem(QStringLiteral("snapshots"));
}

void SnapshotSheet::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    QWidget* next = nullptr;
    switch (phase) {
    case Phase::confirm:
        return; // never entered again: the next presentation is a new sheet
    case Phase::working:
        next = buildWorking();
        break;
    case Phase::done:
        next = buildDone();
        break;
    case Phase::failed:
        next = buildFailed();
        break;
    }
    // Made from the old page, so it has to come before showPage() replaces that page.
    ViewSwap swap(currentPage());
    // These point into the page being replaced. The rescan in run() can emit snapshotsChanged
    // during the working phase, and updateMessage() relies on the null to leave the old label
    // alone.
    m_message = nullptr;
    m_cancel = nullptr;
    m_thin = nullptr;
    showPage(next);
    // Measured after showPage(), as the height depends on the new page's wrapped texts.
    fit();
    swap.play(next, kPhaseSpring);
    // Sent last, so a listener finds the new page, the null buttons and phase() already in
    // agreement.
    Q_EMIT phaseChanged(phase);
}

} // namespace tidora
