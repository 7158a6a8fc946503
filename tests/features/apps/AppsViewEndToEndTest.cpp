// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "features/AppModel.h"
#include "features/apps/AppDetailCard.h"
#include "features/apps/AppList.h"
#include "features/apps/AppRow.h"
#include "features/apps/AppScan.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverFinder.h"
#include "features/apps/LeftoverRow.h"
#include "features/apps/UninstallView.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmSheet.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxTrash.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

// The road of an uninstall through the pane: the user picks an application, ticks its data folder
// that is graded check, presses delete and confirms in the sheet; the bundle and the chosen files
// go to the Trash in one history entry, the next application is selected, and undo brings it back
// into the list.
TEST(AppsViewEndToEnd, UninstallThroughThePaneAndUndo)
{
    test::EndToEndModel fixture;
    test::TestHome& home = fixture.home;
    AppModel& model = fixture.model;
    const QStringList roots{home.path(QStringLiteral("sys/Applications")), home.path(QStringLiteral("Applications"))};
    // The roots are captured by value, so the scanner keeps its own copy whenever and wherever it
    // is run. They all lie in the test home, and no application installed on the machine can enter
    // the list.
    model.installed().setScanner(
        [roots] { return AppScan::enumerate(roots, LinuxMetadata::instance(), SafetyGuard::ownBundleId()); });
    // The callback returns a set that is empty but present, which is a different answer from
    // nullopt.
    const LeftoverFinder::Places places{home.path(QStringLiteral("Library")), home.path(QStringLiteral("sys/Library")),
                                        roots, [] { return std::optional<QSet<QString>>(QSet<QString>{}); }};

    // Last used in this order, so the list reads Alpha, Beta, Gamma.
    QStringList bundles;
    // The steps of 40 days give 90 for Alpha, 50 for Beta and 10 for Gamma.
    int daysAgo = 90;
    for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}) {
        const QString rel = QStringLiteral("Applications/") + name + QStringLiteral(".app");
        bundles << home.app(rel, QStringLiteral("com.example.") + name.toLower(), name, QStringLiteral("1.0"), 200'000);
        const QDateTime used = QDateTime::currentDateTime().addDays(-daysAgo);
        // The times are set on the executable inside the bundle, and only after home.app() has
        // built it, since writing the file later would replace them.
        home.setTimes(rel + QStringLiteral("/Contents/MacOS/") + name, used, used);
        daysAgo -= 40;
    }
    const QString beta = bundles[1];
    // The cache folder carries the bundle identifier, the data folder below the plain name, so the
    // finder has to match both. The cache is chosen without the user doing anything; the data
    // folder is not.
    const QString cache = home.path(QStringLiteral("Library/Caches/com.example.beta"));
    home.file(QStringLiteral("Library/Caches/com.example.beta/Cache.db"), 300'000, 'c');
    const QString data = home.path(QStringLiteral("Library/Application Support/Beta"));
    home.file(QStringLiteral("Library/Application Support/Beta/library.db"), 500'000, 'd');

    AppsHubView hub(model, nullptr);
    hub.resize(1200, 800);
    hub.show();
    UninstallView* view = hub.uninstallView();
    ASSERT_TRUE(view);
    // Put in before the first wait, so that searches started once the list lands look only in the
    // folders of the test home.
    view->setFinder([places](const InstalledApp& app) { return LeftoverFinder::find(app, places); });
    ASSERT_TRUE(test::spinUntil([&] { return view->list()->rows().size() == 3; }, 30000));
    AppRow* row = view->list()->row(beta);
    ASSERT_TRUE(row);
    // Beta is the middle row: it is not the default selection, and it has a row after it to take
    // over the selection once it is gone.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // Both conditions are needed. The files held may still be those of the previous selection, and
    // a search for Beta may still be under way.
    ASSERT_TRUE(test::spinUntil([&] { return view->leftoversOf() == beta && !view->loadingLeftovers(); }, 30000));

    AppDetailCard* card = view->detailCard();
    ASSERT_TRUE(card);
    card->filesToggle()->click();
    LeftoverRow* dataRow = nullptr;
    // The row is looked up by path, so the test does not depend on how the card orders its files.
    for (LeftoverRow* r : card->fileRows())
        if (r->file().url == data)
            dataRow = r;
    ASSERT_TRUE(dataRow);
    ASSERT_TRUE(dataRow->selectBox()) << "the data folder is graded check";
    EXPECT_FALSE(dataRow->file().selected);
    dataRow->selectBox()->click();
    // The button only leaves a request in the model. Nothing is moved until the sheet is
    // confirmed.
    card->deleteButton()->click();
    ASSERT_TRUE(model.request());

    CleanRun::Environment env;
    // Replaces the run's waits by a function that does not pause, so the test need not sit through
    // them.
    env.wait = &test::noPause;
    // The run is shared with the sheet and held here as well, so its phase and failures can still
    // be read after the sheet has been destroyed at the end of the block.
    auto run = std::make_shared<CleanRun>(*model.request(), &model, env);
    {
        ConfirmSheet sheet(run, &model);
        sheet.show();
        sheet.phaseView()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        ASSERT_TRUE(test::spinUntil([&] { return run->phase().kind == CleanRun::Phase::Kind::done; }, 30000));
    }
    EXPECT_TRUE(run->failures().isEmpty());
    // Three entries: the bundle, the data folder that was ticked and the cache that was chosen
    // from the start. Alpha and Gamma are untouched.
    EXPECT_EQ(test::trashList(), (QStringList{beta, data, cache}));
    EXPECT_FALSE(QFile::exists(beta));
    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("앱 삭제 · %1$@", QStringLiteral("Beta")));
    // The bundle is not counted among the related files, so three trashed entries read as 2.
    EXPECT_EQ(entry.detail, L("앱과 관련 파일 %1$@개", QStringLiteral("2")));
    EXPECT_EQ(entry.files.first().original, beta);
    EXPECT_EQ(view->selection(), bundles[2]) << "the application that followed";
    EXPECT_EQ(view->list()->rows().size(), 2);

    // Runs the event loop until the undo has finished, so the files can be checked directly
    // afterwards. The list catches up on its own and is waited for separately.
    QCoro::waitFor(model.undo(entry.id));
    // Looking at a file inside the bundle shows that its contents came back, not just a folder of
    // that name.
    EXPECT_TRUE(QFile::exists(beta + QStringLiteral("/Contents/Info.plist")));
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return view->list()->rows().size() == 3; }, 30000));
    EXPECT_TRUE(view->list()->row(beta));
    EXPECT_EQ(view->selection(), bundles[2]) << "the selection stays where the removal left it";
}
