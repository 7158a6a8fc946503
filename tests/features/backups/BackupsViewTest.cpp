// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupsView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/backups/BackupList.h"
#include "features/backups/BackupRow.h"
#include "features/backups/BackupStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/Pill.h"
#include "ui/RefreshLabel.h"
#include "ui/RollingLabel.h"
#include "ui/ScanningView.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"

#include "BackupSamples.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QLabel>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;
using test::sampleBackup;

using tidora::test::MB;

class BackupsViewTest : public ::testing::Test {
protected:
    BackupsViewTest() { Motion::setEnabled(false); }
    ~BackupsViewTest() override { Motion::setEnabled(true); }

    // A store that has scanned these backups; the pane then starts no scan of its own.
    void publish(const QList<DeviceBackup>& items)
    {
        model.backups().setItems(items);
        model.backups().setScanned(true);
    }
    void show(BackupsView& view)
    {
        view.resize(1000, 800);
        view.show();
    }
    QString subtitle(BackupsView& view) { return view.header()->subtitleLabel()->text(); }
    bool idle() { return model.backups().scanned() && !model.backups().isScanning(); }

    test::TestHome home;
    AppModel model;
};

} // namespace

// Before the first scan the count reads 0; a scan that finds nothing says so, with the empty state;
// the scanning view shows only while there is no list yet, and the rescan button waits meanwhile.
TEST_F(BackupsViewTest, HeaderAndContentFollowTheStore)
{
    auto gate = std::make_shared<Gate>();
    model.backups().setScanner([gate] {
        gate->wait();
        return QList<DeviceBackup>{};
    });
    BackupsView view(model);
    EXPECT_EQ(subtitle(view), L("이 Mac에 저장된 백업 %1$@개 · %2$@", "0", Fmt::size(0)));
    EXPECT_EQ(Fmt::size(0), QStringLiteral("0KB")); // as ICU writes every Korean size
    show(view);
    ASSERT_TRUE(model.backups().isScanning()) << "shown before any scan: it scans";
    EXPECT_TRUE(view.scanningView()->isVisible());
    EXPECT_EQ(view.scanningView()->textLabel()->text(), L("백업을 찾는 중…"));
    EXPECT_FALSE(view.emptyView()->isVisible());
    EXPECT_FALSE(view.rescanButton()->isEnabled());
    EXPECT_TRUE(view.rescanLabel()->isBusy());
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return idle(); }));
    EXPECT_EQ(subtitle(view), L("이 Mac에 저장된 백업이 없어요"));
    EXPECT_FALSE(view.scanningView()->isVisible());
    ASSERT_TRUE(view.emptyView()->isVisible());
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), L("저장된 백업이 없어요"));
    EXPECT_EQ(view.emptyView()->messageLabel()->text(), L("iCloud 백업을 쓰고 있다면 Mac에는 아무것도 남지 않아요."));
    EXPECT_EQ(view.emptyView()->symbolView()->symbol(), QStringLiteral("iphone"));
    EXPECT_FALSE(view.list()->isVisible());
    EXPECT_TRUE(view.rescanButton()->isEnabled());
    EXPECT_FALSE(view.rescanLabel()->isBusy());

    // The button scans again; a list already shown stays on screen meanwhile.
    publish({sampleBackup("Phone", "iPhone", "17.5", QDateTime::currentDateTime(), 5 * MB)});
    auto again = std::make_shared<Gate>();
    model.backups().setScanner([again] {
        again->wait();
        return QList<DeviceBackup>{sampleBackup("Phone", "iPhone", "17.5", QDateTime::currentDateTime(), 5 * MB),
                                   sampleBackup("Pad", "iPad", "", std::nullopt, 2 * MB)};
    });
    view.rescanButton()->click();
    EXPECT_TRUE(model.backups().isScanning());
    EXPECT_FALSE(view.rescanButton()->isEnabled());
    EXPECT_FALSE(view.scanningView()->isVisible());
    EXPECT_TRUE(view.list()->isVisible());
    again->open();
    ASSERT_TRUE(test::spinUntil([&] { return idle(); }));
    EXPECT_EQ(view.list()->rows().size(), 2);
    EXPECT_EQ(subtitle(view), L("이 Mac에 저장된 백업 %1$@개 · %2$@", "2", Fmt::size(7 * MB)));
}

TEST_F(BackupsViewTest, RowsShowDeviceMarkDetailsAndSize)
{
    const QDateTime now = QDateTime::currentDateTime();
    publish({sampleBackup("<b>Mina</b>'s iPhone", "iPhone", "17.5.1", now.addDays(-7), 6 * MB),
             sampleBackup("Old iPad", "iPad", "", now.addMonths(-8), 4 * MB),
             sampleBackup("이름 없는 기기", "기기", "", std::nullopt, 3 * MB)});
    BackupsView view(model);
    show(view);
    EXPECT_TRUE(view.list()->isVisible());
    const QList<BackupRow*> rows = view.list()->rows();
    ASSERT_EQ(rows.size(), 3);

    EXPECT_EQ(rows[0]->nameLabel()->text(), QStringLiteral("<b>Mina</b>'s iPhone")) << "names are shown as read";
    EXPECT_EQ(rows[0]->symbolView()->symbol(), QStringLiteral("iphone"));
    EXPECT_FALSE(rows[0]->stalePill()->isVisible());
    EXPECT_EQ(rows[0]->detailsLabel()->text(),
              L("%1$@%2$@ · 마지막 백업 %3$@", "iPhone", " · iOS 17.5.1", Fmt::formatters().date(now.addDays(-7))));
    EXPECT_EQ(rows[0]->sizeLabel()->text(), Fmt::size(6 * MB));
    EXPECT_EQ(rows[0]->sizeLabel()->textFormat(), Qt::PlainText);

    EXPECT_EQ(rows[1]->symbolView()->symbol(), QStringLiteral("ipad"));
    EXPECT_TRUE(rows[1]->stalePill()->isVisible());
    EXPECT_EQ(rows[1]->stalePill()->text(), L("6개월 넘게 안 함"));
    EXPECT_TRUE(rows[2]->stalePill()->isVisible()) << "no date at all counts as old";
    EXPECT_TRUE(rows[2]->detailsLabel()->text().endsWith(L("기록 없음")));
    for (const BackupRow* row : rows)
        EXPECT_FALSE(row->selectBox()->isOn()) << "nothing is chosen for the user";
}

TEST_F(BackupsViewTest, TheChoiceDrivesTheBarAndTheRequest)
{
    const QDateTime last = QDateTime::currentDateTime().addDays(-3);
    publish({sampleBackup("Phone", "iPhone", "17", last, 6 * MB), sampleBackup("Pad", "iPad", "17", last, 4 * MB),
             sampleBackup("Pod", "iPod touch", "", last, 1 * MB)});
    BackupsView view(model);
    show(view);
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("복원에 쓸 일이 없는 백업만 직접 골라 주세요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    EXPECT_EQ(view.cleanButton()->title(), L("선택한 백업 정리 · %1$@", Fmt::size(0)));

    const QList<BackupRow*> rows = view.list()->rows();
    rows[2]->selectBox()->click();
    rows[0]->selectBox()->click();
    EXPECT_TRUE(model.backups().items()[0].selected);
    EXPECT_TRUE(rows[0]->selectBox()->isOn());
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("백업 %1$@개 선택", "2"));
    EXPECT_EQ(view.cleanButton()->title(), L("선택한 백업 정리 · %1$@", Fmt::size(7 * MB)));
    ASSERT_TRUE(view.cleanButton()->isEnabled());

    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    const CleanRequest request = *model.request();
    ASSERT_EQ(request.targets.size(), 2);
    EXPECT_EQ(request.targets[0].url, QStringLiteral("/h/Backup/Phone")) << "in store order, not in click order";
    EXPECT_EQ(request.historyDetail, QStringLiteral("Phone, Pod"));

    // The completion prunes the store; the rows go and the bar follows.
    request.onComplete({QStringLiteral("/h/Backup/Phone")});
    EXPECT_EQ(view.list()->rows().size(), 2);
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("백업 %1$@개 선택", "1"));
    // A toggle whose backup is gone changes nothing.
    model.backups().toggle(QStringLiteral("/h/Backup/Phone"));
    EXPECT_EQ(model.backups().items().size(), 2);
}

// After a restore the shown pane scans again at once, even though the store had scanned.
TEST_F(BackupsViewTest, ARestoreScansAgain)
{
    publish({sampleBackup("Phone", "iPhone", "17", std::nullopt, 6 * MB)});
    std::atomic_int scans = 0;
    // Held until checked: a scan finished before the check would already have cleared the flag.
    auto gate = std::make_shared<Gate>();
    model.backups().setScanner([&scans, gate] {
        gate->wait();
        ++scans;
        return QList<DeviceBackup>{sampleBackup("Phone", "iPhone", "17", std::nullopt, 6 * MB)};
    });
    BackupsView view(model);
    show(view);
    EXPECT_FALSE(model.backups().isScanning()) << "a scanned store is not scanned again on showing";
    model.setRestoreVersion(model.restoreVersion() + 1);
    EXPECT_TRUE(model.backups().isScanning());
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return idle(); }));
    EXPECT_EQ(scans, 1);
}
