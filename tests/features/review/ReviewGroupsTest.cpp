// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewGroups.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewLook.h"
#include "features/screenshots/ScreenshotsStore.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

const QDateTime kMidJune = QDateTime(QDate(2026, 6, 15), QTime(12, 0));

CleanTarget groupTarget(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

DLItem groupedDownload(const char* name, DLGroup group, qint64 size, Risk risk = Risk::safe)
{
    DLItem d;
    d.url = QStringLiteral("/h/Downloads/") + QString::fromUtf8(name);
    d.group = group;
    d.size = size;
    d.risk = risk;
    if (group == DLGroup::archive)
        d.requiresPath = d.url + QStringLiteral(" folder");
    return d;
}

CacheItem appCache(const QString& path, const char* app, Risk risk = Risk::safe, CacheKind kind = CacheKind::app,
                   qint64 size = 10)
{
    CacheItem c;
    c.url = path;
    c.appName = QString::fromUtf8(app);
    c.risk = risk;
    c.kind = kind;
    c.size = size;
    return c;
}

InstalledApp quietApp(const char* name, int monthsAgo, std::optional<qint64> size = 100)
{
    InstalledApp a;
    a.name = QString::fromUtf8(name);
    a.url = QStringLiteral("/Applications/") + a.name + QStringLiteral(".app");
    a.bundleID = QStringLiteral("com.example.") + a.name;
    a.lastUsed = kMidJune.addMonths(-monthsAgo).addDays(-1);
    a.size = size;
    return a;
}

Orphan groupedOrphan(const char* id, bool files, bool kept)
{
    Orphan o;
    o.bundleID = QString::fromUtf8(id);
    o.name = o.bundleID.toUpper();
    if (files)
        o.files = {groupTarget(QStringLiteral("/h/Library/Caches/") + o.bundleID, 5),
                   groupTarget(QStringLiteral("/h/Library/Logs/") + o.bundleID, 6)};
    if (kept)
        o.kept = {groupTarget(QStringLiteral("/h/Library/Containers/") + o.bundleID, 7)};
    return o;
}

CatalogItem catalog(const char* name, const QString& folder, Risk risk, bool infoOnly = false)
{
    CatalogItem c;
    c.name = QString::fromUtf8(name);
    c.path = QStringLiteral("~/") + c.name;
    c.risk = risk;
    c.consequence = QStringLiteral("it comes back");
    c.folders = {folder};
    c.infoOnly = infoOnly;
    c.targets = {groupTarget(folder + QStringLiteral("/x"), 30)};
    c.size = 30;
    return c;
}

struct GroupsHome {
    test::TestHome home;
    AppModel model;

    QList<ReviewGroup> build() const { return ReviewGroups::build(model, RunningApps(), kMidJune); }
    std::optional<ReviewGroup> group(const QString& id) const
    {
        for (const ReviewGroup& g : build())
            if (g.id == id)
                return g;
        return std::nullopt;
    }
};

QStringList idsOf(const QList<ReviewGroup>& groups)
{
    QStringList out;
    for (const ReviewGroup& g : groups)
        out << g.id;
    return out;
}

QStringList itemIds(const ReviewGroup& g)
{
    QStringList out;
    for (const ReviewItem& i : g.items)
        out << i.id;
    return out;
}

} // namespace

TEST(ReviewGroups, EmptyStoresGiveNothingAndScreenshotsAloneOneInfoGroup)
{
    GroupsHome f;
    EXPECT_TRUE(f.build().isEmpty());

    f.model.screenshots().setShots(
        {Shot{QStringLiteral("/h/Desktop/a.png"), {}, 3}, Shot{QStringLiteral("/h/Desktop/b.png"), {}, 4}});
    const QList<ReviewGroup> groups = f.build();
    ASSERT_EQ(idsOf(groups), QStringList{"shots"});
    const ReviewItem& shots = groups[0].items.value(0);
    EXPECT_EQ(groups[0].items.size(), 1);
    EXPECT_EQ(shots.title, QStringLiteral("스크린샷 2장"));
    EXPECT_EQ(shots.size, 7);
    EXPECT_TRUE(shots.isInfo());
    EXPECT_FALSE(shots.selected);
    EXPECT_EQ(shots.link, Pane::screenshots);
    EXPECT_EQ(shots.targets.size(), 2);
}

TEST(ReviewGroups, EveryGroupInItsFixedOrder)
{
    GroupsHome f;
    AppModel& m = f.model;
    m.backups().setItems({DeviceBackup{
        QStringLiteral("/h/B/1"), QStringLiteral("Phone"), QStringLiteral("iPhone"), {}, std::nullopt, 50, false}});
    m.extras().setSnapshots({QStringLiteral("2026-06-01-120000")});
    m.screenshots().setShots({Shot{QStringLiteral("/h/Desktop/a.png"), {}, 3}});
    FCPLibrary library;
    library.url = QStringLiteral("/h/Movies/L.fcpbundle");
    library.targets[FCPKind::render] = {groupTarget(library.url + QStringLiteral("/Render Files"), 40)};
    m.fcp().setLibraries({library});
    m.dev().setItems({catalog("npm", QStringLiteral("/h/.npm"), Risk::safe)});
    m.orphans().setItems({groupedOrphan("gone", true, false)});
    m.installed().setApps({quietApp("Old", 8)});
    m.extras().setDuplicates({DuplicateSet{QStringLiteral("/h/Documents/a"), {QStringLiteral("/h/Desktop/a")}, 9}});
    m.downloads().setItems({groupedDownload("a.dmg", DLGroup::installer, 5)});

    const QList<ReviewGroup> groups = f.build();
    EXPECT_EQ(idsOf(groups),
              (QStringList{"basic", "dups", "stale", "orphans", "dev", "fcp", "shots", "system", "backups"}));
    QList<ReviewGroup::Tone> tones;
    for (const ReviewGroup& g : groups)
        tones << g.color;
    using T = ReviewGroup::Tone;
    EXPECT_EQ(tones,
              (QList<T>{T::accent, T::teal, T::indigo, T::amber, T::purple, T::mint, T::blue, T::blue, T::rose}));
    for (const ReviewGroup& g : groups)
        for (const ReviewItem& i : g.items)
            EXPECT_EQ(i.selected, i.risk == Risk::safe && !i.isInfo()) << i.id.toStdString();
}

TEST(ReviewGroups, DownloadsItemTitleFollowsWhatIsSafe)
{
    struct Case {
        const char* what;
        QList<DLItem> items;
        QString title;
        qint64 size;
    };
    const std::vector<Case> cases = {
        {"three installers",
         {groupedDownload("a.dmg", DLGroup::installer, 1), groupedDownload("b.pkg", DLGroup::installer, 2),
          groupedDownload("c.dmg", DLGroup::installer, 3)},
         QStringLiteral("다운로드 폴더의 설치 파일 3개"),
         6},
        {"two installers and three archives",
         {groupedDownload("a.dmg", DLGroup::installer, 1), groupedDownload("b.zip", DLGroup::archive, 2),
          groupedDownload("c.dmg", DLGroup::installer, 3), groupedDownload("d.zip", DLGroup::archive, 4),
          groupedDownload("e.zip", DLGroup::archive, 5), groupedDownload("f.pdf", DLGroup::old, 100, Risk::check)},
         QStringLiteral("다운로드 폴더의 설치 파일·압축 파일 5개"),
         15},
        {"three archives",
         {groupedDownload("a.zip", DLGroup::archive, 1), groupedDownload("b.zip", DLGroup::archive, 2),
          groupedDownload("c.zip", DLGroup::archive, 3)},
         QStringLiteral("다운로드 폴더의 압축 파일 3개"),
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupsHome f;
        f.model.downloads().setItems(c.items);
        const auto basic = f.group(QStringLiteral("basic"));
        ASSERT_TRUE(basic);
        const ReviewItem& dl = basic->items.value(0);
        EXPECT_EQ(dl.id, QStringLiteral("dl"));
        EXPECT_EQ(dl.title, c.title);
        EXPECT_EQ(dl.size, c.size);
        EXPECT_TRUE(dl.selected);
        for (const CleanTarget& t : dl.targets)
            EXPECT_EQ(t.requiresPath.has_value(), t.url.endsWith(QStringLiteral(".zip")));
        if (!dl.targets.isEmpty() && dl.targets[0].url.endsWith(QStringLiteral(".zip"))) {
            EXPECT_EQ(*dl.targets[0].requiresPath, dl.targets[0].url + QStringLiteral(" folder"));
        }
    }
}

TEST(ReviewGroups, CacheFoldersProposedElsewhereOrRunningAreLeftOut)
{
    struct Case {
        const char* what;
        QString path;
        bool running;
        bool listed;
    };
    const QString dev = QStringLiteral("/h/Library/Caches/dev");
    const std::vector<Case> cases = {
        {"an ordinary folder is proposed", QStringLiteral("/h/Library/Caches/app"), false, true},
        {"a running application's folder is not listed at all", QStringLiteral("/h/Library/Caches/app"), true, false},
        {"a leftover's file goes to the orphans group", QStringLiteral("/h/Library/Caches/gone"), false, false},
        {"equal to a developer folder", dev, false, false},
        {"inside a developer folder", dev + QStringLiteral("/sub"), false, false},
        {"holding a developer folder", QStringLiteral("/h/Library/Caches"), false, false},
        {"equal to an information-only developer folder", QStringLiteral("/h/Library/Caches/info"), false, false},
        {"a sibling whose name only begins alike", dev + QStringLiteral("2"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupsHome f;
        CacheItem item = appCache(c.path, "App");
        item.running = c.running;
        f.model.caches().setItems({item});
        f.model.orphans().setItems({groupedOrphan("gone", true, false)});
        f.model.dev().setItems({catalog("dev", dev, Risk::safe),
                                catalog("info", QStringLiteral("/h/Library/Caches/info"), Risk::check, true)});
        const auto basic = f.group(QStringLiteral("basic"));
        EXPECT_EQ(basic.has_value(), c.listed);
        if (basic) {
            EXPECT_EQ(itemIds(*basic), QStringList{"cache-0-1"});
            EXPECT_TRUE(basic->items[0].selected);
        }
    }
}

TEST(ReviewGroups, CacheItemsPerKindAndGrade)
{
    GroupsHome f;
    f.model.caches().setItems({
        appCache("/h/C/a", "A"),
        appCache("/h/C/b", "B"),
        appCache("/h/C/c", "C"),
        appCache("/h/C/d", "D"),
        appCache("/h/C/a2", "A", Risk::safe, CacheKind::log),
        appCache("/h/C/a3", "A", Risk::safe, CacheKind::log),
        appCache("/h/C/b2", "B", Risk::safe, CacheKind::log),
        appCache("/h/C/u1", "U", Risk::check, CacheKind::sandbox),
        appCache("/h/C/u2", "V", Risk::check, CacheKind::sandbox),
        appCache("/h/C/m", "Mail", Risk::danger, CacheKind::mail, 70),
    });
    const auto basic = f.group(QStringLiteral("basic"));
    ASSERT_TRUE(basic);
    EXPECT_EQ(itemIds(*basic), (QStringList{"cache-0-1", "cache-1-2", "cache-3-1", "cache-4-3"}));

    const ReviewItem& apps = basic->items[0];
    EXPECT_EQ(apps.title, QStringLiteral("앱 캐시"));
    EXPECT_EQ(apps.sub, QStringLiteral("A, B 외 2개 · 로그인은 그대로예요"));
    EXPECT_EQ(apps.size, 40);
    EXPECT_EQ(apps.targets.size(), 4);
    EXPECT_TRUE(apps.selected);
    EXPECT_FALSE(apps.isInfo());

    const ReviewItem& unsure = basic->items[1];
    EXPECT_EQ(unsure.title, QStringLiteral("App Store 앱 캐시 — 어느 앱 것인지 확실하지 않은 폴더 2곳"));
    EXPECT_EQ(unsure.sub, QStringLiteral("U 및 V"));
    EXPECT_TRUE(unsure.isInfo());
    EXPECT_FALSE(unsure.selected);

    EXPECT_EQ(basic->items[2].sub, QStringLiteral("A, A 외 1개 · 로그인은 그대로예요")); // names not made unique

    const ReviewItem& mail = basic->items[3];
    EXPECT_EQ(mail.title, QStringLiteral("메일 — 받은 첨부파일 보관함"));
    EXPECT_EQ(mail.risk, Risk::danger);
    EXPECT_TRUE(mail.isInfo());
}

// A Linux cache only unsure of its owner may be chosen by hand: it gets a choosable item of its own,
// never chosen in advance, beside the check item shown for information.
TEST(ReviewGroups, CachesOnlyUnsureOfTheirOwnerCanBeChosen)
{
    GroupsHome f;
    CacheItem unsure = appCache("/h/.cache/JetBrains", "JetBrains", Risk::check);
    unsure.unsureOwner = true;
    CacheItem sandbox = appCache("/h/.var/app/org.gimp.GIMP/cache", "org.gimp.GIMP", Risk::check, CacheKind::sandbox);
    sandbox.unsureOwner = true;
    f.model.caches().setItems({appCache("/h/C/kept", "Kept", Risk::check), unsure, sandbox});
    const auto basic = f.group(QStringLiteral("basic"));
    ASSERT_TRUE(basic);
    EXPECT_EQ(itemIds(*basic), (QStringList{"cache-0-2", "cache-0-2-unsure", "cache-1-2-unsure"}));
    EXPECT_TRUE(basic->items[0].isInfo());
    for (const ReviewItem& i : basic->items.mid(1)) {
        SCOPED_TRACE(i.id.toStdString());
        EXPECT_FALSE(i.isInfo());
        EXPECT_FALSE(i.selected);
        EXPECT_EQ(i.risk, Risk::check);
        EXPECT_EQ(i.consequence,
                  QStringLiteral("어느 앱의 캐시인지 확실하지 않은 폴더가 지워져요. 캐시라서 큰 위험은 없어요."));
    }
    EXPECT_EQ(basic->items[1].targets.first().url, unsure.url);
    EXPECT_EQ(basic->selectable().size(), 2);
}

TEST(ReviewGroups, InstallerAndDuplicateItems)
{
    GroupsHome f;
    const QString downloads = f.home.path(QStringLiteral("Downloads"));
    BigInstaller mac{QStringLiteral("/Applications/Install macOS.app"), QStringLiteral("Install macOS"),
                     BigInstaller::Kind::macOS, 900};
    BigInstaller fw{downloads + QStringLiteral("/iPhone.ipsw"), QStringLiteral("iPhone.ipsw"), BigInstaller::Kind::ipsw,
                    800};
    f.model.extras().setInstallers({fw, mac});
    const qint64 mb10 = 10'000'000;
    f.model.extras().setDuplicates({
        DuplicateSet{f.home.path(QStringLiteral("Documents/a.pdf")),
                     {downloads + QStringLiteral("/a.pdf"), downloads + QStringLiteral("/a (2).pdf")},
                     mb10},
        DuplicateSet{f.home.path(QStringLiteral("Documents/b.pdf")),
                     {downloads + QStringLiteral("/b.pdf"), f.home.path(QStringLiteral("Desktop/b.pdf"))},
                     mb10},
        DuplicateSet{f.home.path(QStringLiteral("Documents/c.pdf")), {downloads + QStringLiteral("s/c.pdf")}, 1},
    });
    const QList<ReviewGroup> groups = f.build();
    ASSERT_EQ(idsOf(groups), (QStringList{"basic", "dups"}));
    EXPECT_EQ(itemIds(groups[0]), (QStringList{"macinstall", "ipsw"}));
    EXPECT_EQ(groups[0].items[0].title, QStringLiteral("macOS 설치 앱 1개"));
    EXPECT_EQ(groups[0].items[1].title, QStringLiteral("iPhone·iPad 업데이트 파일 1개"));

    const ReviewItem& inDownloads = groups[1].items[0];
    EXPECT_EQ(inDownloads.id, QStringLiteral("dup-") + f.home.path(QStringLiteral("Documents/a.pdf")));
    EXPECT_EQ(inDownloads.title, QStringLiteral("a.pdf"));
    EXPECT_EQ(inDownloads.sub, QStringLiteral("3곳에 있어요 · 남길 곳: ~/Documents"));
    EXPECT_EQ(inDownloads.size, 2 * mb10);
    EXPECT_EQ(inDownloads.risk, Risk::safe);
    EXPECT_TRUE(inDownloads.selected);
    for (const CleanTarget& t : inDownloads.targets)
        EXPECT_EQ(t.sameContentAs, f.home.path(QStringLiteral("Documents/a.pdf")));

    const ReviewItem& onDesktop = groups[1].items[1];
    EXPECT_EQ(onDesktop.risk, Risk::check);
    EXPECT_FALSE(onDesktop.selected);
    // "Downloads" must be a whole folder name: "Downloadss" is elsewhere.
    EXPECT_EQ(groups[1].items[2].risk, Risk::check);
}

TEST(ReviewGroups, QuietApplicationsMostMonthsFirstAndStable)
{
    GroupsHome f;
    f.model.installed().setApps(
        {quietApp("Seven", 7), quietApp("Twelve", 12, std::nullopt), quietApp("Recent", 2), quietApp("AlsoSeven", 7)});
    const auto stale = f.group(QStringLiteral("stale"));
    ASSERT_TRUE(stale);
    EXPECT_EQ(itemIds(*stale), (QStringList{"app-/Applications/Twelve.app", "app-/Applications/Seven.app",
                                            "app-/Applications/AlsoSeven.app"}));
    const ReviewItem& twelve = stale->items[0];
    EXPECT_EQ(twelve.size, 0); // never measured
    EXPECT_TRUE(twelve.sub.startsWith(QStringLiteral("12개월 동안 안 열었어요 · ")));
    EXPECT_EQ(twelve.appURL, QStringLiteral("/Applications/Twelve.app"));
    EXPECT_TRUE(twelve.isInfo());
    EXPECT_EQ(twelve.risk, Risk::check);
    EXPECT_EQ(stale->items[1].size, 100);

    // A running quiet application is not proposed.
    const RunningApps running =
        RunningApps::fromList({{1, QStringLiteral("/Applications/Seven.app"), QStringLiteral("com.example.Seven")}});
    const QList<ReviewGroup> groups = ReviewGroups::build(f.model, running, kMidJune);
    EXPECT_EQ(groups.value(0).items.size(), 2);
}

// Linux applications join the quiet ones: an AppImage is removed like a bundle; one its package
// manager removes is listed for the user to know, never chosen and never removed from here.
TEST(ReviewGroups, QuietLinuxApplications)
{
    GroupsHome f;
    InstalledApp image = quietApp("Inkscape", 8);
    image.kind = AppKind::appImage;
    image.url = QStringLiteral("/home/u/Applications/Inkscape-1.3.2-x86_64.AppImage");
    InstalledApp flatpak = quietApp("Podcasts", 9);
    flatpak.kind = AppKind::flatpakUser;
    flatpak.url = QStringLiteral("/home/u/.local/share/flatpak/app/org.gnome.Podcasts");
    f.model.installed().setApps({image, flatpak});
    const auto stale = f.group(QStringLiteral("stale"));
    ASSERT_TRUE(stale);
    ASSERT_EQ(stale->items.size(), 2);
    const ReviewItem& packaged = stale->items[0];
    EXPECT_EQ(packaged.title, QStringLiteral("Podcasts"));
    EXPECT_FALSE(packaged.appURL);
    EXPECT_TRUE(packaged.infoOnly);
    EXPECT_FALSE(packaged.selected);
    EXPECT_EQ(packaged.consequence, L("패키지 관리자로 지우는 앱이에요"));
    const ReviewItem& removable = stale->items[1];
    EXPECT_EQ(removable.appURL, image.url);
    EXPECT_FALSE(removable.infoOnly);
}

TEST(ReviewGroups, LeftoversBeforeKeptDataAndTheirLabels)
{
    GroupsHome f;
    f.model.orphans().setItems(
        {groupedOrphan("one", true, true), groupedOrphan("two", true, true), groupedOrphan("three", false, true)});
    const auto orphans = f.group(QStringLiteral("orphans"));
    ASSERT_TRUE(orphans);
    EXPECT_EQ(itemIds(*orphans),
              (QStringList{"orphan-one", "orphan-two", "orphankept-one", "orphankept-two", "orphankept-three"}));
    const ReviewItem& files = orphans->items[0];
    EXPECT_EQ(files.sub, QStringLiteral("one · 로그 · 캐시"));
    EXPECT_EQ(files.size, 11);
    EXPECT_TRUE(files.selected);
    const ReviewItem& kept = orphans->items[2];
    EXPECT_EQ(kept.title, QStringLiteral("ONE — 데이터 보관함"));
    EXPECT_EQ(kept.sub, QStringLiteral("데이터 보관함"));
    EXPECT_EQ(kept.risk, Risk::check);
    EXPECT_FALSE(kept.selected);
    EXPECT_FALSE(kept.isInfo());
}

TEST(ReviewGroups, DeveloperAndFinalCutItems)
{
    GroupsHome f;
    f.model.dev().setItems({catalog("npm", QStringLiteral("/h/.npm"), Risk::safe),
                            catalog("sim", QStringLiteral("/h/sim"), Risk::check),
                            catalog("info", QStringLiteral("/h/info"), Risk::safe, true)});
    FCPLibrary a;
    a.targets[FCPKind::render] = {groupTarget(QStringLiteral("/h/A/Render"), 10)};
    a.targets[FCPKind::analysis] = {groupTarget(QStringLiteral("/h/A/Analysis"), 0)};
    a.targets[FCPKind::proxy] = {groupTarget(QStringLiteral("/h/A/Proxy"), 5)};
    FCPLibrary b;
    b.selected = false; // the pane's own choice plays no part
    b.targets[FCPKind::proxy] = {groupTarget(QStringLiteral("/h/B/Proxy"), 6)};
    b.targets[FCPKind::optimized] = {groupTarget(QStringLiteral("/h/B/Optimized"), 7)};
    f.model.fcp().setLibraries({a, b});

    const QList<ReviewGroup> groups = f.build();
    ASSERT_EQ(idsOf(groups), (QStringList{"dev", "fcp"}));
    EXPECT_EQ(itemIds(groups[0]), (QStringList{"dev-~/npm#1", "dev-~/sim#2"}));
    EXPECT_EQ(groups[0].items[0].consequence, QStringLiteral("npm: it comes back"));
    EXPECT_EQ(groups[0].items[0].sub, QStringLiteral("it comes back"));
    EXPECT_TRUE(groups[0].items[0].selected);
    EXPECT_FALSE(groups[0].items[1].selected);
    EXPECT_FALSE(groups[0].items[1].isInfo());

    EXPECT_EQ(itemIds(groups[1]), (QStringList{"fcp-render", "fcp-proxy", "fcp-optimized"}));
    EXPECT_EQ(groups[1].items[1].size, 11);
    EXPECT_EQ(groups[1].items[1].targets.size(), 2);
    for (const ReviewItem& i : groups[1].items)
        EXPECT_TRUE(i.selected);
}

TEST(ReviewGroups, SnapshotAndBackupItems)
{
    GroupsHome f;
    f.model.extras().setSnapshots({QStringLiteral("a"), QStringLiteral("b")});
    f.model.backups().setItems({DeviceBackup{
        QStringLiteral("/h/B/1"), QStringLiteral("Kim"), QStringLiteral("iPad"), {}, std::nullopt, 50, false}});
    const QList<ReviewGroup> groups = f.build();
    ASSERT_EQ(idsOf(groups), (QStringList{"system", "backups"}));
    const ReviewItem& snapshots = groups[0].items[0];
    EXPECT_EQ(snapshots.id, QStringLiteral("snapshots"));
    EXPECT_EQ(snapshots.title, QStringLiteral("Time Machine 임시 백업 2개"));
    EXPECT_TRUE(snapshots.sub.isEmpty());
    EXPECT_EQ(snapshots.size, 0);
    EXPECT_TRUE(snapshots.targets.isEmpty());
    EXPECT_TRUE(snapshots.isInfo());

    EXPECT_TRUE(snapshots.sizeKnown);
    EXPECT_EQ(ReviewLook::sizeText(snapshots), Fmt::size(0)) << "looked, and nothing can be freed";

    f.model.extras().setPurgeable(5'000'000);
    EXPECT_EQ(f.group(QStringLiteral("system"))->items[0].size, 5'000'000);
    EXPECT_FALSE(f.group(QStringLiteral("system"))->items[0].sub.isEmpty());

    // Where nothing can tell what the system could free, neither the item nor its group shows 0.
    f.model.extras().setPurgeable(std::nullopt);
    const ReviewGroup unknown = *f.group(QStringLiteral("system"));
    EXPECT_FALSE(unknown.items[0].sizeKnown);
    EXPECT_TRUE(unknown.items[0].sub.isEmpty());
    EXPECT_EQ(ReviewLook::sizeText(unknown.items[0]), L("확인 불가"));
    EXPECT_EQ(ReviewLook::groupTotalText(unknown), L("확인 불가"));

    const ReviewItem& backup = groups[1].items[0];
    EXPECT_EQ(backup.id, QStringLiteral("backup-/h/B/1"));
    EXPECT_EQ(backup.title, QStringLiteral("Kim 백업"));
    EXPECT_EQ(backup.sub, QStringLiteral("iPad · 마지막 백업 기록 없음"));
    EXPECT_EQ(backup.consequence, QStringLiteral("Kim의 백업으로 복원할 수 없게 돼요."));
    EXPECT_EQ(backup.link, Pane::backups);
    EXPECT_TRUE(backup.isInfo());
}
