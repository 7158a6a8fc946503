// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonRequests.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/addons/AddonStore.h"
#include "features/addons/VendorFilter.h"

#include "support/TestHome.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks the clean requests built for chosen add-ons and for leftover files, and the search filter
// over vendors. AddonRequests::removal and AddonRequests::leftovers turn a selection into targets,
// consequences and texts; a request's preflight then decides whether it may run, and its
// onComplete takes the moved paths out of the store. What is running comes from a function passed
// in, so the tests choose it: this one reports no applications. Expected texts go through the same
// L and Fmt::size calls as the code under test.
RunningApps nothingRuns()
{
    return RunningApps::fromList({});
}

// The file is ticked from the start. Risk and note are left to the caller because they decide the
// consequence lines of a request.
AddonLeftover addonFile(const QString& url, qint64 size, Risk risk, const QString& note)
{
    return {url, size, risk, note, true};
}

} // namespace

// The two add-ons differ in kind so that each consequence line has one source: titles gives the
// template line and the administrator line, glow gives the plug-in line.
TEST(AddonRequests, RemovalCarriesEachTargetsOwnSizeAndItsConsequences)
{
    MediaAddon glow;
    glow.name = QStringLiteral("Glow");
    glow.kind = AddonKind::of(AddonKind::Case::fxFactory);
    glow.targets = {"/L/Glow.fxpack", "/L/Glow.fxplug", "/L/Glow.fxtemplates"};
    // Runs parallel to targets, so /L/Glow.fxplug has size 7. An even split of the total of 10
    // would give other numbers, which the checks below would catch.
    glow.targetSizes = {1, 7, 2};
    glow.size = 10;
    MediaAddon titles;
    titles.name = QStringLiteral("Titles");
    titles.kind = AddonKind::templateOf(TemplateRoot::titles);
    titles.targets = {"/M/Titles"};
    titles.targetSizes = {5};
    titles.size = 5;
    // The template line takes its number from count, not from the number of targets: it says 0
    // although this add-on has one target.
    titles.count = 0;
    titles.system = true;
    const CleanRequest r = AddonRequests::removal({glow, titles}, QStringLiteral("Maker"), nullptr, &nothingRuns);
    ASSERT_EQ(r.targets.size(), 4);
    EXPECT_EQ(r.targets[0].size, 1);
    EXPECT_EQ(r.targets[1].size, 7);
    EXPECT_EQ(r.targets[3].size, 5);
    QStringList texts;
    for (const Consequence& c : r.consequences) {
        texts << c.text;
        EXPECT_EQ(c.risk, Risk::check);
    }
    // The order is part of the check: templates, plug-ins, then the administrator notice, although
    // glow was passed first.
    EXPECT_EQ(texts,
              (QStringList{L("템플릿 %1$@개가 Final Cut Pro·Motion 목록에서 사라져요. 이 템플릿을 쓴 프로젝트에서는 "
                             "효과가 빠져요.",
                             QStringLiteral("0")),
                           L("이 플러그인 효과가 Final Cut Pro·Motion에서 사라져요."),
                           L("모든 사용자용 위치라 macOS가 관리자 암호를 물어볼 수 있어요.")}));
    EXPECT_EQ(r.historyTitle, L("템플릿·플러그인 정리 · %1$@", QStringLiteral("Maker")));
    // The message counts targets, not add-ons: 3 + 1 = 4 items, and 10 + 5 = 15 for the size.
    EXPECT_EQ(r.message, L("%1$@개 항목, %2$@를 휴지통으로 옮겨요.", QStringLiteral("4"), Fmt::size(15)));
}

TEST(AddonRequests, LeftoversNameTheirMakersAndWhatTheCheckedFilesHold)
{
    AddonStore store;
    const QString prefs = L("설정과 라이선스 정보가 들어 있을 수 있어요.");
    const AddonLeftover a = addonFile("/c/cache", 10, Risk::safe, QStringLiteral("temp"));
    const AddonLeftover b = addonFile("/c/prefs", 2, Risk::check, prefs);
    const AddonLeftover c = addonFile("/b/prefs", 3, Risk::check, prefs);
    // The files carry no maker, so a request has to find the names through the groups in the
    // store.
    store.setLeftovers({{QStringLiteral("CoreMelt"), {a, b}}, {QStringLiteral("Boris FX"), {c}}});
    const CleanRequest r = AddonRequests::leftovers({a, b, c}, &store, &nothingRuns);
    // Boris FX comes first although CoreMelt is the first group in the store.
    EXPECT_EQ(r.historyTitle, L("플러그인 찌꺼기 정리 · %1$@", QStringLiteral("Boris FX 및 CoreMelt")));
    // Files b and c share one note and so share one line; a is covered by the safe line, which
    // makes two lines for three files.
    ASSERT_EQ(r.consequences.size(), 2) << "the safe line and one line per distinct note";
    EXPECT_EQ(r.consequences[0].risk, Risk::safe);
    EXPECT_EQ(r.consequences[1].text, prefs);
    EXPECT_EQ(r.consequences[1].risk, Risk::check);
    EXPECT_EQ(r.targets.size(), 3);

    // Reports a and c as moved while b stayed. Boris FX loses its one file and its group
    // disappears; CoreMelt keeps b.
    r.onComplete({QStringLiteral("/c/cache"), QStringLiteral("/b/prefs")});
    ASSERT_EQ(store.leftovers().size(), 1);
    EXPECT_EQ(store.leftovers()[0].files.size(), 1);

    const AddonLeftover d = addonFile("/r/cache", 1, Risk::safe, {});
    store.setLeftovers(
        {{QStringLiteral("Red Giant"), {d}}, {QStringLiteral("CoreMelt"), {a}}, {QStringLiteral("Boris FX"), {c}}});
    EXPECT_EQ(AddonRequests::leftovers({d, a, c}, &store, &nothingRuns).historyTitle,
              L("플러그인 찌꺼기 정리 · %1$@", L("%1$@ 외 %2$@개", QStringLiteral("Boris FX, CoreMelt"), "1")))
        << "three makers: the first two in string order and the count of the rest";
}

TEST(AddonRequests, ARunningHostBlocksBothRequests)
{
    test::TestHome h;
    const QString fcp = h.app(QStringLiteral("Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut"));
    // The path is captured by value, so each copy of this function held by a request has its own.
    auto running = [fcp] { return RunningApps::fromList({{7, fcp, QStringLiteral("com.apple.FinalCut")}}); };
    MediaAddon item;
    item.name = QStringLiteral("X");
    item.targets = {h.path(QStringLiteral("x"))};
    for (const CleanRequest& r :
         {AddonRequests::removal({item}, QStringLiteral("X"), nullptr, running),
          AddonRequests::leftovers({addonFile(h.path(QStringLiteral("y")), 1, Risk::safe, {})}, nullptr, running)}) {
        // The preflight is a coroutine; waitFor runs the event loop until it ends. A value is the
        // text of the refusal, an empty optional means the request may go on.
        const std::optional<QString> refusal = QCoro::waitFor(r.preflight());
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal,
                  L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", QStringLiteral("Final Cut Pro")));
    }
    // The same item with nothing running passes, so the refusals above come from the open host and
    // not from the item.
    const CleanRequest free = AddonRequests::removal({item}, QStringLiteral("X"), nullptr, &nothingRuns);
    EXPECT_FALSE(QCoro::waitFor(free.preflight()));
}

TEST(AddonRequests, SearchFilter)
{
    auto item = [](const char* name) {
        MediaAddon a;
        a.name = QString::fromUtf8(name);
        return a;
    };
    const QList<AddonVendor> vendors{{QStringLiteral("Red Giant"), {item("Universe"), item("Looks")}},
                                     {QStringLiteral("MotionVFX"), {item("mTitle"), item("mLooks Pack")}}};
    struct Case {
        const char* query;
        QStringList expected;
    };
    // The query is trimmed and compared without regard to case, and a blank one keeps everything.
    // "  RED " matches the vendor Red Giant and so keeps both its items, while "looks" matches no
    // vendor and keeps just the matching item of each.
    const QList<Case> cases{
        {"", {"Red Giant:Universe", "Red Giant:Looks", "MotionVFX:mTitle", "MotionVFX:mLooks Pack"}},
        {" \t ", {"Red Giant:Universe", "Red Giant:Looks", "MotionVFX:mTitle", "MotionVFX:mLooks Pack"}},
        {"  RED ", {"Red Giant:Universe", "Red Giant:Looks"}},
        {"looks", {"Red Giant:Looks", "MotionVFX:mLooks Pack"}},
        {"nothing", {}},
    };
    // Vendor and item are joined into one string, so a row checks the order and the grouping along
    // with the names.
    for (const Case& c : cases) {
        QStringList got;
        for (const AddonVendor& v : filterVendors(vendors, QString::fromUtf8(c.query)))
            for (const MediaAddon& a : v.items)
                got << v.name + QLatin1Char(':') + a.name;
        EXPECT_EQ(got, c.expected) << c.query;
    }
}
