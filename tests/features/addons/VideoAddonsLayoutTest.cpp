// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "core/AppLanguage.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/addons/AddonScan.h"
#include "features/addons/AddonStore.h"
#include "features/addons/VideoAddonsView.h"
#include "features/apps/AppIndex.h"
#include "ui/Motion.h"

#include "AddonFixture.h"
#include "support/ClippedText.h"
#include "support/Spin.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tidora;
using Tab = VideoAddonsView::Tab;

namespace {

/// Every kind of card and row the pane draws: makers with templates, plug-ins, an Adobe plug-in and
/// one inside an application; two removed managers' leftovers; template folders with faults.
void installAddons(test::TestHome& h)
{
    const QString templates = QStringLiteral("Movies/Motion Templates.localized/");
    h.file(templates + QStringLiteral("Titles.localized/MotionVFX mTitle/Lower Third/Lower Third.moti"), 4096);
    h.file(templates + QStringLiteral("Titles.localized/Solo Title/Solo Title.moti"), 4096);
    h.file(templates + QStringLiteral("Titles.localized/Mixed Pack/Blur/Blur.moef"), 4096);
    h.file(templates + QStringLiteral("titles/Wedding Titles/Names/Names.moti"), 4096);
    h.file(templates + QStringLiteral("Generators.localized/My Backgrounds/Grid/Grid.motn"), 4096);
    h.dir(templates + QStringLiteral("Transitions.localized/Envato Swipes/Swipe Down"));
    h.file(QStringLiteral("Movies/Motion Templates/Effects.localized/Old/Glow/Glow.moef"), 4096);
    test::plugBundle(h, QStringLiteral("Library/Plug-Ins/FxPlug/Universe.fxplug"), QStringLiteral("com.redgiant.u"));
    test::plugBundle(h, QStringLiteral("Library/Application Support/Adobe/Common/Plug-ins/7.0/MediaCore/Looks.plugin"),
                     QStringLiteral("com.redgiant.mbl"));
    h.file(QStringLiteral("Library/Application Support/Adobe/Common/Motion Graphics Templates/Promo.mogrt"), 4096);
    h.dir(QStringLiteral("Applications/Motion Array.app/Contents/PlugIns/FX.appex"));
    h.file(QStringLiteral("Library/Caches/com.coremelt.SliceX/cache.db"), 4096);
    h.file(QStringLiteral("Library/Application Support/CoreMelt/Licenses/license.dat"), 4096);
    h.file(QStringLiteral("Library/Caches/com.borisfx.Sapphire/shaders.bin"), 4096);
    h.file(QStringLiteral("Library/Logs/Boris FX/install.log"), 4096);
}

AddonScan::Registry registry(const test::TestHome& h)
{
    const QString app = h.path(QStringLiteral("Applications/Motion Array.app"));
    return {{{QStringLiteral("com.motionarray.fx"), app + QStringLiteral("/Contents/PlugIns/FX.appex"), app,
              QStringLiteral("Motion Array")},
             {QStringLiteral("com.lenofx.shakes"), h.path(QStringLiteral("Applications/Gone.app/Shakes.appex")),
              std::nullopt, QStringLiteral("LenoFX Shakes")}},
            true};
}

class VideoAddonsLayoutTest : public ::testing::Test {
protected:
    VideoAddonsLayoutTest() : window(model, delegate, &loc, false)
    {
        Motion::setEnabled(false);
        delegate.setEndAction([] {});
        installAddons(home);
        // Filled by the test, never by a scan of its own.
        model.addons().setScanned(true);
        model.setPane(Pane::videoAddons);
        window.show();
    }
    ~VideoAddonsLayoutTest() override
    {
        TextSize::shared().setLarge(false);
        Motion::setEnabled(true);
        LocTables::shared().install(QStringLiteral("ko"), {});
        LocState::set(QStringLiteral("ko"));
    }

    /// The pane as the window shows it now, with the store filled in the current language (the
    /// findings are worded when found) and every maker's card open.
    VideoAddonsView* pane()
    {
        const AddonScan::Found found = AddonScan::scanAll(AppIndex(), registry(home), test::addonPlaces(home), nullptr);
        AddonStore& store = model.addons();
        store.setVendors(found.vendors);
        store.setLeftovers(found.leftovers);
        store.setIssues(found.issues);
        store.setScanned(true);
        // The content of the language before may still await its deletion.
        auto* view = window.rootView()->findChild<VideoAddonsView*>();
        if (view)
            for (const AddonVendor& vendor : found.vendors)
                if (!view->expanded().contains(vendor.id()))
                    view->toggleVendor(vendor.id());
        return view;
    }

    test::TestHome home;
    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

std::vector<AppLanguage> languages()
{
    std::vector<AppLanguage> out;
    for (const AppLanguage language : AppLanguages::all())
        if (language != AppLanguage::system)
            out.push_back(language);
    return out;
}

class EveryLanguage : public VideoAddonsLayoutTest, public ::testing::WithParamInterface<AppLanguage> {};

} // namespace

// With and without the larger text, at the narrowest the window can be and tall enough to show every
// card: no text of the three tabs is cut off. Texts that end in "…" are elided on purpose (with the
// full text as tooltip) and are not reported.
TEST_P(EveryLanguage, NoTextIsCutOff)
{
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        TextSize::shared().setLarge(large);
        loc.setLanguage(GetParam());
        window.rebuildIfNeeded();
        window.resize(MainWindow::minimumWidthFor(large), 3200);
        VideoAddonsView* view = pane();
        ASSERT_TRUE(view);
        for (const Tab tab : {Tab::vendors, Tab::leftovers, Tab::diagnose}) {
            view->setTab(tab);
            test::spinUntil([] { return false; }, 20);
            for (const test::ClippedText& clip : test::clippedText(view))
                ADD_FAILURE() << VideoAddonsView::rawValue(tab).toStdString() << ": "
                              << test::describe(clip).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VideoAddonsLayout, EveryLanguage, ::testing::ValuesIn(languages()), [](const auto& info) {
    return AppLanguages::code(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
});
