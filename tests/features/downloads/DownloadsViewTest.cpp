// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/downloads/DownloadsRow.h"
#include "features/downloads/DownloadsSection.h"
#include "features/downloads/DownloadsStore.h"
#include "features/downloads/DownloadsSummaryCard.h"
#include "features/downloads/DownloadsView.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/Pill.h"
#include "ui/RollingLabel.h"
#include "ui/ScanningView.h"
#include "ui/SecondaryButton.h"
#include "ui/SegmentedPicker.h"
#include "ui/SelectBox.h"

#include "support/CloudFixtures.h"
#include "support/FaultyDirReader.h"
#include "support/Gate.h"
#include "support/Spin.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using test::dlItem;

namespace {

DLItem dated(DLItem item, std::optional<QDateTime> added, const QString& badge = QStringLiteral("B"))
{
    item.added = std::move(added);
    item.badge = badge;
    return item;
}

QStringList rowNames(DownloadsSection* section)
{
    QStringList names;
    for (DownloadsRow* row : section->rows())
        names << row->nameLabel()->text();
    return names;
}

class DownloadsViewTest : public ::testing::Test {
protected:
    DownloadsViewTest()
    {
        Motion::setEnabled(false);
        // The pane waits for the installed applications first; there are none here.
        model.installed().setScanner([] { return QList<InstalledApp>{}; });
    }
    ~DownloadsViewTest() override { Motion::setEnabled(true); }

    // A store that has scanned these items; the pane then starts no scan of its own.
    void publish(const QList<DLItem>& items)
    {
        model.downloads().setItems(items);
        model.downloads().setScanned(true);
    }
    void show(DownloadsView& view)
    {
        view.resize(1100, 800);
        view.show();
        test::spinUntil([&] { return !model.installed().isScanning() && !model.downloads().isScanning(); });
    }

    test::TestHome home;
    AppModel model;
};

} // namespace

TEST_F(DownloadsViewTest, WaitsThenShowsTidyStateOrTheAccessPrompt)
{
    auto gate = std::make_shared<test::Gate>();
    model.downloads().setScanner([gate](const QList<InstalledApp>&) {
        gate->wait();
        return QList<DLItem>{};
    });
    DownloadsView view(model);
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.downloads().isScanning(); }));
    EXPECT_TRUE(view.scanningView()->isVisible());
    EXPECT_EQ(view.scanningView()->textLabel()->text(), L("다운로드 폴더를 살펴보는 중…"));
    for (DLGroup g : DLGroups::allCases)
        EXPECT_EQ(view.card(g)->valueLabel()->text(), L("계산 중…"));
    EXPECT_FALSE(view.emptyView()->isVisible());
    EXPECT_FALSE(view.sortPicker()->isVisible());
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return model.downloads().scanned() && !model.downloads().isScanning(); }));
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), L("다운로드 폴더가 깔끔해요"));
    EXPECT_FALSE(view.accessView()->isVisible());
    for (DLGroup g : DLGroups::allCases) {
        EXPECT_EQ(view.card(g)->valueLabel()->text(), Fmt::size(0)) << "a scanned group shows its size";
        EXPECT_EQ(view.card(g)->countLabel()->text(), L("%1$@개", QStringLiteral("0")));
    }

    // The folder refuses to be listed: the prompt, whose button scans again.
    model.downloads().setScanner(nullptr);
    home.file(QStringLiteral("Downloads/a.zip"), 4096);
    test::FaultyDirReader reader;
    reader.refuse(home.path(QStringLiteral("Downloads")), EACCES);
    model.downloads().setDirReader(&reader);
    QCoro::waitFor(model.downloads().scan({}));
    EXPECT_FALSE(view.emptyView()->isVisible());
    ASSERT_TRUE(view.accessView()->isVisible());
    EXPECT_EQ(view.accessView()->titleLabel()->text(), L("권한을 허용하면 보여 드릴게요"));
    EXPECT_TRUE(view.rescanButton()->isVisible());

    model.downloads().setDirReader(nullptr);
    view.rescanButton()->click();
    ASSERT_TRUE(
        test::spinUntil([&] { return model.downloads().items().size() == 1 && !model.downloads().isScanning(); }));
    EXPECT_FALSE(view.accessView()->isVisible());
    EXPECT_TRUE(view.section(DLGroup::archive)->isVisible());
}

// A Downloads folder kept in step with a cloud is left unread, and the pane says so instead of calling
// it tidy: whether a sync client's settings name the folder it lies in or the folder's name says whose
// it is. One in a plain folder is read and, holding nothing to offer, tidy.
TEST(DownloadsSynced, SaysWhyNothingIsListed)
{
    namespace cloud = test::CloudFixtures;
    const struct {
        const char* what;
        const char* folder;
        std::optional<cloud::Client> client;
        bool synced;
    } cases[] = {
        {"a plain folder", "Disk/Files", std::nullopt, false},
        {"a folder Nextcloud syncs", "Work/Team Files", cloud::Client::nextcloud, true},
        {"Dropbox (Personal)", "Dropbox (Personal)", std::nullopt, true},
    };
    Motion::setEnabled(false);
    const auto motion = qScopeGuard([] { Motion::setEnabled(true); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString folder = home.dir(QString::fromUtf8(c.folder));
        if (c.client)
            cloud::configure(home, *c.client, folder);
        home.dir(QString::fromUtf8(c.folder) + QStringLiteral("/Downloads"));
        home.symlink(QStringLiteral("Downloads"), folder + QStringLiteral("/Downloads"));
        AppModel model;
        model.installed().setScanner([] { return QList<InstalledApp>{}; });
        DownloadsView view(model);
        view.resize(1100, 800);
        view.show();
        ASSERT_TRUE(test::spinUntil([&] { return model.downloads().scanned() && !model.downloads().isScanning(); }));
        EXPECT_EQ(model.downloads().folderSynced(), c.synced);
        EXPECT_EQ(view.syncedView()->isVisible(), c.synced);
        EXPECT_EQ(view.emptyView()->isVisible(), !c.synced) << "tidy only where the folder was read";
        EXPECT_FALSE(view.accessView()->isVisible());
        if (c.synced) {
            EXPECT_EQ(view.syncedView()->titleLabel()->text(), L("다운로드 폴더가 클라우드와 동기화돼요"));
            EXPECT_EQ(view.syncedView()->messageLabel()->text(),
                      L("여기서 지운 파일은 다른 기기에서도 사라지니, Tidora는 동기화되는 폴더를 그대로 둬요."));
        }
    }
}

TEST_F(DownloadsViewTest, CardsSectionsAndRowsFollowTheStore)
{
    publish({dated(dlItem("/h/Downloads/<b>Setup<i>.dmg", DLGroup::installer, Risk::safe, 3'000'000, true),
                   std::nullopt, QStringLiteral("설치됨 · X")),
             dated(dlItem("/h/Downloads/old.pdf", DLGroup::old, Risk::check, 2'000'000),
                   QDateTime(QDate(2024, 3, 5), QTime(9, 0)))});
    DownloadsView view(model);
    show(view);
    EXPECT_EQ(view.header()->subtitleLabel()->text(),
              L("정리 후보 %1$@개 · %2$@", QStringLiteral("2"), Fmt::size(5'000'000)));
    EXPECT_EQ(view.card(DLGroup::installer)->valueLabel()->text(), Fmt::size(3'000'000));
    EXPECT_EQ(view.card(DLGroup::installer)->countLabel()->text(), L("%1$@개", QStringLiteral("1")));
    EXPECT_TRUE(view.card(DLGroup::archive)->isVisible()) << "an empty group keeps its card";
    EXPECT_EQ(view.card(DLGroup::archive)->valueLabel()->text(), Fmt::size(0));
    EXPECT_FALSE(view.section(DLGroup::archive)->isVisible()) << "but has no section";
    EXPECT_TRUE(view.section(DLGroup::installer)->isVisible());
    EXPECT_TRUE(view.section(DLGroup::old)->isVisible());

    const QList<DownloadsRow*> installers = view.section(DLGroup::installer)->rows();
    ASSERT_EQ(installers.size(), 1);
    EXPECT_EQ(installers[0]->nameLabel()->text(), QStringLiteral("<b>Setup<i>.dmg")) << "names are plain text";
    EXPECT_EQ(installers[0]->dateLabel()->text(), L("받은 날 %1$@", L("기록 없음")));
    EXPECT_EQ(installers[0]->dateLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(installers[0]->badgePill()->text(), QStringLiteral("설치됨 · X"));
    EXPECT_EQ(installers[0]->sizeLabel()->text(), Fmt::size(3'000'000));
    EXPECT_TRUE(installers[0]->selectBox()->isOn());
    const QList<DownloadsRow*> old = view.section(DLGroup::old)->rows();
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0]->dateLabel()->text(),
              L("받은 날 %1$@", Fmt::formatters().date(QDateTime(QDate(2024, 3, 5), QTime(9, 0)))));

    // A row's box flips its item in the store; the bar follows.
    EXPECT_EQ(view.actionBar()->textLabel()->text(),
              L("%1$@개 선택", QStringLiteral("1")) + L(" · 모두 지워도 되는 항목이에요"));
    old[0]->selectBox()->click();
    EXPECT_TRUE(model.downloads().items()[1].selected);
    EXPECT_EQ(view.actionBar()->textLabel()->text(),
              L("%1$@개 선택", QStringLiteral("2")) + L(" · 확인이 필요한 항목 %1$@개 포함", QStringLiteral("1")));
    EXPECT_EQ(view.cleanButton()->title(), L("선택한 파일 정리 · %1$@", Fmt::size(5'000'000)));

    // The old files' box is never on: it only clears what was ticked by hand.
    EXPECT_TRUE(view.section(DLGroup::old)->headerBox()->isPartial());
    view.section(DLGroup::old)->headerBox()->click();
    EXPECT_TRUE(model.downloads().items()[1].selected) << "a group without safe items ticks nothing";
    view.section(DLGroup::installer)->headerBox()->click();
    EXPECT_FALSE(model.downloads().items()[0].selected) << "on: clears the group";
    view.section(DLGroup::installer)->headerBox()->click();
    EXPECT_TRUE(model.downloads().items()[0].selected) << "off: ticks its safe items";

    model.downloads().setSelected({"/h/Downloads/<b>Setup<i>.dmg", "/h/Downloads/old.pdf"}, false);
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("선택한 항목이 없어요. 지울 파일을 체크해 주세요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
}

TEST_F(DownloadsViewTest, SortSwitchReordersRowsAndIsRemembered)
{
    AppPaths::defaults()->setValue(QStringLiteral("downloadsSort"), QStringLiteral("sideways"));
    const QDateTime day(QDate(2024, 6, 1), QTime(12, 0));
    publish({dated(dlItem("/h/Downloads/big.zip", DLGroup::archive, Risk::danger, 9'000), day.addDays(-30)),
             dated(dlItem("/h/Downloads/none.zip", DLGroup::archive, Risk::danger, 5'000), std::nullopt),
             dated(dlItem("/h/Downloads/new.zip", DLGroup::archive, Risk::danger, 1'000), day)});
    DownloadsView view(model);
    show(view);
    EXPECT_EQ(view.sort(), DLSort::newest) << "an unknown stored value reads as newest";
    EXPECT_EQ(view.sortPicker()->labels(), (QStringList{L("최신순"), L("용량순")}));
    EXPECT_EQ(rowNames(view.section(DLGroup::archive)), (QStringList{"new.zip", "big.zip", "none.zip"}))
        << "newest first, no date last";

    const QPoint at = view.sortPicker()->segmentRect(1).center().toPoint();
    QTest::mouseClick(view.sortPicker(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.sort(), DLSort::largest);
    EXPECT_EQ(rowNames(view.section(DLGroup::archive)), (QStringList{"big.zip", "none.zip", "new.zip"}));
    EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("downloadsSort")).toString(), QStringLiteral("largest"));

    DownloadsView again(model);
    EXPECT_EQ(again.sort(), DLSort::largest);
    EXPECT_EQ(again.sortPicker()->current(), 1);
}

TEST_F(DownloadsViewTest, OpensTheFolderAndHandsTheChoiceToTheModel)
{
    publish({dlItem(home.path(QStringLiteral("Downloads/a.dmg")), DLGroup::installer, Risk::safe, 1'000, true),
             dlItem(home.path(QStringLiteral("Downloads/b.dmg")), DLGroup::installer, Risk::check, 1'000)});
    DownloadsView view(model);
    QString opened;
    view.setOpener([&](const QString& path) { opened = path; });
    show(view);
    view.openButton()->click();
    EXPECT_EQ(opened, home.path(QStringLiteral("Downloads")));

    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    EXPECT_EQ(model.request()->title, L("다운로드 파일 %1$@개를 정리할까요?", QStringLiteral("1")));
    ASSERT_EQ(model.request()->targets.size(), 1);
    model.request()->onComplete({home.path(QStringLiteral("Downloads/a.dmg"))});
    EXPECT_EQ(model.downloads().items().size(), 1) << "the completion prunes the store";
}

TEST_F(DownloadsViewTest, AScannedStoreIsNotScannedAgainButARestoreScansAtOnce)
{
    auto scans = std::make_shared<int>(0);
    model.downloads().setScanner([scans](const QList<InstalledApp>&) {
        ++*scans;
        return QList<DLItem>{};
    });
    model.downloads().setScanned(true);
    {
        DownloadsView view(model);
        show(view);
        test::spinUntil([] { return false; }, 50);
        EXPECT_EQ(*scans, 0) << "shown with a scanned store";
        model.setRestoreVersion(model.restoreVersion() + 1);
        ASSERT_TRUE(test::spinUntil([&] { return *scans == 1 && !model.downloads().isScanning(); }));
    }
    model.downloads().setScanned(false);
    DownloadsView view(model);
    show(view);
    ASSERT_TRUE(test::spinUntil([&] { return *scans == 2 && model.downloads().scanned(); }));
}
