// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/TrashCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/trash/TrashCan.h"
#include "ui/Fonts.h"
#include "ui/GradientButton.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/SecondaryButton.h"
#include "ui/SystemColors.h"

#include <QEvent>
#include <QHBoxLayout>

namespace tidora {

namespace {
// Shows the state of the Trash and turns clicks into signals, leaving the opening, emptying and
// access request to whoever is connected. The owner passes a complete State to setState, which
// derives the can, texts, colours, access link and the empty button's availability from it without
// keeping a copy. Separately, an event filter on the button row follows its width and lets
// fitButtons switch between words and bare symbols.
constexpr int kTrashCardGap = 10;
} // namespace

// Delegating creates the can and the row before the base class is built, so the same two objects
// can go to BigCard and into the members.
TrashCard::TrashCard(QWidget* parent)
    : TrashCard(new TrashCan(0, TrashCan::cardLook(0).colors, 46, false), new QWidget, parent)
{
}

TrashCard::TrashCard(TrashCan* can, QWidget* row, QWidget* parent)
    : BigCard(Palette::primary(), can, row, parent), m_can(can), m_row(row)
{
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kTrashCardGap);
    m_open = new SecondaryButton(L("휴지통 열기"), 44, true);
    m_open->setSymbol(QStringLiteral("folder"));
    m_empty = new GradientButton(L("비우기"), ButtonTone::destructive, 44, true);
    m_empty->setSymbol(QStringLiteral("trash"));
    // What the words need side by side; narrower than that the buttons keep only their symbols.
    m_labelledWidth = m_open->sizeHint().width() + kTrashCardGap + m_empty->sizeHint().width();
    m_open->setToolTip(L("휴지통 열기"));
    m_empty->setToolTip(L("휴지통 비우기"));
    buttons->addWidget(m_open, 1);
    buttons->addWidget(m_empty, 1);
    connect(m_open, &QAbstractButton::clicked, this, &TrashCard::openRequested);
    connect(m_empty, &QAbstractButton::clicked, this, &TrashCard::emptyRequested);

    // The width that matters is the row's own, which the card's layout decides, so the row is
    // watched rather than the card.
    row->installEventFilter(this);

    m_access = new LinkButton(L("전체 디스크 접근 켜기"), 12.5 * Fonts::textScale());
    connect(m_access, &QAbstractButton::clicked, this, &TrashCard::accessRequested);
    setFootnote(m_access);
    m_access->hide();
    // A default State has loaded false, so the card starts out as measuring, with the empty button
    // disabled.
    setState({});
}

// The order of the tests matters: not measured comes before unreadable, and unreadable before a
// freed amount, so a figure never appears for a size that isn't known. An unreadable Trash may
// still be emptied, since its total says nothing about its contents; a readable one with a total
// of 0 may not, nor any while busy is set.
void TrashCard::setState(const State& state)
{
    const qint64 total = state.info.total;
    const bool readable = state.info.readable;
    // Before the first measurement the can is drawn as for 0 bytes, whatever total the state
    // carries.
    const TrashCan::Look look = TrashCan::cardLook(state.loaded ? total : 0);
    m_can->setLevel(look.level);
    m_can->setColors(look.colors);
    m_can->setWiggles(look.wiggles);

    setLabel(state.freed ? L("휴지통을 비워서 늘어났어요") : L("휴지통에 들어 있어요"));
    if (!state.loaded)
        setValue(L("계산 중…"));
    else if (!readable)
        setValue(L("확인 불가"));
    else if (state.freed)
        setValue(QStringLiteral("+") + Fmt::size(*state.freed));
    else
        setValue(Fmt::size(total));
    setValueColor(state.loaded && readable && state.freed ? Palette::mint() : SystemColors::primary());

    if (state.loaded && !readable)
        setDescription(L("휴지통 크기를 보려면 전체 디스크 접근 권한이 필요해요."));
    else if (state.loaded && total == 0)
        setDescription(L("휴지통이 비어 있어요. 정리한 파일은 여기에 쌓이고, 비우기 전까지 되돌릴 수 있어요."));
    else
        setDescription(L("휴지통을 비워야 공간이 실제로 늘어나요. 남길 파일이 없는지 열어서 확인한 뒤 비우세요."));
    m_access->setVisible(state.loaded && !readable);
    // Not before the first measurement: an empty Trash must not be offered for emptying.
    m_empty->setEnabled(state.loaded && !(readable && total == 0) && !state.busy);
}

bool TrashCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && event->type() == QEvent::Resize)
        fitButtons();
    return BigCard::eventFilter(watched, event);
}

void TrashCard::fitButtons()
{
    // m_labelledWidth was measured while both titles were set, as hints taken after they are
    // cleared would be too small. Hints of 120 and 90 with the gap of 10 need 220: a row of 220
    // shows the words, one of 219 just the symbols.
    const bool labelled = m_row->width() >= m_labelledWidth;
    if (labelled == m_labelled)
        return;
    m_labelled = labelled;
    m_open->setTitle(labelled ? L("휴지통 열기") : QString());
    m_empty->setTitle(labelled ? L("비우기") : QString());
    // The gradient button's title clears its tooltip; both keep theirs.
    m_open->setToolTip(L("휴지통 열기"));
    m_empty->setToolTip(L("휴지통 비우기"));
}

} // namespace tidora
