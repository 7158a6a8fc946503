// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/backups/BackupList.h"
#include "features/backups/BackupRow.h"
#include "features/backups/BackupStore.h"
#include "features/backups/BackupsView.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"
#include "ui/CleanButton.h"
#include "ui/Motion.h"
#include "ui/SelectBox.h"

#include "BackupSamples.h"
#include "support/BackupFixtures.h"
#include "support/EndToEnd.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

// The road of one request: the pane scans the backups of a fixture home, the user ticks two and
// presses the button, the run moves both folders whole to the Trash and records them under the
// devices' names, and undo brings them back into the shown pane, unchosen.
TEST(BackupsEndToEnd, ScanTickCleanUndoAndRescan)
{
    test::TestHome home;
    auto ticks = std::make_shared<test::ManualTicks>();
    AppModel model(ticks);
    AppModel::setCurrent(&model);
    Motion::setEnabled(false);
    const QDateTime now = QDateTime::currentDateTime();
    const QString phone =
        test::deviceBackup(home, QStringLiteral("00008110-001A"),
                           test::backupInfo(QStringLiteral("Mina's iPhone"), QStringLiteral("iPhone15,2"),
                                            QStringLiteral("17.5.1"), now.addDays(-7)),
                           3'000'000);
    const QString pad = test::deviceBackup(home, QStringLiteral("00008027-0B2C"),
                                           test::backupInfo(QStringLiteral("Old iPad"), QStringLiteral("iPad13,4"),
                                                            QStringLiteral("16.7"), now.addMonths(-8)),
                                           2'000'000, true);
    const QString unnamed = test::deviceBackup(home, QStringLiteral("f1e2d3c4"), std::nullopt, 1'000'000);
    const QStringList all{phone, pad, unnamed};

    {
        BackupsView view(model);
        view.resize(1000, 800);
        view.show();
        ASSERT_TRUE(test::spinUntil([&] { return model.backups().scanned() && !model.backups().isScanning(); }));
        ASSERT_EQ(test::backupPaths(model.backups().items()), all);
        const QList<BackupRow*> rows = view.list()->rows();
        ASSERT_EQ(rows.size(), 3);
        rows[0]->selectBox()->click();
        rows[1]->selectBox()->click();
        view.cleanButton()->click();
    }
    ASSERT_TRUE(model.request());
    const CleanRequest request = *model.request();
    ASSERT_EQ(request.consequences.size(), 2);
    for (const Consequence& c : request.consequences)
        EXPECT_EQ(c.risk, Risk::check);
    EXPECT_TRUE(request.consequences[1].text.startsWith(QStringLiteral("Old iPad")));
    EXPECT_EQ(request.footnote, L("iPhone 자체와 iCloud 백업에는 아무 영향이 없어요."));

    CleanRun::Environment env;
    env.runningApps = [] { return RunningApps(); };
    env.wait = &test::noPause;
    auto run = std::make_shared<CleanRun>(request, &model, env);
    QCoro::waitFor(run->run());
    model.setRequest(std::nullopt);

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(phone));
    EXPECT_FALSE(QFileInfo::exists(pad));
    EXPECT_EQ(test::trashList(), (QStringList{pad, phone}));
    EXPECT_EQ(test::backupPaths(model.backups().items()), QStringList{unnamed});

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("iPhone 백업 정리"));
    EXPECT_EQ(entry.detail, QStringLiteral("Mina's iPhone, Old iPad"));
    EXPECT_EQ(entry.symbol, QStringLiteral("iphone"));
    ASSERT_EQ(entry.files.size(), 2);
    for (const TrashedFile& f : entry.files) {
        EXPECT_TRUE(QFileInfo::exists(f.trashed + QStringLiteral("/Info.plist")))
            << "moved whole: " << f.trashed.toStdString();
        EXPECT_TRUE(QFileInfo::exists(f.trashed + QStringLiteral("/Manifest.db")));
        EXPECT_EQ(LinuxTrash::originalPath(f.trashed), f.original);
    }

    // Undo while the pane is shown: the folders are back, and the pane finds them again, unchosen.
    BackupsView shown(model);
    shown.resize(1000, 800);
    shown.show();
    QCoro::waitFor(model.undo(entry.id));
    EXPECT_TRUE(QFileInfo::exists(phone + QStringLiteral("/Info.plist")));
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return model.backups().scanned() && !model.backups().isScanning(); }));
    EXPECT_EQ(test::backupPaths(model.backups().items()), all);
    for (const DeviceBackup& b : model.backups().items())
        EXPECT_FALSE(b.selected);
    EXPECT_EQ(shown.list()->rows().size(), 3);

    ticks->advance(48);
    HistoryStore::flushSaves();
    AppModel::setCurrent(nullptr);
    Motion::setEnabled(true);
}
