// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheCleaning.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "support/OwnerIds.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

// "s" safe, "c" check, "d" danger; "r" running; "x" selected. E.g. "sx" is a chosen safe item.
CacheItem markedItem(const QString& path, const char* marks, qint64 size = 1'000'000)
{
    CacheItem i;
    i.url = path;
    i.appName = path.section(QLatin1Char('/'), -1);
    i.size = size;
    const QString m = QString::fromLatin1(marks);
    i.risk = m.contains(QLatin1Char('d')) ? Risk::danger : m.contains(QLatin1Char('c')) ? Risk::check : Risk::safe;
    i.running = m.contains(QLatin1Char('r'));
    i.selected = m.contains(QLatin1Char('x'));
    return i;
}

QList<CacheItem> section(std::initializer_list<const char*> marks)
{
    QList<CacheItem> items;
    int n = 0;
    for (const char* m : marks)
        items << markedItem(QStringLiteral("/c/%1").arg(n++), m);
    return items;
}

QString selection(const QList<CacheItem>& items)
{
    QString s;
    for (const CacheItem& i : items)
        s += i.selected ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

} // namespace

// The section box: what it shows and what pressing it does, pressed twice.
TEST(CacheCleaning, SelectAllBoxOfASection)
{
    struct Case {
        const char* what;
        std::initializer_list<const char*> marks;
        bool all, any;
        const char* afterPress;
        const char* afterSecondPress;
    };
    const Case cases[] = {
        {"safe items of running applications only", {"sr", "sr"}, false, false, "..", ".."},
        {"check and danger items only", {"c", "d"}, false, false, "..", ".."},
        {"some chosen", {"sx", "s", "c", "sr"}, false, true, "xx..", "...."},
        {"all chosen", {"sx", "sx", "c"}, true, true, "...", "xx."},
        {"a chosen item that runs now stays chosen", {"sxr", "s"}, false, true, "xx", ".."},
        {"nothing chosen", {"s", "s"}, false, false, "xx", ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<CacheItem> items = section(c.marks);
        items << markedItem(QStringLiteral("/elsewhere"), "sx");
        const QList<CacheItem> part = items.mid(0, items.size() - 1);
        const auto state = CacheCleaning::sectionState(part);
        EXPECT_EQ(state.allChosen, c.all);
        EXPECT_EQ(state.anyChosen, c.any);

        items = CacheCleaning::pressSelectAll(items, part);
        EXPECT_EQ(selection(items), QString::fromLatin1(c.afterPress) + QLatin1Char('x'));
        items = CacheCleaning::pressSelectAll(items, items.mid(0, items.size() - 1));
        EXPECT_EQ(selection(items), QString::fromLatin1(c.afterSecondPress) + QLatin1Char('x'));
    }
}

TEST(CacheCleaning, ChosenLeavesOutRunningItems)
{
    const auto picked = CacheCleaning::chosen(section({"sx", "sxr", "s", "cx"}));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].url, QStringLiteral("/c/0"));
    EXPECT_EQ(picked[1].url, QStringLiteral("/c/3"));
}

TEST(CacheCleaning, RequestForTheChosenFolders)
{
    CacheItem a = markedItem(QStringLiteral("/h/Library/Caches/com.example.editor"), "sx", 3'000'000);
    a.appName = QStringLiteral("Editor");
    a.bundleID = QStringLiteral("com.example.editor");
    CacheItem b = markedItem(QStringLiteral("/h/Library/Application Support/Editor/Cache"), "sx", 2'000'000);
    b.appName = QStringLiteral("Editor");
    b.kind = CacheKind::internalCache;
    b.bundleID = QStringLiteral("com.example.editor");
    CacheItem c = markedItem(QStringLiteral("/h/Library/Caches/Acme/Tmp"), "sx", 1'000'000);
    c.appName = QStringLiteral("Acme \u00B7 Tmp");
    c.relatedIDs = {QStringLiteral("com.acme.studio"), QStringLiteral("com.acme.player")};
    CacheItem d = markedItem(QStringLiteral("/h/Library/Caches/Plain"), "sx", 500'000);

    QSet<QString> completed;
    const CleanRequest r = CacheCleaning::request({a, b, c, d}, [&](const QSet<QString>& moved) { completed = moved; });

    EXPECT_EQ(r.title, L("캐시 %1$@를 정리할까요?", Fmt::size(6'500'000)));
    EXPECT_EQ(r.message, L("%1$@곳의 폴더를 휴지통으로 옮겨요.", QStringLiteral("4")));
    EXPECT_EQ(r.symbol, QStringLiteral("shippingbox"));
    EXPECT_EQ(r.historySymbol, QStringLiteral("shippingbox"));
    EXPECT_EQ(r.historyTitle, L("캐시 정리"));
    // One name per item, repeats included.
    EXPECT_EQ(r.historyDetail, Fmt::list({"Editor", "Editor", "Acme \u00B7 Tmp", "Plain"}, 3));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.icon);
    EXPECT_FALSE(r.footnote);
    EXPECT_FALSE(r.preflight);
    EXPECT_FALSE(r.preflightQuits);
    ASSERT_EQ(r.targets.size(), 4);
    EXPECT_EQ(r.targets[1].url, b.url);
    EXPECT_EQ(r.targets[1].size, 2'000'000);
    EXPECT_FALSE(r.targets[1].dependsOn || r.targets[1].sameContentAs || r.targets[1].requiresPath);
    EXPECT_EQ(test::bundleIdsOf(r.skipWhileRunning.value(a.url)), QStringList{"com.example.editor"});
    EXPECT_EQ(test::bundleIdsOf(r.skipWhileRunning.value(c.url)), c.relatedIDs);
    EXPECT_TRUE(r.skipWhileRunning.contains(d.url));
    EXPECT_TRUE(r.skipWhileRunning.value(d.url).isEmpty());

    r.onComplete({a.url});
    EXPECT_EQ(completed, QSet<QString>{a.url});
}

TEST(CacheCleaning, LogsAddTheirOwnConsequence)
{
    CacheItem log = markedItem(QStringLiteral("/h/Library/Logs/Tool"), "sx");
    log.kind = CacheKind::log;
    const CacheItem app = markedItem(QStringLiteral("/h/Library/Caches/Tool"), "sx");
    const std::pair<QList<CacheItem>, int> cases[] = {{{log}, 2}, {{app}, 1}, {{app, log}, 2}};
    for (const auto& [chosen, count] : cases) {
        const auto consequences = CacheCleaning::request(chosen, {}).consequences;
        ASSERT_EQ(consequences.size(), count);
        for (const Consequence& c : consequences)
            EXPECT_EQ(c.risk, Risk::safe);
        EXPECT_NE(consequences.first().id, QUuid());
    }
}
