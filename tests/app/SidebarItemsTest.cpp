// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SidebarItems.h"
#include "core/Fmt.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include "support/TestHome.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tidora;
using SidebarItems::Row;

namespace {

QList<ReviewStep> steps(int done, int total)
{
    QList<ReviewStep> list;
    for (int i = 0; i < total; ++i) {
        ReviewStep s;
        s.id = QString::number(i);
        s.state = i < done ? ReviewStep::State::done : ReviewStep::State::waiting;
        list << s;
    }
    return list;
}

CleanTarget target(const QString& url, qint64 bytes)
{
    CleanTarget t;
    t.url = url;
    t.size = bytes;
    return t;
}

CacheItem cache(const QString& url, qint64 bytes, bool selected = false)
{
    CacheItem c;
    c.url = url;
    c.size = bytes;
    c.selected = selected;
    return c;
}

DLItem download(const QString& url, qint64 bytes)
{
    DLItem d;
    d.url = url;
    d.size = bytes;
    return d;
}

Shot shot(const QString& url)
{
    Shot s;
    s.url = url;
    s.size = 10;
    return s;
}

DeviceBackup backup(const QString& url, qint64 bytes)
{
    DeviceBackup b;
    b.url = url;
    b.size = bytes;
    return b;
}

ReviewGroup reviewGroup(qint64 bytes)
{
    ReviewItem item;
    item.id = QStringLiteral("a");
    item.targets = {target(QStringLiteral("/h/Library/Caches/a"), bytes)};
    ReviewGroup group;
    group.id = QStringLiteral("caches");
    group.items = {item};
    return group;
}

TemplateIssue issue(TemplateIssue::Level level)
{
    TemplateIssue i;
    i.level = level;
    return i;
}

struct Case {
    const char* what;
    Pane pane;
    std::function<void(AppModel&)> arrange;
    Row expected;
};

Row idle(std::optional<QString> badge = std::nullopt)
{
    return {false, std::move(badge)};
}

Row busy(std::optional<QString> badge = std::nullopt)
{
    return {true, std::move(badge)};
}

const auto nothing = [](AppModel&) {};

} // namespace

TEST(SidebarItems, BadgesAndSpinnersFollowTheStores)
{
    const QString mb3 = Fmt::size(3'000'000);
    const QString mb5 = Fmt::size(5'000'000);
    const std::vector<Case> cases = {
        {"overview idle", Pane::overview, nothing, idle()},
        {"overview during the quick scan", Pane::overview, [](AppModel& m) { m.setIsSmartScanning(true); }, busy()},

        {"review never run", Pane::review, nothing, idle()},
        {"review scanning, 0 of 9 steps", Pane::review,
         [](AppModel& m) {
             m.review().setSteps(steps(0, 9));
             m.review().setPhase(ReviewStore::Phase::scanning);
         },
         busy(QStringLiteral("0%"))},
        {"review scanning, 3 of 9 steps truncates", Pane::review,
         [](AppModel& m) {
             m.review().setSteps(steps(3, 9));
             m.review().setPhase(ReviewStore::Phase::scanning);
         },
         busy(QStringLiteral("33%"))},
        {"review scanning without steps", Pane::review,
         [](AppModel& m) { m.review().setPhase(ReviewStore::Phase::scanning); }, busy(QStringLiteral("0%"))},
        {"review done with a total", Pane::review,
         [](AppModel& m) {
             m.review().setGroups({reviewGroup(3'000'000)});
             m.review().setPhase(ReviewStore::Phase::done);
         },
         idle(mb3)},
        {"review done with nothing", Pane::review, [](AppModel& m) { m.review().setPhase(ReviewStore::Phase::done); },
         idle()},

        {"apps never scanned", Pane::apps, [](AppModel& m) { m.installed().setApps({InstalledApp{}}); }, idle()},
        {"apps scanned, none found, still counted", Pane::apps, [](AppModel& m) { m.installed().setScanned(true); },
         idle(QStringLiteral("0개"))},
        {"apps rescanning keeps the earlier count beside the spinner", Pane::apps,
         [](AppModel& m) {
             m.installed().setApps({InstalledApp{}, InstalledApp{}});
             m.installed().setScanned(true);
             m.installed().setIsScanning(true);
         },
         busy(QStringLiteral("2개"))},

        {"caches found but not scanned", Pane::caches,
         [](AppModel& m) { m.caches().setItems({cache(QStringLiteral("/a"), 3'000'000)}); }, idle()},
        {"caches scanned, all of them summed, selected or not", Pane::caches,
         [](AppModel& m) {
             m.caches().setItems(
                 {cache(QStringLiteral("/a"), 2'000'000, true), cache(QStringLiteral("/b"), 3'000'000, false)});
             m.caches().setScanned(true);
         },
         idle(mb5)},
        {"caches scanned, empty", Pane::caches, [](AppModel& m) { m.caches().setScanned(true); }, idle()},
        {"caches scanning for the first time", Pane::caches, [](AppModel& m) { m.caches().setIsScanning(true); },
         busy()},

        {"downloads scanned", Pane::downloads,
         [](AppModel& m) {
             m.downloads().setItems({download(QStringLiteral("/d"), 3'000'000)});
             m.downloads().setScanned(true);
         },
         idle(mb3)},
        {"downloads scanned, only empty entries", Pane::downloads,
         [](AppModel& m) {
             m.downloads().setItems({download(QStringLiteral("/d"), 0)});
             m.downloads().setScanned(true);
         },
         idle()},

        {"screenshots scanned, none found", Pane::screenshots, [](AppModel& m) { m.screenshots().setScanned(true); },
         idle()},
        {"screenshots counted", Pane::screenshots,
         [](AppModel& m) {
             m.screenshots().setShots({shot(QStringLiteral("/s1")), shot(QStringLiteral("/s2"))});
             m.screenshots().setScanned(true);
         },
         idle(QStringLiteral("2장"))},

        {"large files show no badge, only their scan", Pane::largeFiles,
         [](AppModel& m) { m.largeFiles().setIsScanning(true); }, busy()},

        {"Final Cut counts render and analysis files only", Pane::finalCut,
         [](AppModel& m) {
             FCPLibrary lib;
             lib.url = QStringLiteral("/m/a.fcpbundle");
             lib.sizes = {{FCPKind::render, 2'000'000}, {FCPKind::analysis, 1'000'000}, {FCPKind::proxy, 9'000'000}};
             m.fcp().setLibraries({lib});
             m.fcp().setScanned(true);
         },
         idle(mb3)},
        {"Final Cut with only proxies", Pane::finalCut,
         [](AppModel& m) {
             FCPLibrary lib;
             lib.sizes = {{FCPKind::proxy, 9'000'000}};
             m.fcp().setLibraries({lib});
             m.fcp().setScanned(true);
         },
         idle()},

        {"add-on problems need no scan", Pane::videoAddons,
         [](AppModel& m) {
             m.addons().setIssues({issue(TemplateIssue::Level::problem), issue(TemplateIssue::Level::problem),
                                   issue(TemplateIssue::Level::warning)});
         },
         idle(QStringLiteral("\u26A0\uFE0E 2"))},
        {"add-on warnings alone give no badge", Pane::videoAddons,
         [](AppModel& m) { m.addons().setIssues({issue(TemplateIssue::Level::warning)}); }, idle()},

        {"backups scanned", Pane::backups,
         [](AppModel& m) {
             m.backups().setItems({backup(QStringLiteral("/b1"), 2'000'000), backup(QStringLiteral("/b2"), 1'000'000)});
             m.backups().setScanned(true);
         },
         idle(mb3)},

        {"developer caches leave out what is information only", Pane::developer,
         [](AppModel& m) {
             CatalogItem kept;
             kept.size = 3'000'000;
             CatalogItem info;
             info.size = 7'000'000;
             info.infoOnly = true;
             m.dev().setItems({kept, info});
             m.dev().setScanned(true);
         },
         idle(mb3)},
        {"developer caches not scanned", Pane::developer,
         [](AppModel& m) {
             CatalogItem kept;
             kept.size = 3'000'000;
             m.dev().setItems({kept});
         },
         idle()},

        {"history never busy", Pane::history, nothing, idle()},
    };

    for (const Case& c : cases) {
        test::TestHome home;
        AppModel model;
        c.arrange(model);
        EXPECT_EQ(SidebarItems::row(c.pane, model), c.expected)
            << c.what << ": got busy=" << SidebarItems::row(c.pane, model).busy
            << " badge=" << SidebarItems::row(c.pane, model).badge.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(SidebarItems, PercentTruncatesTowardsZero)
{
    EXPECT_EQ(SidebarItems::percent(0.0), QStringLiteral("0%"));
    EXPECT_EQ(SidebarItems::percent(1.0 / 3.0), QStringLiteral("33%"));
    EXPECT_EQ(SidebarItems::percent(2.0 / 3.0), QStringLiteral("66%"));
    EXPECT_EQ(SidebarItems::percent(8.0 / 9.0), QStringLiteral("88%"));
    EXPECT_EQ(SidebarItems::percent(1.0), QStringLiteral("100%"));
}

TEST(SidebarItems, OptionalPanesAppearWhenDiscoveredOrCurrent)
{
    test::TestHome home;
    AppModel model;
    const auto extras = [&] {
        const auto sections = SidebarItems::sections(model);
        return sections.size() == 4 ? sections.last().panes : QList<Pane>{};
    };

    ASSERT_EQ(SidebarItems::sections(model).size(), 3) << "no optional pane: three groups, no header for more";
    EXPECT_EQ(SidebarItems::sections(model).at(1).panes,
              (QList<Pane>{Pane::apps, Pane::caches, Pane::downloads, Pane::screenshots, Pane::largeFiles}));

    model.setDiscovered({Pane::developer, Pane::finalCut});
    EXPECT_EQ(extras(), (QList<Pane>{Pane::finalCut, Pane::developer})) << "in the fixed order, not the set's";

    model.setDiscovered({});
    model.setPane(Pane::backups);
    EXPECT_EQ(extras(), QList<Pane>{Pane::backups}) << "the current pane shows while it is current";
    model.setPane(Pane::caches);
    EXPECT_EQ(extras(), QList<Pane>{});

    model.go(model.cursor() - 1);
    ASSERT_EQ(model.pane(), Pane::backups);
    EXPECT_EQ(extras(), QList<Pane>{Pane::backups}) << "going back to an undiscovered pane shows it again";

    model.setPane(Pane::settings);
    EXPECT_EQ(SidebarItems::sections(model).size(), 3) << "settings has no row of its own";
}
