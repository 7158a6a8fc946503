// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewCleaning.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/Preflight.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/review/ReviewStore.h"

#include "support/OwnerIds.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

CleanTarget cleaningTarget(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

ReviewItem chosen(const QString& id, Risk risk = Risk::safe, QList<CleanTarget> targets = {})
{
    ReviewItem i;
    i.id = id;
    i.title = id.toUpper();
    i.risk = risk;
    i.consequence = QStringLiteral("goes: ") + id;
    i.selected = true;
    if (targets.isEmpty())
        targets = {cleaningTarget(QStringLiteral("/h/") + id, 10)};
    i.targets = targets;
    return i;
}

QList<ReviewItem> numbered(int n)
{
    QList<ReviewItem> out;
    for (int k = 1; k <= n; ++k)
        out << chosen(QStringLiteral("i%1").arg(k));
    return out;
}

void select(AppModel& model, const QList<ReviewItem>& items)
{
    ReviewGroup g;
    g.id = QStringLiteral("g");
    g.items = items;
    model.review().setGroups({g});
}

RunningApps runningIds(const QStringList& ids)
{
    QList<RunningApps::App> apps;
    for (const QString& id : ids)
        apps << RunningApps::App{1, QStringLiteral("/Applications/") + id + QStringLiteral(".app"), id};
    return RunningApps::fromList(apps);
}

std::optional<QString> preflight(const CleanRequest& r)
{
    return QCoro::waitFor(r.preflight());
}

CacheItem cacheWithRelated(const QString& path, std::optional<QString> id, QStringList related = {})
{
    CacheItem c;
    c.url = path;
    c.bundleID = std::move(id);
    c.relatedIDs = std::move(related);
    return c;
}

} // namespace

TEST(ReviewCleaning, NothingSelectedMakesNoRequest)
{
    test::TestHome home;
    AppModel model;
    ReviewItem unselected = chosen(QStringLiteral("a"));
    unselected.selected = false;
    select(model, {unselected});
    EXPECT_FALSE(ReviewCleaning::request(model));
    ReviewCleaning::clean(model);
    EXPECT_FALSE(model.request());
}

TEST(ReviewCleaning, LinesFootnoteAndHistoryDetailByCount)
{
    struct Case {
        int count;
        int lines;
        std::optional<QString> footnote;
        QString detail;
    };
    const std::vector<Case> cases = {
        {1, 1, std::nullopt, QStringLiteral("I1")},
        {3, 3, std::nullopt, QStringLiteral("I1, I2 및 I3")},
        {5, 5, std::nullopt, L("%1$@ 외 %2$@개", QStringLiteral("I1, I2, I3"), QStringLiteral("2"))},
        {6, 6, std::nullopt, L("%1$@ 외 %2$@개", QStringLiteral("I1, I2, I3"), QStringLiteral("3"))},
        {7, 6, L("외 %1$@가지도 함께 정리해요.", QStringLiteral("1")),
         L("%1$@ 외 %2$@개", QStringLiteral("I1, I2, I3"), QStringLiteral("4"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        test::TestHome home;
        AppModel model;
        select(model, numbered(c.count));
        const auto r = ReviewCleaning::request(model);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->consequences.size(), c.lines);
        EXPECT_EQ(r->footnote, c.footnote);
        EXPECT_EQ(r->historyDetail, c.detail);
        EXPECT_EQ(r->message, L("검토에서 고른 %1$@가지를 휴지통으로 옮겨요.", QString::number(c.count)));
        EXPECT_EQ(r->targets.size(), c.count);
        EXPECT_EQ(r->historyTitle, QStringLiteral("검토 결과 정리"));
        EXPECT_EQ(r->symbol, QStringLiteral("magnifyingglass"));
        EXPECT_FALSE(r->preflightQuits);
    }
}

TEST(ReviewCleaning, GraverConsequencesComeFirstSoNoDangerHidesBehindTheFootnote)
{
    test::TestHome home;
    AppModel model;
    QList<ReviewItem> items = numbered(7);
    items[6].risk = Risk::danger;
    items[3].risk = Risk::check;
    items[5].risk = Risk::check;
    select(model, items);
    const auto r = ReviewCleaning::request(model);
    ASSERT_TRUE(r);
    QStringList texts;
    for (const Consequence& c : r->consequences)
        texts << c.text;
    EXPECT_EQ(texts, (QStringList{"goes: i7", "goes: i4", "goes: i6", "goes: i1", "goes: i2", "goes: i3"}));
    EXPECT_EQ(r->consequences[0].risk, Risk::danger);
}

TEST(ReviewCleaning, TargetsAreOutermostAndTheTitleCountsThemOnce)
{
    struct Case {
        const char* what;
        QList<ReviewItem> items;
        QStringList targets;
        qint64 total;
    };
    const std::vector<Case> cases = {
        {"a folder and a file inside it",
         {chosen(QStringLiteral("file"), Risk::safe, {cleaningTarget(QStringLiteral("/h/d/f"), 4)}),
          chosen(QStringLiteral("folder"), Risk::safe, {cleaningTarget(QStringLiteral("/h/d"), 100)})},
         {"/h/d"},
         100},
        {"one path named by two items",
         {chosen(QStringLiteral("a"), Risk::safe, {cleaningTarget(QStringLiteral("/h/x"), 30)}),
          chosen(QStringLiteral("b"), Risk::check, {cleaningTarget(QStringLiteral("/h/x"), 30)})},
         {"/h/x"},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        AppModel model;
        select(model, c.items);
        const auto r = ReviewCleaning::request(model);
        ASSERT_TRUE(r);
        QStringList paths;
        for (const CleanTarget& t : r->targets)
            paths << t.url;
        EXPECT_EQ(paths, c.targets);
        EXPECT_EQ(r->title, L("%1$@를 정리할까요?", Fmt::size(c.total)));
        EXPECT_EQ(r->message, L("검토에서 고른 %1$@가지를 휴지통으로 옮겨요.", QStringLiteral("2")));
    }
}

TEST(ReviewCleaning, TargetsKeepTheirConditions)
{
    test::TestHome home;
    AppModel model;
    CleanTarget copy = cleaningTarget(QStringLiteral("/h/Downloads/a.pdf"), 5);
    copy.sameContentAs = QStringLiteral("/h/Documents/a.pdf");
    CleanTarget archive = cleaningTarget(QStringLiteral("/h/Downloads/a.zip"), 6);
    archive.requiresPath = QStringLiteral("/h/Downloads/a");
    select(model,
           {chosen(QStringLiteral("dup"), Risk::safe, {copy}), chosen(QStringLiteral("dl"), Risk::safe, {archive})});
    const auto r = ReviewCleaning::request(model);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->targets, (QList<CleanTarget>{copy, archive}));
}

TEST(ReviewCleaning, SkipMapKeysTheOuterTargetWithEveryNestedCacheApplication)
{
    struct Case {
        const char* what;
        QList<CacheItem> caches;
        QHash<QString, QStringList> skip;
    };
    const QString outer = QStringLiteral("/h/Library/Caches");
    const std::vector<Case> cases = {
        {"a target that is a cache folder",
         {cacheWithRelated(outer, QStringLiteral("a"), {QStringLiteral("r")})},
         {{outer, {"a", "r"}}}},
        {"folders nested inside the target: one entry, identifiers once",
         {cacheWithRelated(outer + QStringLiteral("/x"), QStringLiteral("a"), {QStringLiteral("b")}),
          cacheWithRelated(outer + QStringLiteral("/y/z"), QStringLiteral("b"), {QStringLiteral("c")})},
         {{outer, {"a", "b", "c"}}}},
        {"a folder without identifiers gives an entry that never skips",
         {cacheWithRelated(outer, std::nullopt)},
         {{outer, {}}}},
        {"a sibling that only begins alike is not inside",
         {cacheWithRelated(outer + QStringLiteral("2"), QStringLiteral("a"))},
         {}},
        {"a folder above the target is not in it",
         {cacheWithRelated(QStringLiteral("/h/Library"), QStringLiteral("a"))},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::bundleIdsOf(ReviewCleaning::skipWhileRunning({cleaningTarget(outer, 1)}, c.caches)), c.skip);
    }
}

TEST(ReviewCleaning, SkipMapComesFromTheCacheStoreWhenTheRequestIsBuilt)
{
    test::TestHome home;
    AppModel model;
    const QString folder = QStringLiteral("/h/Library/Caches/com.example.app");
    model.caches().setItems({cacheWithRelated(folder, QStringLiteral("com.example.app"))});
    select(model,
           {chosen(QStringLiteral("cache-0-1"), Risk::safe, {cleaningTarget(folder, 5)}), chosen(QStringLiteral("x"))});
    const auto r = ReviewCleaning::request(model);
    ASSERT_TRUE(r);
    EXPECT_EQ(test::bundleIdsOf(r->skipWhileRunning), (QHash<QString, QStringList>{{folder, {"com.example.app"}}}));
}

TEST(ReviewCleaning, PreflightRefusesForFinalCutFirstThenForDeveloperTools)
{
    struct Case {
        const char* what;
        QStringList selected;
        QStringList running;
        bool catalogued;
        std::optional<QString> answer;
    };
    const QString fcpOpen = L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요.");
    const std::vector<Case> cases = {
        {"Final Cut media while Final Cut runs, whatever runs for the developer item",
         {"fcp-render", "dev-~/Xcode#1"},
         {"com.apple.FinalCut", "com.apple.dt.Xcode"},
         true,
         fcpOpen},
        {"Final Cut runs but none of its media is chosen",
         {"dev-~/Other#1"},
         {"com.apple.FinalCut"},
         true,
         std::nullopt},
        {"a developer entry whose application runs",
         {"fcp-render", "dev-~/Xcode#1"},
         {"com.apple.dt.Xcode"},
         true,
         Preflight::message(QStringList{QStringLiteral("com.apple.dt.Xcode")},
                            runningIds({QStringLiteral("com.apple.dt.Xcode")}))},
        {"the entry left the catalogue: nothing to close",
         {"dev-~/Xcode#1"},
         {"com.apple.dt.Xcode"},
         false,
         std::nullopt},
        {"nothing runs", {"fcp-render", "dev-~/Xcode#1"}, {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        AppModel model;
        CatalogItem xcode;
        xcode.name = QStringLiteral("Xcode");
        xcode.path = QStringLiteral("~/Xcode");
        xcode.quitFirst = {QStringLiteral("com.apple.dt.Xcode")};
        model.dev().setItems({xcode});
        QList<ReviewItem> items;
        for (const QString& id : c.selected)
            items << chosen(id);
        select(model, items);
        const auto r = ReviewCleaning::request(model, [ids = c.running] { return runningIds(ids); });
        ASSERT_TRUE(r);
        if (!c.catalogued)
            model.dev().setItems({}); // read when the user confirms, not when the request is made
        EXPECT_EQ(preflight(*r), c.answer);
    }
}

TEST(ReviewCleaning, CompletionPrunesTheReviewAndTheStores)
{
    test::TestHome home;
    AppModel model;
    const QString moved = QStringLiteral("/h/Library/Caches/a");
    model.caches().setItems(
        {cacheWithRelated(moved, std::nullopt), cacheWithRelated(QStringLiteral("/h/Library/Caches/b"), std::nullopt)});
    select(model, {chosen(QStringLiteral("a"), Risk::safe, {cleaningTarget(moved, 5)}), chosen(QStringLiteral("b"))});
    const auto r = ReviewCleaning::request(model);
    ASSERT_TRUE(r);
    r->onComplete({moved});
    EXPECT_EQ(model.caches().items().size(), 1);
    ASSERT_EQ(model.review().groups().value(0).items.size(), 1);
    EXPECT_EQ(model.review().groups()[0].items[0].id, QStringLiteral("b"));
}
