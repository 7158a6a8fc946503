// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SafeCleanCard.h"
#include "features/overview/TrashCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/overview/SpacedText.h"
#include "features/trash/TrashCan.h"
#include "ui/GradientButton.h"
#include "ui/LinkButton.h"
#include "ui/RollingLabel.h"
#include "ui/SecondaryButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

TrashInfo trash(qint64 total, bool readable = true)
{
    TrashInfo info;
    info.total = total;
    info.readable = readable;
    return info;
}

} // namespace

TEST(TrashCard, StatesFromMeasuringToJustEmptied)
{
    const QString emptyText = L("휴지통이 비어 있어요. 정리한 파일은 여기에 쌓이고, 비우기 전까지 되돌릴 수 있어요.");
    const QString emptyIt = L("휴지통을 비워야 공간이 실제로 늘어나요. 남길 파일이 없는지 열어서 확인한 뒤 비우세요.");
    const QString needsAccess = L("휴지통 크기를 보려면 전체 디스크 접근 권한이 필요해요.");
    struct Case {
        const char* name;
        qint64 total;
        bool readable, loaded;
        qint64 freed; // 0: none
        bool busy;
        QString label, value, desc;
        bool emptyEnabled, link;
    };
    const QString holds = L("휴지통에 들어 있어요");
    const Case cases[] = {
        {"not measured yet: never a false empty", 0, true, false, 0, false, holds, L("계산 중…"), emptyIt, false,
         false},
        {"not readable", 0, false, true, 0, false, holds, L("확인 불가"), needsAccess, true, true},
        {"not readable while a clean-up runs", 0, false, true, 0, true, holds, L("확인 불가"), needsAccess, false,
         true},
        {"readable and empty", 0, true, true, 0, false, holds, Fmt::size(0), emptyText, false, false},
        {"holds files", 3'000'000, true, true, 0, false, holds, Fmt::size(3'000'000), emptyIt, true, false},
        {"holds files while a restore runs", 3'000'000, true, true, 0, true, holds, Fmt::size(3'000'000), emptyIt,
         false, false},
        {"just emptied elsewhere", 0, true, true, 7'000'000'000, false, L("휴지통을 비워서 늘어났어요"),
         QStringLiteral("+") + Fmt::size(7'000'000'000), emptyText, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrashCard card;
        card.setState(
            {trash(c.total, c.readable), c.loaded, c.freed ? std::optional<qint64>(c.freed) : std::nullopt, c.busy});
        EXPECT_EQ(card.labelView()->text(), c.label);
        EXPECT_EQ(card.valueView()->text(), c.value);
        EXPECT_EQ(card.descriptionView()->text(), c.desc);
        EXPECT_EQ(card.emptyButton()->isEnabled(), c.emptyEnabled);
        EXPECT_TRUE(card.openButton()->isEnabled());
        EXPECT_EQ(card.accessLink()->isVisibleTo(&card), c.link);
    }
}

TEST(TrashCard, GaugeFollowsTheTotalAndNarrowCardsKeepOnlySymbols)
{
    TrashCard card;
    card.setState({trash(1), true, std::nullopt, false});
    EXPECT_DOUBLE_EQ(card.can()->level(), 0.12);
    card.setState({trash(20'000'000'000), true, std::nullopt, false});
    EXPECT_DOUBLE_EQ(card.can()->level(), 1.0);
    card.setState({trash(9'999'999'999), true, std::nullopt, false});
    EXPECT_EQ(TrashCan::cardLook(9'999'999'999).colors, TrashCan::cardLook(1).colors) << "violet below 10 GB";
    EXPECT_NE(TrashCan::cardLook(10'000'000'000).colors, TrashCan::cardLook(1).colors) << "amber from 10 GB";

    QSignalSpy empty(&card, &TrashCard::emptyRequested);
    QSignalSpy open(&card, &TrashCard::openRequested);
    card.resize(520, 260);
    card.show();
    QApplication::processEvents();
    EXPECT_TRUE(card.labelled());
    EXPECT_EQ(card.emptyButton()->title(), L("비우기"));
    card.resize(200, 260);
    QApplication::processEvents();
    EXPECT_FALSE(card.labelled());
    EXPECT_TRUE(card.emptyButton()->title().isEmpty());
    EXPECT_EQ(card.emptyButton()->toolTip(), L("휴지통 비우기"));
    EXPECT_EQ(card.openButton()->toolTip(), L("휴지통 열기"));
    QTest::mouseClick(card.emptyButton(), Qt::LeftButton, {}, card.emptyButton()->rect().center());
    QTest::mouseClick(card.openButton(), Qt::LeftButton, {}, card.openButton()->rect().center());
    EXPECT_EQ(empty.count(), 1);
    EXPECT_EQ(open.count(), 1);
}

TEST(SafeCleanCard, ButtonAndTextsFollowTheScanTheTotalsAndTheReview)
{
    const QString nothing = L("지금은 바로 지워도 되는 항목이 없어요. 아래 목록에서 하나씩 살펴볼 수 있어요.");
    struct Case {
        const char* name;
        SafeCleanCard::State state;
        QString label, value, desc;
        bool enabled, clicks, link;
    };
    const QString now = L("지금 정리할 수 있어요");
    const QString some =
        L("그중 %1$@는 지워도 되는 것만 골라 뒀어요. 모두 휴지통으로 옮겨서, 비우기 전까지 되돌릴 수 있어요.",
          Fmt::size(500));
    const Case cases[] = {
        {"first quick scan: busy, not dimmed, deaf",
         {0, 0, true, true, false},
         now,
         L("계산 중…"),
         nothing,
         true,
         false,
         false},
        {"a later quick scan keeps the figures",
         {500, 0, true, false, false},
         now,
         Fmt::size(500),
         some,
         true,
         false,
         false},
        {"nothing at all", {0, 0, false, false, false}, now, Fmt::size(0), nothing, false, false, false},
        {"only Final Cut media", {0, 900, false, false, false}, now, Fmt::size(900), nothing, false, false, true},
        {"a review scanning", {500, 0, false, false, true}, now, Fmt::size(500), some, true, false, false},
        {"ready, with Final Cut media too",
         {500, 100, false, false, false},
         now,
         Fmt::size(600),
         some,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeCleanCard card;
        QSignalSpy clean(&card, &SafeCleanCard::cleanRequested);
        QSignalSpy review(&card, &SafeCleanCard::reviewRequested);
        card.resize(520, 260);
        card.show();
        card.setState(c.state);
        QApplication::processEvents();
        EXPECT_EQ(card.labelView()->text(), c.label);
        EXPECT_EQ(card.valueView()->text(), c.value);
        EXPECT_EQ(card.descriptionView()->text(), c.desc);
        EXPECT_EQ(card.button()->isEnabled(), c.enabled);
        EXPECT_EQ(card.takesClicks(), c.clicks);
        EXPECT_EQ(card.reviewLink()->isVisibleTo(&card), c.link);
        card.button()->click();
        EXPECT_EQ(clean.count(), c.clicks ? 1 : 0);
        if (c.link) {
            card.reviewLink()->click();
            EXPECT_EQ(review.count(), 1);
        }
        if (!c.state.smartScanning) {
            EXPECT_EQ(card.button()->title(), L("안전하게 정리하기 · %1$@", Fmt::size(c.state.safeTotal)));
        }
    }
}
