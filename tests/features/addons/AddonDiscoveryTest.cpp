// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonScan.h"

#include "core/Localization.h"
#include "platform/RunningApps.h"

#include "AddonFixture.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;
using test::addonNames;
using test::addonPlaces;

namespace {

// Checks how AddonScan turns folders, bundle identifiers and registered extensions into MediaAddon
// entries and then into vendor groups. The tests that read files each build their own TestHome and
// get the scan's places from addonPlaces, so both the user and the system folders lie inside the
// fixture. Templates go through two steps: readTemplateTrees reads the disk, then templates()
// turns each tree into add-ons, with the caller saying whether the tree is the system one. Names
// and vendors are also checked on plain tables, and sizes are compared with test::duBytes on the
// same path.
const QString kUser = QStringLiteral("Movies/Motion Templates.localized");

// Gives an engaged optional even for an empty text, so a table row can tell "this vendor" from
// std::nullopt, which means no vendor at all.
std::optional<QString> text(const char* s)
{
    return QString::fromUtf8(s);
}

// Returns a copy of the first add-on with exactly this name; a later one with the same name is
// never reached. Names that can occur twice, such as "My Backgrounds" below, are therefore checked
// by index.
MediaAddon addonNamed(const QList<MediaAddon>& addons, const QString& name)
{
    for (const MediaAddon& a : addons)
        if (a.name == name)
            return a;
    // An ASSERT macro needs a function returning void. This records the failure and lets the
    // caller go on with a default-constructed add-on.
    ADD_FAILURE() << "no add-on " << qPrintable(name);
    return {};
}

} // namespace

TEST(AddonDiscovery, KindsAndTheirNames)
{
    struct Case {
        const char* name;
        std::optional<TemplateRoot> loosely;
    };
    // The loose match ignores case, outer spaces, the .localized suffix and a copy ending set off
    // by a space. "Titles 2.localized" therefore still means titles, while "Titles2" has no space
    // before its digit and matches nothing.
    const QList<Case> cases{
        {"Titles.localized", TemplateRoot::titles},
        {"titles.localized", TemplateRoot::titles},
        {"Titles", TemplateRoot::titles},
        {"Titles 2.localized", TemplateRoot::titles},
        {"effects copy", TemplateRoot::effects},
        {"  Generators  ", TemplateRoot::generators},
        {"Titles2", std::nullopt},
        {"Packs", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateRoots::loosely(QString::fromUtf8(c.name)), c.loosely) << c.name;
    // Extensions match in any case, as MOTN shows. fromRaw is stricter and refuses the lower-case
    // "titles".
    EXPECT_EQ(TemplateRoots::forExt(QStringLiteral("MOTN")), TemplateRoot::generators);
    EXPECT_EQ(TemplateRoots::forExt(QStringLiteral("moef")), TemplateRoot::effects);
    EXPECT_EQ(TemplateRoots::forExt(QStringLiteral("mov")), std::nullopt);
    EXPECT_EQ(TemplateRoots::fromRaw(QStringLiteral("titles")), std::nullopt);
    EXPECT_EQ(TemplateRoots::folder(TemplateRoot::compositions), QStringLiteral("Compositions.localized"));
    EXPECT_EQ(AddonKind::of(AddonKind::Case::fxFactory).label(), QStringLiteral("FxFactory"));
    EXPECT_EQ(AddonKind::templateOf(TemplateRoot::titles), AddonKind::templateOf(TemplateRoot::titles));
    // Two template kinds are equal only if their roots are equal too; being templates is not
    // enough.
    EXPECT_FALSE(AddonKind::templateOf(TemplateRoot::titles) == AddonKind::templateOf(TemplateRoot::effects));
    EXPECT_EQ(AddonKind::of(AddonKind::Case::fxPlug), AddonKind::of(AddonKind::Case::fxPlug));
}

TEST(AddonDiscovery, VendorsFromNamesAndIdentifiers)
{
    // The vendor may stand anywhere in the name, as in "mTitle 3D - MotionVFX", and an alias leads
    // to another name: Noise Industries becomes FxFactory. Hyphens and dots do not prevent a
    // match. "Idustrial" is spelled the same in the input and the expected value, so changing one
    // side alone breaks the row.
    const QList<std::pair<const char*, std::optional<QString>>> names{
        {"Red Giant Universe", text("Red Giant")},
        {"mTitle 3D - MotionVFX", text("MotionVFX")},
        {"Noise Industries Pack", text("FxFactory")},
        {"Idustrial Revolution XEffects", text("Idustrial Revolution")},
        {"Pixel-Film.Studios", text("Pixel Film Studios")},
        {"My Titles", std::nullopt},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(AddonScan::knownVendor(QString::fromUtf8(name)), expected) << name;

    struct IdCase {
        std::optional<QString> id;
        const char* expected;
    };
    // An unknown vendor is taken from the second part of the identifier and recapitalised, so both
    // acme and ACME give "Acme". Empty parts are skipped: "com..x" leaves com and x, which gives
    // "X". With one part or no identifier the fallback is used. The last row keeps its inner
    // capital, which recapitalising "fxfactory" alone would lose.
    const QList<IdCase> ids{
        {text("com.redgiant.universe"), "Red Giant"},
        {text("com.acme.effect"), "Acme"},
        {text("com.ACME.effect"), "Acme"},
        {text("single"), "Fallback"},
        {std::nullopt, "Fallback"},
        {text("com..x"), "X"},
        {text("com.fxfactory.FxFactory"), "FxFactory"},
    };
    for (const IdCase& c : ids)
        EXPECT_EQ(AddonScan::vendor(c.id, QStringLiteral("Fallback")), QString::fromUtf8(c.expected))
            << qPrintable(c.id.value_or(QStringLiteral("(none)")));
}

TEST(AddonDiscovery, TemplateCategoriesOfBothUserFoldersAndTheSystemOne)
{
    test::TestHome h;
    h.file(kUser + QStringLiteral("/Titles.localized/MotionVFX mTitle.localized/Lower Third/Lower Third.moti"), 8192);
    // The upper-case extension is one of the three files counted for this category, with Lower
    // Third.moti and the In.moti inside Pack.bundle; .hidden.moti is the one left out.
    h.file(kUser + QStringLiteral("/Titles.localized/MotionVFX mTitle.localized/Call Out/Call Out.MOTI"), 4096);
    h.file(kUser + QStringLiteral("/Titles.localized/MotionVFX mTitle.localized/Call Out/.hidden.moti"));
    h.file(kUser + QStringLiteral("/Titles.localized/MotionVFX mTitle.localized/Pack.bundle/In.moti"));
    h.dir(kUser + QStringLiteral("/Effects.localized/Empty Category"));
    // A template lying directly in a kind folder belongs to no category and adds no entry.
    h.file(kUser + QStringLiteral("/Effects.localized/loose.moef"));
    // Following this link would list the Titles categories a second time under Effects.
    h.symlink(kUser + QStringLiteral("/Effects.localized/Linked"), h.path(kUser + QStringLiteral("/Titles.localized")));
    // TemplateRoots::loosely accepts both this folder name and the lower-case one on the next
    // line, yet neither may give a category here: the expected total of four leaves no room for
    // them. The scan needs the exact kind folder name.
    h.file(kUser + QStringLiteral("/Titles/Wrong Kind Folder/T/T.moti"));
    h.file(kUser + QStringLiteral("/titles.localized/Wrong Case/T/T.moti"));
    // The same category name is put in the second user folder and in the system one, to show that
    // equal names from different roots stay separate entries.
    h.file(QStringLiteral("Movies/Motion Templates/Generators.localized/My Backgrounds/Grid/Grid.motn"));
    const QString system = QStringLiteral("sys/Library/Application Support/Final Cut Pro/Templates.localized");
    h.file(system + QStringLiteral("/Generators.localized/My Backgrounds/Grid/Grid.motn"));

    const auto places = addonPlaces(h);
    // The order matters as well as the content: the .localized folder comes first, and the indexes
    // used below rest on that.
    EXPECT_EQ(AddonScan::userTemplateFolders(places),
              (QStringList{h.path(kUser), h.path(QStringLiteral("Movies/Motion Templates"))}));
    const AddonScan::TemplateTrees trees = AddonScan::readTemplateTrees(places);
    QList<MediaAddon> found;
    for (const TemplateTree& tree : trees.user)
        found << AddonScan::templates(tree, false);
    // The system tree is appended last, which makes it found[3]. Its system flag comes from the
    // argument passed here.
    found << AddonScan::templates(trees.system, true);
    QStringList names = addonNames(found);
    // Kind folders in listing order: compare as sets per folder, then the fixed order across roots.
    ASSERT_EQ(found.size(), 4) << qPrintable(names.join(QLatin1Char('|')));
    // The first two entries come from the first user folder and may be in either order, so only
    // the last two are compared by position.
    EXPECT_EQ(names.mid(2), (QStringList{"My Backgrounds", "My Backgrounds"}));
    EXPECT_FALSE(found[2].system);
    EXPECT_TRUE(found[3].system);

    const MediaAddon mtitle = addonNamed(found, QStringLiteral("MotionVFX mTitle"));
    EXPECT_EQ(mtitle.vendor, QStringLiteral("MotionVFX"));
    EXPECT_EQ(mtitle.count, 3) << "any case counts, hidden files do not, files inside packages do";
    EXPECT_EQ(mtitle.kind, AddonKind::templateOf(TemplateRoot::titles));
    EXPECT_EQ(mtitle.size, test::duBytes(mtitle.targets.first()));
    // A category has a single target, so its list of sizes holds just the total.
    EXPECT_EQ(mtitle.targetSizes, QList<qint64>{mtitle.size});
    EXPECT_EQ(mtitle.locationLabel(), L("내 계정"));
    const MediaAddon empty = addonNamed(found, QStringLiteral("Empty Category"));
    EXPECT_EQ(empty.count, 0);
    // A category whose name holds no known vendor falls into the generic group, and it is listed
    // even with no templates in it.
    EXPECT_EQ(empty.vendor, AddonScan::genericTemplateGroup());
}

TEST(AddonDiscovery, FxFactoryProductsFxPlugsAndAdobeItems)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    const QString userFx = places.lib(QStringLiteral("Application Support/FxFactory"));
    const QString sysFx = places.sys(QStringLiteral("Library/Application Support/FxFactory"));
    // The two visible Glow items in the user folder share a base name and become one product with
    // two targets. Notes.txt has no product extension and is ignored. The system folder's
    // Glow.FXPACK shows that extensions match in any case.
    h.file(QStringLiteral("Library/Application Support/FxFactory/Glow.fxtemplates"), 4096);
    h.dir(QStringLiteral("Library/Application Support/FxFactory/Glow.fxplug"));
    h.file(QStringLiteral("Library/Application Support/FxFactory/Glow.fxplug/Contents/data"), 8192);
    h.file(QStringLiteral("Library/Application Support/FxFactory/Notes.txt"));
    h.file(QStringLiteral("sys/Library/Application Support/FxFactory/Glow.FXPACK"), 4096);

    // Products are not merged across folders, so the two Glow entries stay apart, in the order the
    // folders are passed: system first, then user.
    const QList<MediaAddon> products = AddonScan::fxFactoryProducts({{sysFx, true}, {userFx, false}});
    ASSERT_EQ(products.size(), 2);
    EXPECT_TRUE(products[0].system);
    const MediaAddon& glow = products[1];
    EXPECT_EQ(glow.name, QStringLiteral("Glow"));
    // The targets come in name order, not in the order the fixture made them: .fxplug sorts before
    // .fxtemplates. targetSizes runs parallel to this list, so both must keep the same order.
    EXPECT_EQ(glow.targets,
              (QStringList{userFx + QStringLiteral("/Glow.fxplug"), userFx + QStringLiteral("/Glow.fxtemplates")}));
    ASSERT_EQ(glow.targetSizes.size(), 2);
    EXPECT_EQ(glow.targetSizes[0], test::duBytes(glow.targets[0]));
    EXPECT_EQ(glow.size, glow.targetSizes[0] + glow.targetSizes[1]);
    EXPECT_EQ(glow.vendor, QStringLiteral("FxFactory"));

    // FxPlug folders take every visible entry, bundle or not.
    test::plugBundle(h, QStringLiteral("Library/Plug-Ins/FxPlug/Universe.fxplug"),
                     QStringLiteral("com.redgiant.universe"));
    h.file(QStringLiteral("Library/Plug-Ins/FxPlug/Plain File"));
    h.file(QStringLiteral("Library/Plug-Ins/FxPlug/.DS_Store"));
    h.file(QStringLiteral("Library/Plug-Ins/FxPlug/Broken.fxplug/Contents/Info.plist"),
           QByteArray("<plist><dict><key>"));
    const QList<MediaAddon> plugs = AddonScan::legacyFxPlugs({{places.lib(QStringLiteral("Plug-Ins/FxPlug")), false}});
    QStringList names = addonNames(plugs);
    // The folder's listing order is not part of the expectation, so the names are sorted before
    // comparing.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Broken", "Plain File", "Universe"}));
    EXPECT_EQ(addonNamed(plugs, QStringLiteral("Universe")).vendor, QStringLiteral("Red Giant"));
    // With no readable identifier the vendor falls back to the entry's own name.
    EXPECT_EQ(addonNamed(plugs, QStringLiteral("Broken")).vendor, QStringLiteral("Broken")) << "a malformed Info.plist";

    const QString common = QStringLiteral("Library/Application Support/Adobe/Common/Plug-ins");
    test::plugBundle(h, common + QStringLiteral("/7.0/MediaCore/NeatVideo.plugin"), QStringLiteral("com.neatvideo.pr"));
    // Neither this text file nor NotAFolder, a file lying where a version folder such as 7.0 is
    // expected, may become a plug-in, which leaves one result.
    h.file(common + QStringLiteral("/7.0/MediaCore/ReadMe.TXT"));
    h.file(common + QStringLiteral("/NotAFolder"));
    const QList<MediaAddon> adobe =
        AddonScan::adobePlugins({{places.lib(QStringLiteral("Application Support/Adobe/Common/Plug-ins")), false}});
    ASSERT_EQ(adobe.size(), 1);
    EXPECT_EQ(adobe[0].vendor, QStringLiteral("Neat Video"));
    EXPECT_EQ(adobe[0].kind, AddonKind::of(AddonKind::Case::adobePlugin));

    h.file(QStringLiteral("Library/Application Support/Adobe/Common/Motion Graphics Templates/Promo.mogrt"), 4096);
    const QList<MediaAddon> mogrt = AddonScan::adobeTemplates(
        places.lib(QStringLiteral("Application Support/Adobe/Common/Motion Graphics Templates")));
    ASSERT_EQ(mogrt.size(), 1);
    EXPECT_EQ(mogrt[0].vendor, L("Adobe 모션 그래픽 템플릿"));
}

TEST(AddonDiscovery, RegisteredExtensions)
{
    test::TestHome h;
    const QString app = h.app(QStringLiteral("Applications/Universe.app"), QStringLiteral("com.redgiant.app"),
                              QStringLiteral("Universe"), QStringLiteral("1.0"), 256 * 1024);
    const QString ext = h.dir(QStringLiteral("Applications/Universe.app/Contents/PlugIns/Universe FX.appex"));
    // The first entry brings a display name, the second has none, and the third points to an
    // extension that was never created.
    const QList<AddonScan::PluginKitEntry> entries{
        {QStringLiteral("com.redgiant.universe.fx"), ext, app, QStringLiteral("Red Giant Universe")},
        {QStringLiteral("com.acme.glow"), ext, app, std::nullopt},
        {QStringLiteral("com.gone.fx"), h.path(QStringLiteral("Applications/Gone.app/X.appex")), std::nullopt,
         std::nullopt},
    };
    const QList<MediaAddon> found = AddonScan::registeredPlugins(entries);
    ASSERT_EQ(found.size(), 2) << "an extension whose file is gone is not listed";
    EXPECT_EQ(found[0].name, QStringLiteral("Red Giant Universe"));
    EXPECT_EQ(found[0].vendor, QStringLiteral("Red Giant"));
    EXPECT_EQ(found[0].size, test::duBytes(app)) << "the application's size";
    // The target is the extension alone although the size is that of the whole application, so
    // here size does not measure the target.
    EXPECT_EQ(found[0].targets, QStringList{ext});
    EXPECT_EQ(found[0].locationLabel(), L("앱 안에 들어 있어요"));
    // Without a display name the extension's file name is used, minus .appex. It names no known
    // vendor, so the vendor comes from com.acme.glow.
    EXPECT_EQ(found[1].name, QStringLiteral("Universe FX"));
    EXPECT_EQ(found[1].vendor, QStringLiteral("Acme"));

    // The location label has an order of precedence: an add-on inside an application says so even
    // when it is marked as system, and only once appURL is cleared does the all-users label show.
    MediaAddon both = found[0];
    both.system = true;
    EXPECT_EQ(both.locationLabel(), L("앱 안에 들어 있어요"));
    both.appURL.reset();
    EXPECT_EQ(both.locationLabel(), L("모든 사용자"));
}

TEST(AddonDiscovery, VendorsAreGroupedWithoutCaseAndTheGenericGroupComesLast)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    // The generic group is the largest and still comes last.
    h.file(kUser + QStringLiteral("/Titles.localized/My Titles/A/A.moti"), 4 << 20);
    // Rounded sums set the expected order: Red Giant has 64 + 512 = 576 KiB, FxFactory 128 + 64 =
    // 192 KiB. The generic group's 4 MiB would win if size alone decided.
    h.file(kUser + QStringLiteral("/Titles.localized/Red Giant Titles/A/A.moti"), 64 << 10);
    test::plugBundle(h, QStringLiteral("Library/Plug-Ins/FxPlug/Universe.fxplug"), QStringLiteral("com.REDGIANT.u"),
                     512 << 10);
    h.file(QStringLiteral("Library/Application Support/FxFactory/Pack.fxtemplates"), 128 << 10);
    test::plugBundle(h, QStringLiteral("Library/Plug-Ins/FxPlug/Stuff.fxplug"), QStringLiteral("com.fxfactory.stuff"),
                     64 << 10);
    const QList<AddonVendor> vendors = AddonScan::collectVendors({}, AddonScan::readTemplateTrees(places), places);
    QStringList names;
    for (const AddonVendor& v : vendors)
        names << v.name;
    EXPECT_EQ(names, (QStringList{"Red Giant", "FxFactory", AddonScan::genericTemplateGroup()}));
    ASSERT_EQ(vendors[0].items.size(), 2);
    EXPECT_EQ(vendors[0].items[0].name, QStringLiteral("Universe")) << "largest first";
    // The group's id is its name in lower case, which lets spellings that differ only in case meet
    // in one group.
    EXPECT_EQ(vendors[0].id(), QStringLiteral("red giant"));
    EXPECT_EQ(vendors[1].items.size(), 2) << "the table's FxFactory and a bundle's Fxfactory are one group";
    EXPECT_EQ(vendors[1].kinds(), (QStringList{QStringLiteral("FxFactory"), L("플러그인")}));
}

TEST(AddonDiscovery, RelativeComponents)
{
    test::TestHome h;
    const QString base = h.dir(QStringLiteral("T/Titles.localized"));
    const QString file = h.file(QStringLiteral("T/Titles.localized/Cat/Tpl/A.moti"));
    h.symlink(QStringLiteral("Link"), base);
    EXPECT_EQ(AddonScan::relative(file, base), (QStringList{"Cat", "Tpl", "A.moti"}));
    // The path through the link gives the same parts as the real one, so links are resolved before
    // the two paths are compared.
    EXPECT_EQ(AddonScan::relative(h.path(QStringLiteral("Link/Cat/Tpl/A.moti")), base),
              (QStringList{"Cat", "Tpl", "A.moti"}));
    // The base itself gives its own name, and a file outside it gives just the file name. The
    // result "B.moti" therefore looks like a file lying directly in the base; a caller cannot tell
    // the two apart from the list.
    EXPECT_EQ(AddonScan::relative(base, base), QStringList{"Titles.localized"});
    EXPECT_EQ(AddonScan::relative(h.file(QStringLiteral("Other/B.moti")), base), QStringList{"B.moti"});
}

TEST(AddonDiscovery, HostileTreesGiveAbsentNotWrong)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    const QString cat = kUser + QStringLiteral("/Titles.localized/Loop Pack");
    h.file(cat + QStringLiteral("/T/T.moti"), 4096);
    // The link points back to its own category, so a scan that followed it would meet the same
    // template again and again.
    h.symlink(cat + QStringLiteral("/T/loop"), h.path(cat));
    h.file(kUser + QStringLiteral("/Titles.localized/Line\nBreak/T/T.moti"), 4096);
    h.file(kUser + QStringLiteral("/Effects.localized"), 10); // a kind folder that is a file
    h.file(kUser + QStringLiteral("/Titles.localized/Locked/T/T.moti"), 4096);
    test::FaultyDirReader reader;
    // Locked does hold a template on disk, so a count of zero shows that the refusal was met.
    reader.refuse(h.path(kUser + QStringLiteral("/Titles.localized/Locked")), EACCES);

    const AddonScan::TemplateTrees trees = AddonScan::readTemplateTrees(places, &reader);
    // templates() gets no reader, yet Locked still comes out empty: the counts and sizes were
    // settled while the tree was read.
    const QList<MediaAddon> found = AddonScan::templates(trees.user.first(), false);
    QStringList names = addonNames(found);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Line\nBreak", "Locked", "Loop Pack"}));
    const MediaAddon loop = addonNamed(found, QStringLiteral("Loop Pack"));
    EXPECT_EQ(loop.count, 1) << "the link is not followed";
    EXPECT_EQ(loop.size, test::duBytes(h.path(cat)));
    // A category that cannot be read is still listed, with zero count and size, instead of
    // vanishing or stopping the scan of its neighbours.
    const MediaAddon locked = addonNamed(found, QStringLiteral("Locked"));
    EXPECT_EQ(locked.count, 0);
    EXPECT_EQ(locked.size, 0);
}

TEST(AddonDiscovery, RunningHostsFromOneSnapshot)
{
    test::TestHome h;
    const QString fcp = h.app(QStringLiteral("Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut"));
    const QString motion = h.app(QStringLiteral("Applications/Motion.app"), QStringLiteral("com.apple.motionapp"));
    const QString premiere =
        h.app(QStringLiteral("Applications/Adobe Premiere Pro 2025.app"), QStringLiteral("com.adobe.PremierePro.25"),
              QStringLiteral("Adobe Premiere Pro 2025"));
    const QString other = h.app(QStringLiteral("Applications/Notes.app"), QStringLiteral("com.example.notes"));
    EXPECT_TRUE(
        AddonScan::runningHosts(RunningApps::fromList({{1, other, QStringLiteral("com.example.notes")}})).isEmpty());
    // The snapshot is deliberately out of order and holds Premiere twice, under process ids 10 and
    // 13. The result follows a fixed host order instead, and each process gives its own name, so
    // duplicates remain.
    const RunningApps running = RunningApps::fromList({
        {10, premiere, QStringLiteral("com.adobe.PremierePro.25")},
        {11, motion, QStringLiteral("com.apple.motionapp")},
        {12, fcp, QStringLiteral("com.apple.FinalCut")},
        {13, premiere, QStringLiteral("com.adobe.PremierePro.25")},
    });
    EXPECT_EQ(AddonScan::runningHosts(running),
              (QStringList{"Final Cut Pro", "Motion", "Adobe Premiere Pro 2025", "Adobe Premiere Pro 2025"}));
}
