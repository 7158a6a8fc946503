// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheScan.h"
#include "core/FS.h"
#include "core/Localization.h"

#include "support/TestHome.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kBigCache = 1'100'000;

InstalledApp cachingApp(const QString& name, const QString& id)
{
    InstalledApp a;
    a.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    a.name = name;
    a.bundleID = id;
    return a;
}

// A folder that qualifies: one file of real data above the minimum size.
void big(test::TestHome& h, const QString& folder, qint64 bytes = kBigCache)
{
    h.file(folder + QStringLiteral("/data.bin"), bytes);
}

QHash<QString, CacheItem> itemsByPath(const test::TestHome& h, const QList<CacheItem>& items)
{
    QHash<QString, CacheItem> map;
    for (const CacheItem& item : items)
        map.insert(item.url.mid(h.root().size() + 1), item);
    return map;
}

const QList<InstalledApp> kApps{
    cachingApp(QStringLiteral("Editor"), QStringLiteral("com.example.editor")),
    cachingApp(QStringLiteral("Acme Studio"), QStringLiteral("com.acme.studio")),
    cachingApp(QStringLiteral("Acme Player"), QStringLiteral("com.acme.player")),
    cachingApp(QStringLiteral("WeChat"), QStringLiteral("com.tencent.xinWeChat")),
    cachingApp(QStringLiteral("Notes Pro"), QStringLiteral("com.example.notespro")),
    cachingApp(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome")),
};

} // namespace

// Every source of the scan on one fixture home: what is listed, under which kind, owner and grade,
// and what is passed over.
TEST(CacheScan, SourcesOwnersAndGrades)
{
    test::TestHome h;
    const QStringList listedFolders{
        "Library/Caches/com.example.editor",
        "Library/Caches/com.example.editor.ShipIt",
        "Library/Caches/com.apple.Safari",
        "Library/Containers/com.apple.Safari/Data/Library/Caches",
        "Library/Caches/org.gone.tool",
        "Library/Caches/SomeTool",
        "Library/Caches/Acme/Studio",
        "Library/Caches/com.tencent.xinWeChat",
        "Library/Caches/Notes Pro",
        "Library/Containers/com.example.editor/Data/Library/Caches",
        "Library/Containers/org.gone.app/Data/Library/Caches",
        "Library/Containers/Com.Apple.Odd/Data/Library/Caches",
        "Library/Application Support/Editor/Cache",
        "Library/Application Support/Editor/a/b/c/Code Cache",
        "Library/Application Support/Editor/Outer/Cache",
        "Library/Application Support/Acme/Cache",
        "Library/Application Support/Acme/Studio/GPUCache",
        "Library/Application Support/mobilesync/Cache",
        "Library/Application Support/Google/Chrome/Default/Cache",
        "Library/Logs/Gone App",
        "Library/Logs/Acme/Studio",
        "Library/Logs/Acme/Tmp",
        "Library/Containers/com.apple.mail/Data/Library/Caches",
        "Library/Containers/com.apple.mail/Data/Library/Mail Downloads",
        "Library/Mail/V10/ABC/INBOX.mbox/1/Attachments",
    };
    for (const QString& f : listedFolders)
        big(h, f);
    big(h, QStringLiteral("Library/Caches/Acme/Tmp"), 5'000'000);
    // Passed over: system names, skipped support folders, depth and game limits, links, small folders.
    const QStringList skippedFolders{
        "Library/Caches/COM.Apple.Something",
        "Library/Caches/CloudKit",
        "Library/Containers/com.apple.news/Data/Library/Caches",
        "Library/Application Support/com.apple.sharedfilelist/Cache",
        "Library/Application Support/MobileSync/Cache",
        "Library/Application Support/Tidora/Cache",
        "Library/Application Support/Editor/a/b/c/d/GPUCache",
        "Library/Application Support/Editor/games/Cache",
        "Library/Application Support/Editor/x/SaveGames/y/Cache",
        "Library/Application Support/Editor/.hidden/Cache",
        "Library/Application Support/Google/Chrome/Default/Service Worker/Cache",
        "Library/Logs/DiagnosticReports",
        "Library/Logs/com.apple.xpc.launchd",
        "Library/Mail/V10/ABC/INBOX.mbox/1/Attachments/2/Attachments",
        "Library/Mail/v9/Attachments",
        "Elsewhere/Big",
    };
    for (const QString& f : skippedFolders)
        big(h, f);
    h.file(QStringLiteral("Library/Caches/Acme/Player/p.bin"), 500'000);
    h.file(QStringLiteral("Library/Application Support/Editor/Outer/Cache/GPUCache/g.bin"), 10'000);
    h.file(QStringLiteral("Library/Caches/Notes Pro/LocalHistory"), 10);
    h.symlink(QStringLiteral("Library/Caches/com.example.linked"), h.path(QStringLiteral("Elsewhere/Big")));
    h.symlink(QStringLiteral("Library/Logs/Linked"), h.path(QStringLiteral("Elsewhere/Big")));

    const auto items = itemsByPath(h, CacheScan::collect(h.root(), kApps));

    struct Row {
        const char* path;
        CacheKind kind;
        QString name;
        const char* bundleID; // null: none
        QStringList related;
        Risk risk;
        bool known;
    };
    const QString acmeStudio = QStringLiteral("com.acme.studio");
    const QStringList acme{acmeStudio, QStringLiteral("com.acme.player")};
    // clang-format off
    const Row rows[] = {
        {"Library/Caches/com.example.editor", CacheKind::app, "Editor", "com.example.editor", {}, Risk::safe, true},
        {"Library/Caches/com.example.editor.ShipIt", CacheKind::app, "Editor", "com.example.editor", {}, Risk::safe,
         true},
        {"Library/Caches/com.apple.Safari", CacheKind::app, "Safari", "com.apple.Safari", {}, Risk::safe, true},
        {"Library/Containers/com.apple.Safari/Data/Library/Caches", CacheKind::app, "Safari", "com.apple.Safari", {},
         Risk::safe, true},
        {"Library/Caches/org.gone.tool", CacheKind::app, "org.gone.tool", "org.gone.tool", {}, Risk::check, false},
        {"Library/Caches/SomeTool", CacheKind::app, "SomeTool", nullptr, {}, Risk::check, false},
        {"Library/Caches/Acme/Studio", CacheKind::app, "Acme Studio", "com.acme.studio", {}, Risk::safe, true},
        {"Library/Caches/Acme/Tmp", CacheKind::app, "Acme \u00B7 Tmp", nullptr, acme, Risk::check, false},
        {"Library/Caches/com.tencent.xinWeChat", CacheKind::app, "WeChat", "com.tencent.xinWeChat", {}, Risk::check,
         true},
        {"Library/Caches/Notes Pro", CacheKind::app, "Notes Pro", "com.example.notespro", {}, Risk::check, true},
        {"Library/Containers/com.example.editor/Data/Library/Caches", CacheKind::sandbox, "Editor",
         "com.example.editor", {}, Risk::safe, true},
        {"Library/Containers/org.gone.app/Data/Library/Caches", CacheKind::sandbox, "org.gone.app", "org.gone.app", {},
         Risk::check, false},
        {"Library/Containers/Com.Apple.Odd/Data/Library/Caches", CacheKind::sandbox, "Com.Apple.Odd", "Com.Apple.Odd",
         {}, Risk::check, false},
        {"Library/Application Support/Editor/Cache", CacheKind::internalCache, "Editor", "com.example.editor", {},
         Risk::safe, true},
        {"Library/Application Support/Editor/a/b/c/Code Cache", CacheKind::internalCache, "Editor",
         "com.example.editor", {}, Risk::safe, true},
        {"Library/Application Support/Editor/Outer/Cache", CacheKind::internalCache, "Editor", "com.example.editor",
         {}, Risk::safe, true},
        {"Library/Application Support/Acme/Cache", CacheKind::internalCache, "Acme", nullptr, acme, Risk::check, false},
        {"Library/Application Support/Acme/Studio/GPUCache", CacheKind::internalCache, "Acme Studio", "com.acme.studio",
         {}, Risk::safe, true},
        {"Library/Application Support/mobilesync/Cache", CacheKind::internalCache, "mobilesync", nullptr, {},
         Risk::check, false},
        {"Library/Application Support/Google/Chrome/Default/Cache", CacheKind::internalCache, "Google Chrome",
         "com.google.Chrome", {}, Risk::safe, true},
        {"Library/Logs/Gone App", CacheKind::log, "Gone App", nullptr, {}, Risk::safe, false},
        {"Library/Logs/Acme/Studio", CacheKind::log, "Acme Studio", "com.acme.studio", {}, Risk::safe, true},
        {"Library/Logs/Acme/Tmp", CacheKind::log, "Acme \u00B7 Tmp", nullptr, acme, Risk::safe, false},
        {"Library/Containers/com.apple.mail/Data/Library/Caches", CacheKind::mail, L("메일 캐시"), "com.apple.mail", {},
         Risk::safe, true},
        {"Library/Containers/com.apple.mail/Data/Library/Mail Downloads", CacheKind::mail, L("메일에서 연 첨부파일"),
         "com.apple.mail", {}, Risk::check, true},
        {"Library/Mail/V10/ABC/INBOX.mbox/1/Attachments", CacheKind::mail, L("받은 첨부파일 보관함"),
         "com.apple.mail", {}, Risk::danger, true},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        const QString key = QString::fromUtf8(r.path);
        ASSERT_TRUE(items.contains(key));
        const CacheItem& item = items[key];
        EXPECT_EQ(item.kind, r.kind);
        EXPECT_EQ(item.appName, r.name);
        EXPECT_EQ(item.bundleID, r.bundleID ? std::optional<QString>(QString::fromUtf8(r.bundleID)) : std::nullopt);
        EXPECT_EQ(item.relatedIDs, r.related);
        EXPECT_EQ(item.risk, r.risk);
        EXPECT_EQ(item.isKnownApp(), r.known);
        EXPECT_GE(item.size, CacheScan::minimumSize);
        EXPECT_FALSE(item.selected);
        EXPECT_FALSE(item.running);
    }
    EXPECT_EQ(items.size(), qsizetype(std::size(rows)))
        << QStringList(items.keys()).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(items.value(QStringLiteral("Library/Caches/com.apple.Safari")).appURL,
              QStringLiteral("/Applications/Safari.app"));
    EXPECT_EQ(items.value(QStringLiteral("Library/Caches/com.example.editor")).appURL,
              QStringLiteral("/Applications/Editor.app"));
}

TEST(CacheScan, ExactlyTheMinimumSizeIsListed)
{
    test::TestHome h;
    // Allocated sizes depend on the file system's blocks: find files that land on either side.
    h.file(QStringLiteral("Library/Logs/Small/a.bin"), 1'000'000 - 2 * 4096);
    h.file(QStringLiteral("Library/Logs/Large/a.bin"), 1'000'000);
    const qint64 small = FS::size(h.path(QStringLiteral("Library/Logs/Small")));
    const qint64 large = FS::size(h.path(QStringLiteral("Library/Logs/Large")));
    ASSERT_LT(small, CacheScan::minimumSize);
    ASSERT_GE(large, CacheScan::minimumSize);

    const auto items = itemsByPath(h, CacheScan::collect(h.root(), {}));
    EXPECT_FALSE(items.contains(QStringLiteral("Library/Logs/Small")));
    EXPECT_TRUE(items.contains(QStringLiteral("Library/Logs/Large")));
}

TEST(CacheScan, MailNeedsItsContainer)
{
    test::TestHome h;
    big(h, QStringLiteral("Library/Mail/V10/A/Attachments"));
    h.dir(QStringLiteral("Library/Containers/com.apple.mail/Data"));
    EXPECT_TRUE(CacheScan::collect(h.root(), kApps).isEmpty());

    h.dir(QStringLiteral("Library/Containers/com.apple.mail/Data/Library"));
    const auto items = CacheScan::collect(h.root(), kApps);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].risk, Risk::danger);
}

TEST(CacheScan, WithoutInstalledApplicationsNoOwnerIsFound)
{
    test::TestHome h;
    for (const char* f : {"Library/Caches/com.example.editor", "Library/Caches/Acme",
                          "Library/Containers/com.example.editor/Data/Library/Caches", "Library/Logs/Editor",
                          "Library/Application Support/Editor/Cache"})
        big(h, QString::fromUtf8(f));
    const auto items = itemsByPath(h, CacheScan::collect(h.root(), {}));
    ASSERT_EQ(items.size(), 5);
    for (const CacheItem& item : items)
        EXPECT_FALSE(item.isKnownApp()) << item.url.toStdString();
    EXPECT_EQ(items[QStringLiteral("Library/Caches/com.example.editor")].risk, Risk::check);
    EXPECT_EQ(items[QStringLiteral("Library/Caches/com.example.editor")].bundleID,
              QStringLiteral("com.example.editor"));
    EXPECT_EQ(items[QStringLiteral("Library/Caches/Acme")].bundleID, std::nullopt);
    EXPECT_EQ(items[QStringLiteral("Library/Containers/com.example.editor/Data/Library/Caches")].risk, Risk::check);
    EXPECT_EQ(items[QStringLiteral("Library/Logs/Editor")].risk, Risk::safe);
    EXPECT_EQ(items[QStringLiteral("Library/Application Support/Editor/Cache")].risk, Risk::check);
}

// Kinds in section order, largest first inside a kind; equal sizes keep the order found.
TEST(CacheScan, OrderedByKindThenSize)
{
    test::TestHome h;
    big(h, QStringLiteral("Library/Logs/B"), 2'000'000);
    big(h, QStringLiteral("Library/Logs/A"), 2'000'000);
    big(h, QStringLiteral("Library/Logs/C"), 3'000'000);
    big(h, QStringLiteral("Library/Caches/Small"), 1'500'000);
    big(h, QStringLiteral("Library/Caches/Large"), 4'000'000);
    big(h, QStringLiteral("Library/Containers/x.y/Data/Library/Caches"), 9'000'000);
    QStringList order;
    for (const CacheItem& item : CacheScan::collect(h.root(), {}))
        order << item.url.mid(h.root().size() + 9);
    EXPECT_EQ(order, (QStringList{"Caches/Large", "Caches/Small", "Containers/x.y/Data/Library/Caches", "Logs/C",
                                  "Logs/A", "Logs/B"}));
}
