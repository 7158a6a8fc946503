// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppLanguage.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/apps/AppDetailCard.h"
#include "features/apps/InstalledApp.h"
#include "features/backups/BackupsCleaning.h"
#include "features/clean/ConfirmSheet.h"
#include "features/language/LanguageSheet.h"
#include "features/settings/AccessCard.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/AccessStore.h"
#include "features/settings/SettingsView.h"
#include "features/settings/UpdateSource.h"
#include "features/trash/EmptyTrashSheet.h"
#include "features/trash/TrashStore.h"
#include "ui/Motion.h"

#include "support/ClippedText.h"
#include "support/FakeUpdates.h"
#include "support/ScreenLanguages.h"
#include "support/Spin.h"
#include "support/TestHome.h"
#include "trash/TrashFixture.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Builds real sheets, panes and cards in each language, at normal and large text size, and checks
// that none of them cuts text off. Each round first sets the text size and translation tables,
// then fills an application model from a temporary home and waits for its Trash to load. Only then
// are the views made, because they are checked as they stand when built. Text size, tables and
// motion are shared by the whole process, so the fixture puts them back when the test ends.
DeviceBackup namedBackup(const QString& name, int monthsAgo)
{
    DeviceBackup b;
    b.url = QStringLiteral("/backups/") + name;
    b.deviceName = name;
    b.productType = QStringLiteral("iPhone");
    b.osVersion = QStringLiteral("17.5.1");
    // Counted back from now, so the backup keeps the same age on whatever day the test runs.
    b.lastBackup = QDateTime::currentDateTime().addMonths(-monthsAgo);
    b.size = 6'000'000'000;
    return b;
}

class SheetsEveryLanguageTest : public ::testing::Test {
protected:
    SheetsEveryLanguageTest() { Motion::setEnabled(false); }
    ~SheetsEveryLanguageTest() override
    {
        // Runs after a failed assertion too, so a round that stops halfway doesn't leave its
        // language or large text to the tests that follow.
        test::useLargeText(false);
        test::useTables(QStringLiteral("ko"));
        Motion::setEnabled(true);
    }

    test::TestHome home;
};

} // namespace

// The settings pane, the access card and guide, the language sheet, the confirmation sheet, the
// empty-Trash sheet and the apps detail card cut no text off in any language, with or without the larger text.
TEST_F(SheetsEveryLanguageTest, NoTextIsCutOff)
{
    // Declared outside the loops because each model is handed its address and must not outlive it.
    const test::FixtureTrash folders;
    // One file in the Trash, so the empty-Trash sheet has something to show.
    test::trashFile(home, test::homeTrashRel(), QStringLiteral("old.iso"), 300000);
    for (const AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        for (const bool large : {false, true}) {
            const QString code = AppLanguages::code(language);
            SCOPED_TRACE(code.toStdString() + (large ? " large" : ""));
            // Made first: a new Loc installs the stored language's tables.
            Loc loc;
            test::useLargeText(large);
            test::useTables(code);
            AppModel model;
            // A fixed answer of no keeps the access card and guide independent of the permissions
            // on the machine running the test.
            model.access().setProbe([] { return false; });
            model.access().refresh();
            model.trash().setTrash(&folders);
            model.trash().refresh();
            // The refresh finishes later, through the event loop. Without this wait the
            // empty-Trash sheet could be built and measured before its contents are known.
            ASSERT_TRUE(test::spinUntil([&] { return model.trash().loaded() && !model.trash().running(); }));
            HistoryStore history(home.path(QStringLiteral("history.json")));
            test::FakeUpdates updates;
            updates.last = QDateTime(QDate(2026, 3, 2), QTime(9, 41));

            // An application installed long ago and not used for months: the badge beside its date.
            InstalledApp app;
            app.url = home.path(QStringLiteral("Applications/Trip Planner.app"));
            app.name = QStringLiteral("Trip Planner");
            app.version = QStringLiteral("12.1.4");
            app.installed = QDateTime::currentDateTime().addDays(-400);
            app.lastUsed = QDateTime::currentDateTime().addDays(-240);
            app.size = 5'300'000;

            // Factories rather than widgets, since a view is built anew for each width. They
            // capture this round's model, history and app by reference, so they must be called
            // before the round ends. One round makes ten checks: two widths for each of the two
            // panes and for the apps card, and one for each of the four sheets.
            const std::pair<const char*, std::function<QWidget*()>> views[] = {
                {"settings", [&] { return new SettingsView(model, loc, &updates); }},
                {"access card", [&] { return new AccessCard(model); }},
                {"access guide", [&] { return new AccessGuide(model); }},
                {"language sheet", [&] { return new LanguageSheet(loc); }},
                {"confirmation",
                 [&] {
                     return new ConfirmSheet(
                         BackupsCleaning::request(
                             {namedBackup(QStringLiteral("iPhone"), 2), namedBackup(QStringLiteral("iPad"), 9)}, {}),
                         &model);
                 }},
                {"empty Trash", [&] { return new EmptyTrashSheet(model, history); }},
                {"apps detail card", [&] { return new AppDetailCard(app); }},
            };
            for (const auto& [name, make] : views) {
                SCOPED_TRACE(name);
                // The row names also choose the widths, so renaming a row here means changing
                // these comparisons. The string_view makes them compare characters instead of
                // pointers.
                const bool pane = std::string_view(name) == "settings" || std::string_view(name) == "access card";
                const bool card = std::string_view(name) == "apps detail card";
                // Panes at the narrowest window's width and at the usual one (the apps card beside its
                // list); sheets at their own size.
                for (const int width : pane ? QList<int>{760, 940} : card ? QList<int>{470, 620} : QList<int>{0})
                    EXPECT_EQ(test::clippedIn(make(), width), "") << width;
            }
        }
    }
}
