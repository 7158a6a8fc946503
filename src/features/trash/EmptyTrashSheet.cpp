// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/EmptyTrashSheet.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/trash/EmptyTrashFlow.h"
#include "features/trash/TrashCan.h"
#include "features/trash/TrashStore.h"
#include "features/trash/TrashTone.h"
#include "ui/ActivityIndicator.h"
#include "ui/Callout.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/SecondaryButton.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {

// Shows the pages of emptying the Trash: the question, the progress and the result.
// `EmptyTrashFlow` holds the state and does the work; on each `changed` the sheet reads it back,
// refreshes the question page and swaps the page if the phase moved. The question page is built
// once and kept, because a cancelled run returns to it, while the other pages are built on
// entering their phase. Showing the sheet makes the flow take the record that the user is asked to
// confirm.
QFont boldTitle()
{
    QFont f = Fonts::title3();
    f.setWeight(QFont::Bold);
    return f;
}

} // namespace

// The question page has to exist before the first `updateConfirm` and `showPhase`, which write to
// its widgets and put it on screen. The flow is a child of the sheet and goes with it.
EmptyTrashSheet::EmptyTrashSheet(AppModel& model, HistoryStore& history, QWidget* parent)
    : PhasedSheet(540, L("휴지통을 비울까요?"), parent), m_flow(new EmptyTrashFlow(model, model.trash(), history, this))
{
    m_confirm = buildConfirm();
    connect(m_flow, &EmptyTrashFlow::changed, this, [this] {
        updateConfirm();
        showPhase();
    });
    updateConfirm();
    showPhase();
}

// Creates the can, description, callout and empty button that `updateConfirm` fills in later. The
// description starts without text because its figures come from the flow.
QWidget* EmptyTrashSheet::buildConfirm()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, 16, 0, Qt::AlignHCenter);

    auto* record = new QVBoxLayout;
    record->setSpacing(10);
    m_can = new TrashCan(0.15, TrashTone::amber(), 58, false);
    record->addWidget(m_can, 0, Qt::AlignHCenter);
    record->addWidget(centredLabel(L("휴지통을 비울까요?"), boldTitle(), SystemColors::primary(), false));
    m_description = centredLabel(QString(), Fonts::system(14 * m_scale), SystemColors::secondary());
    record->addWidget(m_description);
    c->addLayout(record);

    m_grew = new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle.fill"),
                         L("휴지통에 새로 들어온 항목이 있어요. 바뀐 내용을 확인하고 다시 눌러 주세요."));
    c->addWidget(m_grew);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(6);
    warning->addStretch(1);
    const QFont warningFont = Fonts::system(13.5 * m_scale);
    warning->addWidget(Labels::alignedToFirstLine(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"),
                                                                 13.5 * m_scale, Palette::rose()),
                                                  warningFont),
                       0, Qt::AlignTop);
    const QString warningSource = L("비우면 **되돌릴 수 없어요.** Tidora의 정리 이력에서도 더는 되돌릴 수 없어요.");
    auto* warningText = new QLabel(Labels::boldMarkup(warningSource));
    warningText->setTextFormat(Qt::RichText);
    warningText->setFont(warningFont);
    warningText->setWordWrap(true);
    Labels::setColor(warningText, SystemColors::primary());
    // One line when it fits beside its symbol, else wrapped across most of the sheet.
    QFont bold = warningText->font();
    bold.setWeight(QFont::Bold);
    // The whole sentence is measured in bold although only the marked part is, so the estimate
    // errs on the wide side; the `**` marks are removed because they are not drawn. A natural
    // width of 390 keeps one line, while 600 is held to 440 and wraps.
    const int natural = QFontMetrics(bold).horizontalAdvance(QString(warningSource).remove(QStringLiteral("**"))) + 4;
    warningText->setMinimumWidth(std::min(natural, 440));
    warning->addWidget(warningText, 0, Qt::AlignTop);
    warning->addStretch(1);
    c->addLayout(warning);

    auto* open = new LinkButton(L("휴지통 열기"), 13.5 * m_scale, QStringLiteral("folder"));
    connect(open, &QAbstractButton::clicked, this, [] { TrashStore::openInFinder(); });
    c->addWidget(open, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = new SecondaryButton(L("취소"), 36, true);
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    m_empty = new GradientButton(L("휴지통 비우기"), ButtonTone::destructive, 36, true);
    m_empty->setSymbol(QStringLiteral("trash"));
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle. A second press during the measuring does nothing, since `run` checks `canEmpty`
    // first.
    connect(m_empty, &QAbstractButton::clicked, this, [this] { m_flow->run(); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_empty, 1);
    c->addLayout(buttons);
    return page;
}

// There is no button here, because an emptying that has started goes to its end.
QWidget* EmptyTrashSheet::buildWorking()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, 14, 24, Qt::AlignHCenter);
    c->addWidget(new ActivityIndicator(ActivityIndicator::Size::large), 0, Qt::AlignHCenter);
    c->addWidget(centredLabel(L("휴지통을 비우는 중…"), Fonts::headline(), SystemColors::primary(), false));
    c->addWidget(centredLabel(L("Finder가 비우고 있어요. 휴지통이 크면 조금 걸릴 수 있어요."),
                              Fonts::system(13 * m_scale), SystemColors::secondary()));
    return page;
}

// Reads the freed size once, while building, so the flow must store it before it enters `done`.
QWidget* EmptyTrashSheet::buildDone()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, 12, 8, Qt::AlignHCenter);
    auto* mark = new SymbolView(QStringLiteral("checkmark.circle.fill"), 56 * m_scale, Palette::mint());
    c->addWidget(mark, 0, Qt::AlignHCenter);
    c->addWidget(centredLabel(L("휴지통을 비웠어요"), boldTitle(), SystemColors::primary(), false));
    // The flow floors the freed size at 0. If 100 bytes were there before and 130 are there
    // afterwards, the result is 0 and this line is left out.
    if (m_flow->freed() >= 1)
        c->addWidget(centredLabel(L("%1$@를 확보했어요", Fmt::size(m_flow->freed())), Fonts::system(14 * m_scale),
                                  SystemColors::secondary()));
    c->addSpacing(6);
    auto* ok = new GradientButton(L("확인"), ButtonTone::primary, 36, true);
    connect(ok, &QAbstractButton::clicked, this, [this] { accept(); });
    c->addWidget(ok);
    mark->bounce();
    return page;
}

// Serves both `failed` and `notAllowed`. The flow stores a message only for `failed`, and does so
// before changing the phase, so it is ready when this page is built.
QWidget* EmptyTrashSheet::buildFailed()
{
    auto* page = new QWidget;
    QVBoxLayout* c = pageColumn(page, 14, 8, Qt::AlignHCenter);
    c->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 40 * m_scale, Palette::amber()), 0,
                 Qt::AlignHCenter);
    c->addWidget(centredLabel(L("휴지통을 다 비우지 못했어요"), boldTitle(), SystemColors::primary(), false));
    c->addWidget(centredLabel(L("사용 중인 파일이 있으면 비울 수 없어요. 그 파일을 쓰는 앱을 닫고 다시 시도해 주세요."),
                              Fonts::system(13.5 * m_scale), SystemColors::secondary()));
    if (!m_flow->message().isEmpty()) {
        const QStringList lines = m_flow->message().split(u'\n');
        // Keeps the first three lines of the message; five lines lose the last two, and a single
        // line passes unchanged.
        QLabel* message =
            centredLabel(lines.mid(0, 3).join(u'\n'), Fonts::monospaced(12 * m_scale), SystemColors::tertiary());
        // Caps the height as well, since a long line that wraps would take more than its share.
        // With a line spacing of 15 the limit is 47.
        message->setMaximumHeight(3 * message->fontMetrics().lineSpacing() + 2);
        c->addWidget(message);
    }
    auto* close = new SecondaryButton(L("닫기"), 36, true);
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    c->addWidget(close);
    return page;
}

QString EmptyTrashSheet::description() const
{
    return m_description->text();
}

// Runs on every `changed`, also while another page is showing, so the widgets of the question page
// must stay alive through all phases.
void EmptyTrashSheet::updateConfirm()
{
    const TrashInfo shown = m_flow->shown();
    // The can has just two levels and does not show proportion: one byte and many gigabytes both
    // give 0.6.
    m_can->setLevel(shown.total > 0 ? 0.6 : 0.15);
    // Without a readable Trash the count and size mean nothing, so the text then speaks of all
    // files and gives no figures.
    m_description->setText(shown.readable ? L("휴지통에 있는 %1$@개, %2$@가 Mac에서 완전히 지워져요.",
                                              Count(shown.count), Fmt::size(shown.total))
                                          : L("휴지통에 있는 파일이 모두 Mac에서 완전히 지워져요."));
    m_grew->setVisible(m_flow->grew());
    // Goes off while the flow measures or a clean-up runs, and comes back through the `changed`
    // that follows.
    m_empty->setEnabled(m_flow->canEmpty());
}

void EmptyTrashSheet::showPhase()
{
    const int phase = int(m_flow->phase());
    // `changed` also fires when the phase stays the same, for instance when the flow raises the
    // cleaning count just after entering `working`. Without this check the page would be rebuilt
    // each time and the bounce on the done page would replay.
    if (phase == m_shownPhase)
        return;
    m_shownPhase = phase;
    QWidget* next = nullptr;
    switch (m_flow->phase()) {
    case EmptyTrashFlow::Phase::confirm:
        next = m_confirm;
        break;
    case EmptyTrashFlow::Phase::working:
        next = buildWorking();
        break;
    case EmptyTrashFlow::Phase::done:
        next = buildDone();
        break;
    case EmptyTrashFlow::Phase::failed:
    case EmptyTrashFlow::Phase::notAllowed: // Tidora's own emptier is never refused this way
        next = buildFailed();
        break;
    }
    showPage(next, m_confirm);
    // The pages differ in height, so the sheet is fitted again after each swap.
    adjustSize();
}

void EmptyTrashSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fixes the record at the moment of showing; until then the description follows the live
    // figures. The flow emits `changed` in this call, which updates the text and the button.
    m_flow->opened();
}

// Translates the flow's phase into the base class's own. `notAllowed` counts as failed, in line
// with the page `showPhase` builds for it.
PhasedSheet::Phase EmptyTrashSheet::phase() const
{
    switch (m_flow->phase()) {
    case EmptyTrashFlow::Phase::confirm:
        return Phase::confirm;
    case EmptyTrashFlow::Phase::working:
        return Phase::working;
    case EmptyTrashFlow::Phase::done:
        return Phase::done;
    case EmptyTrashFlow::Phase::failed:
    case EmptyTrashFlow::Phase::notAllowed:
        break;
    }
    return Phase::failed;
}

} // namespace tidora
