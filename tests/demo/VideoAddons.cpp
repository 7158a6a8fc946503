// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

// Motion templates and video plug-ins for the video add-ons pane: several makers' template categories
// and each layout fault the diagnosis knows, a second "Motion Templates" folder, FxPlug bundles,
// FxFactory products, Adobe plug-ins and templates, the leftovers of two removed plug-in makers
// (CoreMelt and Boris FX, with a launch agent whose program is gone) and a third (Neat Video) whose
// launch agent still starts its program, so it is not offered. The plug-in registry listing below is
// printed by the stand-in `pluginkit` that scripts/run-demo puts on PATH: one extension inside a demo
// application and one whose file is gone.
using tidora::test::TestHome;

namespace {

using tidora::test::MiB;
const QString kTemplates = QStringLiteral("Movies/Motion Templates.localized");

/// A template folder with its template file and a little media beside it.
void templ(TestHome& h, const QString& folder, const QString& ext, qint64 media)
{
    const QString name = folder.section(QLatin1Char('/'), -1);
    h.file(folder + QLatin1Char('/') + name + QLatin1Char('.') + ext, 96 << 10);
    h.file(folder + QStringLiteral("/Media/preview.mov"), media);
}

void category(TestHome& h, const QString& kind, const QString& cat, const QStringList& names, const QString& ext,
              qint64 media)
{
    for (const QString& n : names)
        templ(h, kTemplates + QLatin1Char('/') + kind + QLatin1Char('/') + cat + QLatin1Char('/') + n, ext, media);
}

void templates(TestHome& h)
{
    category(h, QStringLiteral("Titles.localized"), QStringLiteral("MotionVFX mTitle.localized"),
             {QStringLiteral("Lower Third"), QStringLiteral("Call Out"), QStringLiteral("Kinetic Type")},
             QStringLiteral("moti"), 6 * MiB);
    category(h, QStringLiteral("Titles.localized"), QStringLiteral("Pixel Film Studios ProLower"),
             {QStringLiteral("Clean"), QStringLiteral("Bold")}, QStringLiteral("moti"), 3 * MiB);
    category(h, QStringLiteral("Effects.localized"), QStringLiteral("Rampant Film Looks"),
             {QStringLiteral("Warm"), QStringLiteral("Teal Orange")}, QStringLiteral("moef"), 8 * MiB);
    category(h, QStringLiteral("Transitions.localized"), QStringLiteral("Envato Swipes"),
             {QStringLiteral("Swipe Left"), QStringLiteral("Swipe Up")}, QStringLiteral("motr"), 2 * MiB);
    category(h, QStringLiteral("Generators.localized"), QStringLiteral("My Backgrounds"),
             {QStringLiteral("Grid"), QStringLiteral("Gradient")}, QStringLiteral("motn"), 5 * MiB);
    // The faults the diagnosis explains.
    templ(h, kTemplates + QStringLiteral("/titles/Wedding Titles/Names"), QStringLiteral("moti"), MiB);
    templ(h, kTemplates + QStringLiteral("/Titles.localized/Solo Title"), QStringLiteral("moti"), MiB);
    templ(h, kTemplates + QStringLiteral("/Titles.localized/Titles/Social/Subscribe"), QStringLiteral("moti"), MiB);
    templ(h, kTemplates + QStringLiteral("/Generators.localized/Archive/2023/Client/Pack/Loop"), QStringLiteral("motn"),
          MiB);
    templ(h, kTemplates + QStringLiteral("/Titles.localized/Mixed Pack/Blur"), QStringLiteral("moef"), MiB);
    h.dir(kTemplates + QStringLiteral("/Transitions.localized/Envato Swipes/Swipe Down"));
    // The second folder, which Finder shows under the same name.
    templ(h, QStringLiteral("Movies/Motion Templates/Effects.localized/Old Effects/Glow"), QStringLiteral("moef"),
          2 * MiB);
}

void plugins(TestHome& h)
{
    auto bundle = [&h](const QString& rel, const QString& id, qint64 bytes) {
        h.plist(rel + QStringLiteral("/Contents/Info.plist"), QVariantMap{{QStringLiteral("CFBundleIdentifier"), id}});
        h.file(rel + QStringLiteral("/Contents/MacOS/plugin"), bytes);
    };
    bundle(QStringLiteral("Library/Plug-Ins/FxPlug/Universe.fxplug"), QStringLiteral("com.redgiant.universe"),
           24 * MiB);
    bundle(QStringLiteral("Library/Plug-Ins/FxPlug/Film Grain.fxplug"), QStringLiteral("com.digitalanarchy.grain"),
           6 * MiB);
    const QString fx = QStringLiteral("Library/Application Support/FxFactory/");
    bundle(fx + QStringLiteral("Glow.fxplug"), QStringLiteral("com.fxfactory.glow"), 12 * MiB);
    h.file(fx + QStringLiteral("Glow.fxtemplates"), 4 * MiB);
    h.file(fx + QStringLiteral("Lens Flares.fxpack"), 9 * MiB);
    h.app(QStringLiteral("Applications/FxFactory.app"), QStringLiteral("com.fxfactory.FxFactory"),
          QStringLiteral("FxFactory"), QStringLiteral("8.0"), 30 * MiB);
    const QString common = QStringLiteral("Library/Application Support/Adobe/Common/");
    bundle(common + QStringLiteral("Plug-ins/7.0/MediaCore/Magic Bullet Looks.plugin"),
           QStringLiteral("com.redgiant.mbl"), 18 * MiB);
    h.file(common + QStringLiteral("Plug-ins/7.0/MediaCore/ReadMe.txt"), 4096);
    h.file(common + QStringLiteral("Motion Graphics Templates/Promo Titles.mogrt"), 7 * MiB);
    h.file(common + QStringLiteral("Motion Graphics Templates/Lower Thirds Pack.mogrt"), 3 * MiB);
    // An application whose FxPlug extension is registered.
    h.app(QStringLiteral("Applications/Motion Array.app"), QStringLiteral("com.motionarray.app"),
          QStringLiteral("Motion Array"), QStringLiteral("2.4"), 40 * MiB);
    h.dir(QStringLiteral("Applications/Motion Array.app/Contents/PlugIns/Motion Array FX.appex"));
    const QString listing =
        QStringLiteral("+    com.motionarray.app.fx(2.4)\n"
                       "\tPath = %1/Applications/Motion Array.app/Contents/PlugIns/Motion Array FX.appex\n"
                       "\tParent Bundle = %1/Applications/Motion Array.app\n"
                       "\tParent Name = Motion Array\n"
                       "     com.lenofx.shakes(1.2)\n"
                       "\tPath = %1/Applications/LenoFX Shakes.app/Contents/PlugIns/Shakes.appex\n"
                       "\tParent Name = LenoFX Shakes\n"
                       "     com.apple.FinalCut.builtin(1.0)\n"
                       "\tPath = /Applications/Final Cut Pro.app/Contents/PlugIns/Builtin.appex\n")
            .arg(h.root());
    h.file(QStringLiteral(".demo/pluginkit.txt"), listing.toUtf8());
}

void leftovers(TestHome& h)
{
    auto agent = [&h](const QString& rel, const QString& program) {
        h.plist(rel, QVariantMap{{QStringLiteral("Label"), rel.section(QLatin1Char('/'), -1)},
                                 {QStringLiteral("ProgramArguments"), QStringList{program}}});
    };
    // CoreMelt and Boris FX were removed; what they left stays.
    h.file(QStringLiteral("Library/Caches/com.coremelt.SliceX/cache.db"), 14 * MiB);
    h.file(QStringLiteral("Library/Preferences/com.coremelt.SliceX.plist"), 8192);
    h.file(QStringLiteral("Library/Application Support/CoreMelt/Licenses/license.dat"), 64 << 10);
    agent(QStringLiteral("Library/LaunchAgents/com.coremelt.updater.plist"),
          QStringLiteral("/Library/Application Support/CoreMelt/Updater.app/Contents/MacOS/Updater"));
    h.file(QStringLiteral("Library/Caches/com.borisfx.Sapphire/shaders.bin"), 22 * MiB);
    h.file(QStringLiteral("Library/Logs/Boris FX/install.log"), 256 << 10);
    h.file(QStringLiteral("Library/Preferences/com.borisfx.Sapphire.plist"), 4096);
    // Neat Video is gone too, but its launch agent still starts a program: nothing is offered.
    h.file(QStringLiteral("Library/Caches/com.neatvideo.cache/data"), 2 * MiB);
    const QString helper = h.file(QStringLiteral("Library/Application Support/NeatVideo Helper/helper"), 4096);
    agent(QStringLiteral("Library/LaunchAgents/com.neatvideo.helper.plist"), helper);
}

void addonListPane(TestHome& h)
{
    QSettings defaults(h.path(QStringLiteral(".config/Tidora/Tidora.conf")), QSettings::IniFormat);
    QStringList panes = defaults.value(QStringLiteral("discoveredPanes")).toStringList();
    if (!panes.contains(QStringLiteral("videoAddons")))
        panes << QStringLiteral("videoAddons");
    defaults.setValue(QStringLiteral("discoveredPanes"), panes);
    defaults.sync();
}

} // namespace

static tidora::demo::Register videoAddonsPart("videoaddons", [](TestHome& h) {
    templates(h);
    plugins(h);
    leftovers(h);
    addonListPane(h);
});
