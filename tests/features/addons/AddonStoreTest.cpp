// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonStore.h"

#include "core/Localization.h"

#include "AddonFixture.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tidora;
using test::Gate;

namespace {

// Checks the store that holds found add-ons, leftover files and template issues: how it drops what
// was moved, toggles leftovers, counts, and publishes scans. The helpers build small add-ons and
// flatten the store into "group:item" strings, so one comparison covers content, grouping and
// order. Most tests fill the store by hand; the scan tests use either a scanner held back by gates
// or the store's own scanner on files in a test home. Removal and scanning meet in one rule: a
// path removed while a scan runs must not come back with its result.
MediaAddon addon(const QString& name, QStringList targets, qint64 size = 10)
{
    MediaAddon a;
    a.name = name;
    a.targets = std::move(targets);
    a.size = size;
    return a;
}

// The size of 1, the safe risk and the note are fillers; these tests look at the path and the
// tick.
AddonLeftover addonLeftover(const QString& url, bool selected = true)
{
    return {url, 1, Risk::safe, QStringLiteral("note"), selected};
}

QStringList addonIds(const AddonStore& store)
{
    QStringList out;
    for (const AddonVendor& v : store.vendors())
        for (const MediaAddon& a : v.items)
            out << v.name + QLatin1Char(':') + a.name;
    return out;
}

QStringList leftoverUrls(const AddonStore& store)
{
    QStringList out;
    for (const ManagerLeftovers& g : store.leftovers())
        for (const AddonLeftover& f : g.files)
            out << g.manager + QLatin1Char(':') + f.url;
    return out;
}

// Gives one add-on with three targets, which can be moved in part, a vendor with a single add-on,
// which can vanish, and one leftover that starts unticked.
void fillStore(AddonStore& store)
{
    store.setVendors({
        {QStringLiteral("FxFactory"),
         {addon(QStringLiteral("Glow"),
                {"/L/FxFactory/Glow.fxpack", "/L/FxFactory/Glow.fxplug", "/L/FxFactory/Glow.fxtemplates"}),
          addon(QStringLiteral("Flare"), {"/L/FxFactory/Flare.fxpack"})}},
        {QStringLiteral("MotionVFX"), {addon(QStringLiteral("mTitle"), {"/M/Titles.localized/mTitle"})}},
    });
    store.setLeftovers({
        {QStringLiteral("CoreMelt"),
         {addonLeftover("/C/Caches/com.coremelt"), addonLeftover("/C/Prefs/com.coremelt.plist", false)}},
        {QStringLiteral("Boris FX"), {addonLeftover("/C/Caches/BorisFX")}},
    });
    // One issue is enough to show that removing paths leaves the list of issues alone.
    TemplateIssue problem;
    problem.level = TemplateIssue::Level::problem;
    store.setIssues({problem});
}

} // namespace

// An add-on goes when all its targets are covered by moved paths, and a leftover when its own path
// is. A moved path covers itself and what lies below it.
TEST(AddonStore, RemovalRules)
{
    struct Case {
        const char* name;
        QSet<QString> moved;
        QStringList addons;
        QStringList leftovers;
    };
    const QStringList allAddons{"FxFactory:Glow", "FxFactory:Flare", "MotionVFX:mTitle"};
    const QStringList allLeftovers{"CoreMelt:/C/Caches/com.coremelt", "CoreMelt:/C/Prefs/com.coremelt.plist",
                                   "Boris FX:/C/Caches/BorisFX"};
    // In the first row /L/FxFactory/Glow.fxpackage begins with the text of the target Glow.fxpack
    // but is another path, so it covers nothing. In the last row /C/Caches covers one of
    // CoreMelt's two files and the one file of Boris FX, so CoreMelt stays with its settings and
    // Boris FX goes.
    const QList<Case> cases{
        {"nothing covered", {"/elsewhere", "/L/FxFactory/Glow.fxpackage"}, allAddons, allLeftovers},
        {"a product with a target left stays whole",
         {"/L/FxFactory/Glow.fxpack", "/L/FxFactory/Glow.fxplug"},
         allAddons,
         allLeftovers},
        {"a product whose every target moved goes",
         {"/L/FxFactory/Glow.fxpack", "/L/FxFactory/Glow.fxplug", "/L/FxFactory/Glow.fxtemplates"},
         {"FxFactory:Flare", "MotionVFX:mTitle"},
         allLeftovers},
        {"a moved folder takes a vendor's last add-on and the vendor",
         {"/M/Titles.localized"},
         {"FxFactory:Glow", "FxFactory:Flare"},
         allLeftovers},
        {"a moved folder holding every target", {"/L/FxFactory"}, {"MotionVFX:mTitle"}, allLeftovers},
        {"leftover files and an emptied group", {"/C/Caches"}, allAddons, {"CoreMelt:/C/Prefs/com.coremelt.plist"}},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh store, because remove changes it.
        AddonStore store;
        fillStore(store);
        const QList<TemplateIssue> issues = store.issues();
        store.remove(c.moved);
        EXPECT_EQ(addonIds(store), c.addons) << c.name;
        EXPECT_EQ(leftoverUrls(store), c.leftovers) << c.name;
        EXPECT_EQ(store.issues(), issues) << c.name;
        // A product that stays keeps all three targets, even those already moved. The condition
        // also guards the indexes: while Glow is listed, it is the first item of the first vendor.
        if (c.addons.contains(QStringLiteral("FxFactory:Glow"))) {
            EXPECT_EQ(store.vendors()[0].items[0].targets.size(), 3) << c.name;
        }
    }
}

TEST(AddonStore, ToggleAndCounts)
{
    AddonStore store;
    fillStore(store);
    // The file starts unticked in fillStore, so one toggle ticks it.
    store.toggle(QStringLiteral("CoreMelt"), QStringLiteral("/C/Prefs/com.coremelt.plist"));
    EXPECT_TRUE(store.leftovers()[0].files[1].selected);
    store.toggle(QStringLiteral("CoreMelt"), QStringLiteral("/C/Caches/BorisFX")); // another maker's file
    // Maker and path must both match. This pair and the one above each fit in one half, so the two
    // files keep their ticks.
    store.toggle(QStringLiteral("Nobody"), QStringLiteral("/C/Caches/com.coremelt"));
    EXPECT_TRUE(store.leftovers()[0].files[0].selected);
    EXPECT_TRUE(store.leftovers()[1].files[0].selected);

    TemplateIssue problem;
    problem.level = TemplateIssue::Level::problem;
    TemplateIssue warning;
    warning.level = TemplateIssue::Level::warning;
    // The warning between the two problems must not be counted.
    store.setIssues({problem, warning, problem});
    EXPECT_EQ(store.problems(), 2);

    // Two extensions of one application show its size each; the total counts it once.
    MediaAddon ext1 = addon(QStringLiteral("Universe"), {"/A/Universe.app/P/One.appex"}, 100);
    // Both extensions name the same application here, which is what lets the total count its size
    // once, although their targets differ.
    ext1.appURL = QStringLiteral("/A/Universe.app");
    MediaAddon ext2 = addon(QStringLiteral("Universe"), {"/A/Universe.app/P/Two.appex"}, 100);
    ext2.appURL = QStringLiteral("/A/Universe.app");
    store.setVendors({{QStringLiteral("Red Giant"), {ext1, ext2, addon(QStringLiteral("Looks"), {"/x"}, 5)}},
                      {QStringLiteral("MotionVFX"), {addon(QStringLiteral("mTitle"), {"/y"}, 7)}},
                      {AddonScan::genericTemplateGroup(), {addon(QStringLiteral("Mine"), {"/z"}, 1)}}});
    // 100 once for the shared application, then 5 + 7 + 1, makes 113. The item count still takes
    // both extensions, hence 5.
    EXPECT_EQ(store.total(), 113);
    EXPECT_EQ(store.itemCount(), 5);
    // Red Giant and MotionVFX count; the generic template group does not.
    EXPECT_EQ(store.knownVendorCount(), 2);

    // Read in another language, the group named in Korean by the last scan is just another maker.
    LocTables::shared().install(QStringLiteral("en"), LocTables::load(QStringLiteral("en")));
    // The generic group's name is now the English one, so the stored Korean name no longer equals
    // it and the count rises from 2 to 3.
    LocState::set(QStringLiteral("en"));
    EXPECT_EQ(store.knownVendorCount(), 3);
    // The language is shared by the whole process, so Korean is put back for the tests that
    // follow.
    LocTables::shared().install(QStringLiteral("ko"), {});
    LocState::set(QStringLiteral("ko"));
}

TEST(AddonStore, OnlyTheNewestScanPublishesAndCleanedPathsStayOut)
{
    AddonStore store;
    // The gates are shared pointers because the scanners hold copies of them and may use them
    // apart from this function's own variables.
    auto older = std::make_shared<Gate>();
    auto newer = std::make_shared<Gate>();
    auto result = [](const char* name) {
        AddonScan::Found found;
        found.vendors = {
            {QString::fromUtf8(name), {addon(QStringLiteral("A"), {"/v/a"}), addon(QStringLiteral("B"), {"/v/b"})}}};
        found.leftovers = {{QStringLiteral("CoreMelt"), {addonLeftover("/c/one"), addonLeftover("/c/two")}}};
        return found;
    };
    // Waits inside the scanner, so the test decides when each scan ends. The scan must run away
    // from this thread, which has to go on and open the gate.
    store.setScanner([older, result](const QList<InstalledApp>&) {
        older->wait();
        return result("Older");
    });
    auto first = store.scan({});
    // Replaced while the first scan is still held, so the second scan gets a result with another
    // vendor name.
    store.setScanner([newer, result](const QList<InstalledApp>&) {
        newer->wait();
        return result("Newer");
    });
    auto second = store.scan({});
    // The store is still empty, so this call has nothing to drop yet. The two paths must be
    // remembered and taken out of the result that arrives later.
    store.remove({QStringLiteral("/v/a"), QStringLiteral("/c/one")});
    older->open();
    // The older scanner can now finish, yet its scan call stays pending and nothing is published:
    // the first caller waits for the newest result.
    EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
    EXPECT_TRUE(store.vendors().isEmpty());
    EXPECT_TRUE(store.isScanning());
    newer->open();
    // Both calls end once the newer result is in, so neither caller goes on with an unfilled
    // store.
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    // The newer result held A and B; A's single target /v/a was removed during the scan, so B is
    // left.
    EXPECT_EQ(addonIds(store), QStringList{"Newer:B"});
    EXPECT_EQ(leftoverUrls(store), QStringList{"CoreMelt:/c/two"});
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.isScanning());
}

TEST(AddonStore, ScansTheHome)
{
    test::TestHome h;
    // The vendor comes from the start of the category folder's name, and the add-on keeps the
    // whole folder name, not that of the template inside.
    h.file(QStringLiteral("Movies/Motion Templates.localized/Titles.localized/MotionVFX mTitle/T/T.moti"), 8192);
    h.file(QStringLiteral("Library/Caches/com.borisfx.sapphire"), 4096);
    AddonStore store;
    // No scanner is set, so the store reads the home itself. The list of installed applications is
    // empty, which leaves the Boris FX cache without an owner.
    QCoro::waitFor(store.scan({}));
    EXPECT_EQ(addonIds(store), QStringList{"MotionVFX:MotionVFX mTitle"});
    EXPECT_EQ(leftoverUrls(store),
              QStringList{"Boris FX:" + h.path(QStringLiteral("Library/Caches/com.borisfx.sapphire"))});
    EXPECT_TRUE(store.scanned());
}
