// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/downloads/DownloadsCleaning.h"

#include <gtest/gtest.h>

using namespace tidora;
using test::dlItem;

namespace {

// Checks how DownloadsCleaning turns a list of download items into the state of a section's box,
// the text of the bar and a clean-up request. The tests call these functions directly on items
// from dlItem(), with no view in between. warned() adds the warning that a risky item's line in
// the request must quote, and changes only its own copy of the item. Expected texts mostly go
// through L() and Fmt::size(), so the checks follow the application's own wording and number
// format.
DLItem warned(DLItem item, const QString& warn)
{
    item.warn = warn;
    return item;
}

} // namespace

// The section box works on the group's safe items; risky ones are cleared with the rest but never
// ticked by it.
TEST(DownloadsCleaning, SectionBoxWorksOnTheSafeItems)
{
    const auto safe = [](const char* p, bool on) { return dlItem(p, DLGroup::installer, Risk::safe, 1, on); };
    const auto risky = [](const char* p, bool on) { return dlItem(p, DLGroup::installer, Risk::check, 1, on); };
    // `press` lists the paths that a press acts on, and `select` tells whether the press ticks
    // them or clears them.
    struct Case {
        const char* what;
        QList<DLItem> group;
        bool isOn;
        bool isPartial;
        QSet<QString> press;
        bool select;
    };
    // The box is on when the group has safe items and all of them are chosen. With /a chosen and
    // the risky /b not, it is on, and a press clears both paths. With /a chosen, /b not and /c
    // risky, it is partial, and a press ticks /a and /b but leaves /c alone. A group with only
    // risky items is never on and gives a press nothing to do.
    const Case cases[] = {
        {"only risky, none chosen", {risky("/a", false), risky("/b", false)}, false, false, {}, true},
        {"only risky, one chosen by hand", {risky("/a", true), risky("/b", false)}, false, true, {}, true},
        {"every safe chosen, a risky one too",
         {safe("/a", true), risky("/b", true), safe("/c", true)},
         true,
         false,
         {"/a", "/b", "/c"},
         false},
        {"every safe chosen, the risky not", {safe("/a", true), risky("/b", false)}, true, false, {"/a", "/b"}, false},
        {"some safe chosen",
         {safe("/a", true), safe("/b", false), risky("/c", false)},
         false,
         true,
         {"/a", "/b"},
         true},
        {"none chosen", {safe("/a", false), risky("/b", false)}, false, false, {"/a"}, true},
    };
    for (const Case& c : cases) {
        const auto box = DownloadsCleaning::sectionBox(c.group);
        EXPECT_EQ(box.isOn, c.isOn) << c.what;
        EXPECT_EQ(box.isPartial, c.isPartial) << c.what;
        EXPECT_EQ(box.pressPaths, c.press) << c.what;
        EXPECT_EQ(box.selectOnPress, c.select) << c.what;
    }
}

TEST(DownloadsCleaning, BarTellsHowManyAreChosenAndWhetherAllAreSafe)
{
    // With nothing chosen the bar gives a hint instead of a count of zero.
    EXPECT_EQ(DownloadsCleaning::barText({}), L("선택한 항목이 없어요. 지울 파일을 체크해 주세요"));
    const QList<DLItem> safe{dlItem("/a", DLGroup::installer, Risk::safe, 1, true),
                             dlItem("/b", DLGroup::archive, Risk::safe, 1, true)};
    EXPECT_EQ(DownloadsCleaning::barText(safe),
              L("%1$@개 선택", QStringLiteral("2")) + L(" · 모두 지워도 되는 항목이에요"));
    // One risky item is enough to replace the reassuring ending with the number of items to check:
    // 1 of 3 here.
    const QList<DLItem> mixed = safe + QList<DLItem>{dlItem("/c", DLGroup::old, Risk::check, 1, true)};
    EXPECT_EQ(DownloadsCleaning::barText(mixed),
              L("%1$@개 선택", QStringLiteral("3")) + L(" · 확인이 필요한 항목 %1$@개 포함", QStringLiteral("1")));
}

TEST(DownloadsCleaning, RequestSumsUpSafeItemsAndWarnsOfEachRiskyOne)
{
    DLItem archive = dlItem("/h/Downloads/proj.zip", DLGroup::archive, Risk::safe, 2'000'000, true);
    archive.requiresPath = QStringLiteral("/h/Downloads/proj");
    // Safe and risky items are mixed on purpose, so that the grouping of the lines and the order
    // of the targets can be told apart.
    const QList<DLItem> items{
        dlItem("/h/Downloads/Chrome.dmg", DLGroup::installer, Risk::safe, 100'000'000, true),
        warned(dlItem("/h/Downloads/old.pdf", DLGroup::old, Risk::check, 5'000'000, true), QStringLiteral("W8")),
        archive,
        dlItem("/h/Downloads/Zoom.pkg", DLGroup::installer, Risk::safe, 50'000'000, true),
        warned(dlItem("/h/Downloads/raw.zip", DLGroup::archive, Risk::danger, 1'000'000, true), QStringLiteral("W4")),
    };
    QSet<QString> completed;
    const CleanRequest r = DownloadsCleaning::request(items, [&](const QSet<QString>& moved) { completed = moved; });

    EXPECT_EQ(r.title, L("다운로드 파일 %1$@개를 정리할까요?", QStringLiteral("5")));
    // 100 + 5 + 2 + 50 + 1 million bytes: risky items count towards the total too.
    EXPECT_EQ(r.message, L("총 %1$@를 휴지통으로 옮겨요.", Fmt::size(158'000'000)));
    EXPECT_EQ(r.symbol, QStringLiteral("arrow.down.circle"));
    EXPECT_EQ(r.historySymbol, QStringLiteral("arrow.down.circle"));
    EXPECT_EQ(r.historyTitle, L("다운로드 폴더 정리"));
    EXPECT_EQ(r.historyDetail, L("%1$@개 항목", QStringLiteral("5")));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.icon);
    EXPECT_FALSE(r.footnote);
    EXPECT_FALSE(r.preflight);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());

    // Five items give four lines: the two safe installers share one, the safe archive has its own,
    // and each risky item is named separately.
    ASSERT_EQ(r.consequences.size(), 4);
    // raw.zip is an archive as well, but its risk keeps it out of the count of unpacked archives,
    // which stays at 1. The summed lines come before the named ones.
    const QList<std::pair<Risk, QString>> lines{
        {Risk::safe, L("이미 설치한 앱의 설치 파일 %1$@개가 지워져요. 앱은 그대로예요.", QStringLiteral("2"))},
        {Risk::safe, L("압축을 이미 푼 파일 %1$@개가 지워져요. 풀어 둔 폴더는 그대로예요.", QStringLiteral("1"))},
        {Risk::check, QStringLiteral("old.pdf: W8")},
        {Risk::danger, QStringLiteral("raw.zip: W4")},
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(r.consequences[i].risk, lines[i].first) << i;
        EXPECT_EQ(r.consequences[i].text, lines[i].second) << i;
    }

    ASSERT_EQ(r.targets.size(), 5);
    // Unlike the lines, the targets are not grouped: there is one for each item, in the order
    // given.
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(r.targets[i].url, items[i].url);
        EXPECT_EQ(r.targets[i].size, items[i].size);
        EXPECT_FALSE(r.targets[i].dependsOn);
        EXPECT_FALSE(r.targets[i].sameContentAs);
    }
    // The path that the archive requires is carried over to its own target.
    EXPECT_EQ(r.targets[2].requiresPath, QStringLiteral("/h/Downloads/proj"));
    EXPECT_FALSE(r.targets[0].requiresPath);

    // Only one of the five paths is reported as moved, and the callback must receive just that one
    // rather than everything requested.
    r.onComplete({QStringLiteral("/h/Downloads/Zoom.pkg")});
    EXPECT_EQ(completed, QSet<QString>{QStringLiteral("/h/Downloads/Zoom.pkg")});

    // Only safe installers: one line, nothing per item.
    const CleanRequest only = DownloadsCleaning::request({items[0]}, [](const QSet<QString>&) {});
    ASSERT_EQ(only.consequences.size(), 1);
    EXPECT_EQ(only.consequences[0].risk, Risk::safe);
}
