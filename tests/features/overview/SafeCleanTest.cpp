// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SafeClean.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "support/OwnerIds.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Without an id the item has no bundle identifier, which the skip map must still accept. Items
// start out selected, so only the choice test needs to pass false.
CacheItem safeCache(const QString& path, qint64 size, std::optional<QString> id = std::nullopt,
                    QStringList related = {}, bool selected = true)
{
    CacheItem item;
    item.url = path;
    item.size = size;
    item.bundleID = std::move(id);
    item.relatedIDs = std::move(related);
    item.selected = selected;
    return item;
}

DLItem safeDownload(const QString& path, qint64 size, bool selected = true)
{
    DLItem item;
    item.url = path;
    item.size = size;
    item.selected = selected;
    return item;
}

// Keeps the order of the targets, so comparing the result checks their order as well as their
// presence.
QStringList safeUrls(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url;
    return out;
}

const QString kCacheA = QStringLiteral("/h/Library/Caches/a");
const QString kCacheB = QStringLiteral("/h/Library/Caches/b");
// Lies below the first cache path, so moving that folder takes this one along. The nesting cases
// below depend on it.
const QString Inner = QStringLiteral("/h/Library/Caches/a/inner");
const QString Dmg = QStringLiteral("/h/Downloads/App.dmg");

} // namespace

TEST(SafeClean, ChoiceKeepsOnlyTheChosenItemsInStoreOrder)
{
    // Each list holds one selected and one unselected item, so the total is 10 + 5 = 15; the 20
    // and the 7 must not leak in.
    const SafeClean::Choice choice =
        SafeClean::chosen({safeCache(kCacheA, 10), safeCache(kCacheB, 20, std::nullopt, {}, false)},
                          {safeDownload(Dmg, 5), safeDownload(Dmg + "2", 7, false)});
    ASSERT_EQ(choice.caches.size(), 1);
    EXPECT_EQ(choice.caches[0].url, kCacheA);
    ASSERT_EQ(choice.downloads.size(), 1);
    EXPECT_EQ(choice.total(), 15);
    EXPECT_TRUE(SafeClean::chosen({}, {}).isEmpty());
}

TEST(SafeClean, RequestCountsEveryItemButMovesAndTitlesTheOutermostOnce)
{
    SafeClean::Choice choice;
    // The three caches add up to 150, but the middle one sits inside the first, so only 110 of
    // that is counted once the nesting is resolved.
    choice.caches = {safeCache(kCacheA, 100, QStringLiteral("com.a")), safeCache(Inner, 40), safeCache(kCacheB, 10)};
    DLItem archive = safeDownload(QStringLiteral("/h/Downloads/Kit.zip"), 30);
    choice.downloads = {safeDownload(Dmg, 50), archive};

    // Declared ahead of the request because the callback stored in it writes here by reference.
    QSet<QString> completed;
    const CleanRequest r = SafeClean::request(choice, [&](const QSet<QString>& moved) { completed = moved; });

    // Caches come before downloads, each in the order chosen, and the nested folder is dropped as
    // a target of its own.
    EXPECT_EQ(safeUrls(r.targets), (QStringList{kCacheA, kCacheB, Dmg, archive.url}));
    // 100 + 10 + 50 + 30 = 190; adding the nested 40 again would give 230.
    EXPECT_EQ(r.title, L("%1$@를 정리할까요?", Fmt::size(190))) << "the inner folder counts once";
    ASSERT_EQ(r.consequences.size(), 2);
    // This line describes the chosen items rather than the moves: 3 caches and 100 + 40 + 10 =
    // 150, nested one included.
    EXPECT_EQ(r.consequences[0].text,
              L("%1$@곳의 캐시 %2$@가 지워져요. 앱이 필요할 때 다시 만들어요.", QStringLiteral("3"), Fmt::size(150)));
    EXPECT_EQ(r.consequences[1].text,
              L("이미 설치했거나 압축을 푼 다운로드 파일 %1$@개가 지워져요.", QStringLiteral("2")));
    for (const Consequence& c : r.consequences)
        EXPECT_EQ(c.risk, Risk::safe);
    EXPECT_EQ(r.historyDetail, L("앱 임시 파일 %1$@개 · 다운로드 %2$@개", QStringLiteral("3"), QStringLiteral("2")));
    EXPECT_EQ(r.historyTitle, L("안전한 항목 정리"));
    EXPECT_EQ(r.historySymbol, QStringLiteral("sparkles"));
    EXPECT_EQ(r.symbol, QStringLiteral("sparkles"));
    EXPECT_EQ(r.message, L("‘지워도 됨’ 항목만 골랐어요."));
    EXPECT_EQ(r.footnote, L("실행 중인 앱의 임시 파일과 설치 여부를 모르는 파일은 건너뛰어요."));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.preflight);
    EXPECT_FALSE(r.preflightQuits);
    // The map must have no key for the download, not merely an empty list of identifiers.
    EXPECT_FALSE(r.skipWhileRunning.contains(Dmg)) << "downloads are never held for a running app";
    // The set of moved paths has to reach the caller's callback unchanged.
    r.onComplete({kCacheA});
    EXPECT_EQ(completed, QSet<QString>{kCacheA});

    SafeClean::Choice cachesOnly;
    cachesOnly.caches = {safeCache(kCacheB, 10)};
    // A side with nothing chosen adds no consequence, so there is never a line saying that 0 items
    // go. The callback may be empty as long as the request is not completed.
    EXPECT_EQ(SafeClean::request(cachesOnly, {}).consequences.size(), 1);
    SafeClean::Choice downloadsOnly;
    downloadsOnly.downloads = {safeDownload(Dmg, 10)};
    const CleanRequest d = SafeClean::request(downloadsOnly, {});
    ASSERT_EQ(d.consequences.size(), 1);
    EXPECT_EQ(d.consequences[0].text,
              L("이미 설치했거나 압축을 푼 다운로드 파일 %1$@개가 지워져요.", QStringLiteral("1")));
}

// Keys must be paths that are really moved. A nested cache is no target itself, so its identifiers
// have to go to the folder that holds it, or its running app would not hold that folder back.
TEST(SafeClean, SkipMapKeysEveryCacheOnTheTargetThatHoldsIt)
{
    struct Case {
        const char* name;
        QList<CacheItem> caches;
        // Compared as a whole: an extra key for the nested path fails, and so does a missing key
        // for a cache without identifiers. List order counts too: x with related y and x gives x,
        // y.
        QHash<QString, QStringList> expected;
    };
    const Case cases[] = {
        {"same path twice: identifiers of both, in order",
         {safeCache(kCacheA, 1, QStringLiteral("A")), safeCache(kCacheA, 1, QStringLiteral("B"))},
         {{kCacheA, {QStringLiteral("A"), QStringLiteral("B")}}}},
        {"no identifiers: an empty list", {safeCache(kCacheB, 1)}, {{kCacheB, {}}}},
        {"bundle then related identifiers, each once",
         {safeCache(kCacheB, 1, QStringLiteral("x"), {QStringLiteral("y"), QStringLiteral("x")})},
         {{kCacheB, {QStringLiteral("x"), QStringLiteral("y")}}}},
        {"a running app's folder inside an outer target protects the outer one",
         {safeCache(kCacheA, 1, QStringLiteral("outer")),
          safeCache(Inner, 1, QStringLiteral("inner"), {QStringLiteral("helper")})},
         {{kCacheA, {QStringLiteral("outer"), QStringLiteral("inner"), QStringLiteral("helper")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeClean::Choice choice;
        choice.caches = c.caches;
        // Reduces the map to plain identifier lists, so the cases can spell out what they expect
        // as strings.
        EXPECT_EQ(test::bundleIdsOf(SafeClean::request(choice, {}).skipWhileRunning), c.expected);
    }
}
