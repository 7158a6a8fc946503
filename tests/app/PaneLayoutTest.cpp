// SPDX-License-Identifier: GPL-3.0-or-later
// In every interface language, with and without the larger text, the caches, developer caches,
// Downloads and applications panes cut off none of their texts: a text that does not fit wraps,
// is elided on purpose or gets the room it needs.
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "core/AppLanguage.h"
#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/leftovers/LeftoversFixture.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"
#include "ui/AppStyle.h"

#include "support/ClippedText.h"
#include "support/DevFixtures.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

class PaneLayoutTest : public test::ShellTest {
protected:
    PaneLayoutTest()
    {
        home.app(QStringLiteral("Applications/Trip Planner.app"), QStringLiteral("com.example.trips"),
                 QStringLiteral("Trip Planner"), QStringLiteral("1.9"), 256 * 1024);
        home.app(QStringLiteral("Applications/Pixel Paint.app"), QStringLiteral("com.example.paint"),
                 QStringLiteral("Pixel Paint"), QStringLiteral("4.2"), 128 * 1024);
        // Caches count from a megabyte on; one of each kind that an ordinary home holds.
        home.file(QStringLiteral("Library/Caches/com.example.trips/blob"), 1'500'000);
        home.file(QStringLiteral("Library/Caches/org.unknown.helper/blob"), 1'100'000);
        home.file(QStringLiteral("Library/Logs/com.example.paint/today.log"), 1'100'000);
        home.file(QStringLiteral("Library/Application Support/Code/Cache/data_0"), 1'100'000);
        home.file(QStringLiteral("Downloads/Trip Planner 1.9.dmg"), 48 * 1024);
        home.file(QStringLiteral("Downloads/photos-2024.zip"), 40 * 1024);
        home.file(QStringLiteral("Downloads/Unknown Tool Installer.pkg"), 24 * 1024);
        home.file(QStringLiteral("Library/Caches/com.gone.editor/cache.db"), 64 * 1024);
        home.file(QStringLiteral("Library/Saved Application State/com.gone.editor.savedState/windows.plist"), 8192);
        home.file(QStringLiteral("Library/LaunchAgents/com.gone.editor.plist"), 4096);
        home.file(QStringLiteral("Library/Containers/net.gone.chat/Data/messages.db"), 48 * 1024);
        test::developerCaches(home);
        qputenv("TIDORA_FAKE_LSREGISTER_OUT",
                QFile::encodeName(home.file(QStringLiteral("answers/dump.txt"),
                                            QByteArray("path: /Applications/X.app\nidentifier: com.x.app\n"))));
    }

    bool settled() const
    {
        const QList<const CategoryStore*> stores{&model.installed(), &model.orphans(), &model.caches(),
                                                 &model.downloads(), &model.dev()};
        return std::none_of(stores.begin(), stores.end(), [](const CategoryStore* s) { return s->isScanning(); });
    }

    // Shows `pane` in each language and text size and lists what it cuts off.
    void expectNothingCut(Pane pane, const std::function<void(MainWindow&)>& prepare = {})
    {
        Loc loc;
        MainWindow window(model, delegate, &loc, false);
        delegate.setEndAction([] {});
        window.resize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
        window.show();
        model.setPane(pane);
        for (const bool large : {false, true}) {
            TextSize::shared().setLarge(large);
            for (const AppLanguage language : AppLanguages::all()) {
                if (language == AppLanguage::system)
                    continue;
                const QString code = AppLanguages::code(language);
                SCOPED_TRACE(QString(code + (large ? QStringLiteral(" large") : QString())).toStdString());
                loc.setLanguage(language);
                const QString identity = code + (large ? QStringLiteral("-true") : QStringLiteral("-false"));
                ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == identity; }));
                ASSERT_TRUE(test::settle(model, 20000));
                ASSERT_TRUE(settled());
                if (prepare)
                    prepare(window);
                // Wrapped texts take their height on a later pass of the layout, and sizes measured
                // in the background arrive late: what counts is how the pane comes to rest.
                test::spinUntil([&] { return test::clippedText(&window).isEmpty(); }, 3000);
                for (const test::ClippedText& cut : test::clippedText(&window))
                    ADD_FAILURE() << test::describe(cut).toStdString();
            }
        }
        TextSize::shared().setLarge(false);
    }

    test::OrphanTools tools{home};
    AppModel model;
    AppDelegate delegate{[] {}};
};

} // namespace

TEST_F(PaneLayoutTest, Caches)
{
    expectNothingCut(Pane::caches);
}

TEST_F(PaneLayoutTest, DeveloperCaches)
{
    expectNothingCut(Pane::developer);
}

TEST_F(PaneLayoutTest, Downloads)
{
    expectNothingCut(Pane::downloads);
}

TEST_F(PaneLayoutTest, InstalledApplications)
{
    AppPaths::defaults()->setValue(QStringLiteral("appsTab"), QStringLiteral("installed"));
    expectNothingCut(Pane::apps);
}

TEST_F(PaneLayoutTest, LeftoversOpened)
{
    AppPaths::defaults()->setValue(QStringLiteral("appsTab"), QStringLiteral("leftovers"));
    expectNothingCut(Pane::apps, [this](MainWindow& window) {
        auto* view = window.findChild<LeftoversView*>();
        ASSERT_TRUE(view);
        ASSERT_FALSE(model.orphans().items().isEmpty());
        view->toggleExpanded(model.orphans().items().first().bundleID);
        test::settle(model);
    });
}

// The desktop's text-scaling factor makes only the text larger (the boxes keep their sizes, unlike
// the larger-text setting): at 1.25 the panes still cut none of their texts, in English, German and
// Korean.
TEST_F(PaneLayoutTest, TextScaledByTheDesktopCutsNothingOff)
{
    AppStyle::setDesktopTextScale(1.25);
    Loc loc;
    MainWindow window(model, delegate, &loc, false);
    delegate.setEndAction([] {});
    window.resize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
    window.show();
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ko}) {
        loc.setLanguage(language);
        ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().startsWith(AppLanguages::code(language)); }));
        for (const Pane pane : {Pane::overview, Pane::review, Pane::caches, Pane::developer, Pane::downloads,
                                Pane::apps, Pane::history, Pane::settings}) {
            SCOPED_TRACE(
                QString(AppLanguages::code(language) + QLatin1Char(' ') + Panes::rawValue(pane)).toStdString());
            model.setPane(pane);
            ASSERT_TRUE(test::settle(model, 20000));
            test::spinUntil([&] { return test::clippedText(&window).isEmpty(); }, 3000);
            for (const test::ClippedText& cut : test::clippedText(&window))
                ADD_FAILURE() << test::describe(cut).toStdString();
        }
    }
    AppStyle::setDesktopTextScale(1);
}
