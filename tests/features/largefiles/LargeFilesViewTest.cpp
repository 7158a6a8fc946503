// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFilesView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/largefiles/AppOwnedCard.h"
#include "features/largefiles/LargeFileList.h"
#include "features/largefiles/LargeFileRow.h"
#include "features/largefiles/LargeFilesStore.h"
#include "ui/ActionBar.h"
#include "ui/BusyTag.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/PopUpPicker.h"
#include "ui/RollingLabel.h"
#include "ui/ScanningView.h"
#include "ui/SegmentedPicker.h"
#include "ui/SelectBox.h"
#include "ui/SizeBar.h"
#include "ui/SystemColors.h"

#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSemaphore>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

using tidora::test::MB;

// These tests drive the large files pane through its own widgets on top of an AppModel, then read
// the result from labels, rows and stores. A test fills the store with publish, or holds a scan
// open with a Gate, before it builds and shows the view, because showing a store that has not
// scanned starts a scan. It then spins the event loop until the scans settle, and clicks child
// widgets directly. A helper file with an owner counts as used by an application and gets the
// danger grade; one without is the user's own and gets check.
LargeFile rowFile(const char* path, qint64 size, std::optional<QString> owner = std::nullopt)
{
    LargeFile f;
    f.url = QString::fromUtf8(path);
    f.size = size;
    f.kind = QStringLiteral("Movie");
    f.owner = std::move(owner);
    f.risk = f.owner ? Risk::danger : Risk::check;
    f.created = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    return f;
}

// Keeps the display order, so comparing the names checks the sorting as well.
QStringList largeRowNames(const QList<LargeFileRow*>& rows)
{
    QStringList n;
    for (const LargeFileRow* r : rows)
        n << r->file().name();
    return n;
}

class LargeFilesViewTest : public ::testing::Test {
protected:
    // Without animation a widget reaches its final state within the click, which lets the tests
    // read values such as the chevron angle straight away. The switch is static and outlasts the
    // fixture, so the destructor turns it back on for the tests that follow.
    LargeFilesViewTest() { Motion::setEnabled(false); }
    ~LargeFilesViewTest() override { Motion::setEnabled(true); }

    // A store that has scanned these files; the pane then starts no scan of its own.
    void publish(const QList<LargeFile>& files)
    {
        // Also called while a view is on screen; the pane then follows the new list at once.
        model.largeFiles().setFiles(files);
        model.largeFiles().setScanned(true);
    }
    void show(LargeFilesView& view)
    {
        view.resize(1100, 800);
        view.show();
        // Not scanning is also true before a scan has begun, so this can return at once. A test
        // that needs a finished scan waits for scanned() itself.
        test::spinUntil([&] { return !model.installed().isScanning() && !model.largeFiles().isScanning(); });
    }
    QString subtitle(LargeFilesView& view) { return view.header()->subtitleLabel()->text(); }
    // Both flags are needed, as a store that has not started its first scan is not scanning
    // either.
    bool idle() { return model.largeFiles().scanned() && !model.largeFiles().isScanning(); }

    // Declared before the model, so the fixture home exists before the model is built and is
    // removed after it.
    test::TestHome home;
    AppModel model;
};

} // namespace

// The content follows the store: scanning with nothing yet, nothing at the threshold, only files
// applications own, or the own files with the card below.
TEST_F(LargeFilesViewTest, ContentFollowsTheStore)
{
    // While the gate is closed the scanner blocks on its own thread and the pane stays in its
    // scanning state, so that state can be examined without a race.
    auto gate = std::make_shared<Gate>();
    model.largeFiles().setScanner([gate](qint64, const QList<InstalledApp>&) {
        gate->wait();
        return QList<LargeFile>{};
    });
    LargeFilesView view(model);
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.largeFiles().isScanning(); }));
    EXPECT_TRUE(view.scanningView()->isVisible());
    EXPECT_EQ(view.scanningView()->textLabel()->text(), L("Mac에서 큰 파일을 찾는 중…"));
    EXPECT_FALSE(view.busyTag()->isVisible()) << "the busy tag is for a list already shown";
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return idle(); }));
    EXPECT_FALSE(view.scanningView()->isVisible());
    ASSERT_TRUE(view.emptyView()->isVisible());
    // The title carries the label of the current threshold, here the default half.
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), L("%1$@ 파일이 없어요", L("500MB 이상")));
    EXPECT_FALSE(view.emptyView()->messageLabel()->isVisible());
    EXPECT_FALSE(view.list()->isVisible());
    EXPECT_FALSE(view.appOwnedCard()->isVisible());

    // Every large file lies under ~/Library.
    publish({rowFile("/h/Library/Caches/x.bin", 700 * MB, QStringLiteral("x.bin"))});
    // The one file has an owner, so the user's own list is empty although the store is not. This
    // is a different empty view from the one for a store with no files.
    EXPECT_TRUE(view.ownEmptyView()->isVisible());
    EXPECT_EQ(view.ownEmptyView()->titleLabel()->text(), L("직접 만든 큰 파일은 없어요"));
    EXPECT_TRUE(view.appOwnedCard()->isVisible());
    EXPECT_FALSE(view.appOwnedCard()->isOpen());
    EXPECT_FALSE(view.list()->isVisible());
    // Own files and application files are counted and summed apart: 0 files with 0 bytes, then 1
    // file with 700 MB.
    EXPECT_EQ(subtitle(view), L("%1$@ · 내 파일 %2$@개 %3$@ · 앱이 쓰는 파일 %4$@개 %5$@", L("500MB 이상"),
                                QStringLiteral("0"), Fmt::size(0), QStringLiteral("1"), Fmt::size(700 * MB)));
    EXPECT_EQ(Fmt::size(0), QStringLiteral("0KB")); // as ICU writes every Korean size

    publish({rowFile("/h/Movies/a.mov", 600 * MB), rowFile("/h/Library/Mail/b", 900 * MB, QStringLiteral("Mail"))});
    EXPECT_TRUE(view.list()->isVisible());
    EXPECT_FALSE(view.ownEmptyView()->isVisible());
    EXPECT_TRUE(view.appOwnedCard()->isVisible());
    publish({rowFile("/h/Movies/a.mov", 600 * MB)});
    EXPECT_FALSE(view.appOwnedCard()->isVisible());
    // With no application files the subtitle takes its shorter form, with one count and one total.
    EXPECT_EQ(subtitle(view),
              L("%1$@ 파일 %2$@개 · 합계 %3$@", L("500MB 이상"), QStringLiteral("1"), Fmt::size(600 * MB)));
}

// A new threshold scans at once: the subtitle names it straight away, the busy tag shows over the
// old rows, and the rows too small for it go when the new list comes.
TEST_F(LargeFilesViewTest, PickingAThresholdScansAtOnce)
{
    publish({rowFile("/h/Movies/small.mov", 600 * MB), rowFile("/h/Movies/big.mov", 1500 * MB)});
    auto gate = std::make_shared<Gate>();
    QList<qint64> minima;
    model.largeFiles().setScanner([gate, &minima](qint64 min, const QList<InstalledApp>&) {
        minima << min;
        gate->wait();
        // Of the two published files only big.mov, at 1500 MB, reaches 1 GB; small.mov has 600 MB
        // and must disappear.
        return QList<LargeFile>{rowFile("/h/Movies/big.mov", 1500 * MB)};
    });
    LargeFilesView view(model);
    show(view);
    EXPECT_TRUE(minima.isEmpty()) << "a scanned store is not scanned again on showing";
    ASSERT_EQ(view.list()->rows().size(), 2);

    PopUpPicker* picker = view.thresholdPicker();
    picker->click();
    ASSERT_TRUE(picker->openMenu());
    const QList<QAction*> entries = picker->openMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->isChecked());
    // The entries follow the order of the thresholds: 0 is half, 1 is one and 2 is five.
    // Triggering the action stands for choosing it in the open menu.
    entries[1]->trigger();
    EXPECT_EQ(model.largeFiles().threshold(), SizeThreshold::one);
    ASSERT_TRUE(test::spinUntil([&] { return model.largeFiles().isScanning(); }));
    EXPECT_TRUE(subtitle(view).startsWith(L("1GB 이상")));
    EXPECT_TRUE(view.busyTag()->isVisible());
    EXPECT_EQ(view.busyTag()->textLabel()->text(), L("살펴보는 중…"));
    // The gate is still closed, so both old rows have to stay although small.mov is below the new
    // threshold.
    EXPECT_EQ(view.list()->rows().size(), 2);
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return idle(); }));
    // One element means one scan, and its value shows that the new threshold reached the scanner.
    // The list is read only once the store is idle, since the scanner fills it from another
    // thread.
    EXPECT_EQ(minima, QList<qint64>{1'000'000'000});
    EXPECT_EQ(largeRowNames(view.list()->rows()), QStringList{"big.mov"});
    EXPECT_FALSE(view.busyTag()->isVisible());

    // The store keeps the threshold for the next pane; the picker shows it.
    LargeFilesView again(model);
    EXPECT_EQ(again.thresholdPicker()->current(), 1);
    // Unlike the threshold, the order belongs to the view, and a new one starts with the largest
    // first.
    EXPECT_EQ(again.sort(), LargeSort::largest);
}

TEST_F(LargeFilesViewTest, RowsFollowTheOrderAndShowSizesAndDates)
{
    // The three own files differ in what each order looks at: a was used 30 days ago, b 400 days
    // ago and c never. b is twice as large as the others and has no creation date, and the 5000 MB
    // file has an owner and so gets no row.
    LargeFile a = rowFile("/h/Movies/a.mov", 600 * MB);
    a.lastUsed = QDateTime::currentDateTime().addDays(-30);
    LargeFile b = rowFile("/h/Movies/b.mov", 1200 * MB);
    b.created.reset();
    b.lastUsed = QDateTime::currentDateTime().addDays(-400);
    LargeFile c = rowFile("/h/Movies/c.mov", 600 * MB);
    publish({a, b, c, rowFile("/h/Library/x", 5000 * MB, QStringLiteral("X"))});
    LargeFilesView view(model);
    show(view);

    EXPECT_EQ(largeRowNames(view.list()->rows()), (QStringList{"b.mov", "a.mov", "c.mov"}))
        << "equal sizes keep store order";
    view.sortPicker()->setFocus();
    // Segment 2 is the order by last use, after largest at 0 and smallest at 1. The press goes
    // straight to the picker at the middle of that segment, and no release is needed for the
    // choice to take effect.
    const QPoint third = view.sortPicker()->segmentRect(2).center().toPoint();
    QMouseEvent press(QEvent::MouseButtonPress, third, view.sortPicker()->mapToGlobal(third), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.sortPicker(), &press);
    EXPECT_EQ(view.sort(), LargeSort::unused);
    // After c come the others from the longest unused to the most recent: 400 days, then 30.
    EXPECT_EQ(largeRowNames(view.list()->rows()), (QStringList{"c.mov", "b.mov", "a.mov"})) << "never used comes first";
    view.setSort(LargeSort::smallest);
    // Setting the order from code must move the picker as well, or the two would disagree.
    EXPECT_EQ(view.sortPicker()->current(), 1);
    // The equal files a and c keep store order here too. Merely reversing the largest-first list
    // would give c, a, b.
    EXPECT_EQ(largeRowNames(view.list()->rows()), (QStringList{"a.mov", "c.mov", "b.mov"}));

    // Fetched after the last change of order, so index 0 is a, 1 is c and 2 is b in the checks
    // below.
    const QList<LargeFileRow*> rows = view.list()->rows();
    EXPECT_DOUBLE_EQ(rows[2]->sizeBar()->fraction(), 1.0) << "the largest own file fills its bar";
    // 600 MB of 1200 MB is one half. The 5000 MB application file does not count towards the
    // scale; with it even b would fill only 0.24.
    EXPECT_DOUBLE_EQ(rows[0]->sizeBar()->fraction(), 0.5);
    EXPECT_EQ(rows[0]->sizeLabel()->text(), Fmt::size(600 * MB));
    EXPECT_EQ(rows[0]->createdLabel()->text(), Fmt::formatters().date(*a.created));
    EXPECT_EQ(rows[2]->createdLabel()->text(), QStringLiteral("—"));
    EXPECT_EQ(rows[0]->lastUsedLabel()->text(), Fmt::ago(a.lastUsed));
    EXPECT_EQ(rows[1]->lastUsedLabel()->text(), QStringLiteral("—"));
    // The dash for a missing date is painted fainter than a real date.
    EXPECT_EQ(rows[1]->lastUsedLabel()->palette().color(QPalette::WindowText), SystemColors::tertiary());
    EXPECT_EQ(rows[0]->lastUsedLabel()->palette().color(QPalette::WindowText), SystemColors::secondary());
    EXPECT_EQ(rows[0]->nameLabel()->text(), QStringLiteral("a.mov"));
    EXPECT_EQ(rows[0]->kindLabel()->text(), QStringLiteral("Movie"));

    QStringList revealed;
    // Replacing the revealer records the path instead of showing the file on the desktop.
    view.setRevealer([&](const QString& p) { revealed << p; });
    rows[1]->revealButton()->click();
    EXPECT_EQ(revealed, QStringList{"/h/Movies/c.mov"});
}

// Nothing is chosen for the user; choosing fills the bar, and the request names the files in store
// order with one consequence at the highest grade.
TEST_F(LargeFilesViewTest, ChoosingAndTheRequest)
{
    // The store order one, two, three differs from the display order, so the request can show
    // which of them it follows. The fourth file is the largest but has an owner, so it can neither
    // be chosen nor counted.
    publish({rowFile("/h/Movies/one.mov", 700 * MB), rowFile("/h/Movies/two.mov", 600 * MB),
             rowFile("/h/Movies/three.mov", 900 * MB), rowFile("/h/Library/x", 5000 * MB, QStringLiteral("X"))});
    LargeFilesView view(model);
    show(view);
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("직접 만든 파일일 수 있어서 자동으로 고르지 않아요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    EXPECT_EQ(view.cleanButton()->text(), L("휴지통으로 이동"));

    // Displayed largest first: three, one, two.
    for (LargeFileRow* row : view.list()->rows())
        row->selectBox()->click();
    // 700 + 600 + 900 MB make 2200 MB.
    EXPECT_EQ(view.actionBar()->textLabel()->text(),
              L("%1$@개 선택 · %2$@", QStringLiteral("3"), Fmt::size(2200 * MB)));
    ASSERT_TRUE(view.cleanButton()->isEnabled());
    // The rows are fetched again after the clicks, so this reads the box as the list now shows it.
    EXPECT_TRUE(view.list()->rows().first()->selectBox()->isOn());
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    CleanRequest r = *model.request();
    EXPECT_EQ(r.title, L("큰 파일 %1$@개를 지울까요?", QStringLiteral("3")));
    EXPECT_EQ(r.message, L("총 %1$@를 휴지통으로 옮겨요.", Fmt::size(2200 * MB)));
    EXPECT_EQ(r.symbol, QStringLiteral("doc.text.magnifyingglass"));
    EXPECT_FALSE(r.icon);
    // Three files share one consequence rather than bringing one each. Own files all carry the
    // check grade here, so that is also the highest.
    ASSERT_EQ(r.consequences.size(), 1);
    EXPECT_EQ(r.consequences[0].risk, Risk::check);
    QStringList targets;
    for (const CleanTarget& t : r.targets) {
        targets << t.url;
        // The files are unrelated, so no target carries a condition that ties it to another target
        // or path.
        EXPECT_FALSE(t.dependsOn || t.sameContentAs || t.requiresPath);
    }
    EXPECT_EQ(targets, (QStringList{"/h/Movies/one.mov", "/h/Movies/two.mov", "/h/Movies/three.mov"}));
    EXPECT_EQ(r.historyTitle, L("대용량 파일 정리"));
    // At most two names are written out and the rest become a number: 3 chosen minus 2 named
    // leaves 1.
    EXPECT_EQ(r.historyDetail, L("%1$@ 외 %2$@개", QStringLiteral("one.mov, two.mov"), QStringLiteral("1")));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_FALSE(r.preflight);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());
    // The callback receives the paths that were really moved, and only those leave the store. Of
    // the four files three remain: two own ones and the application's.
    r.onComplete({QStringLiteral("/h/Movies/one.mov")});
    EXPECT_EQ(model.largeFiles().files().size(), 3);

    // one.mov moved: two files are left chosen.
    model.setRequest(std::nullopt);
    EXPECT_EQ(view.list()->rows().size(), 2);
    // No box is clicked again: the remaining two files kept their selection when the list was
    // updated, so the button works at once.
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    // With exactly two files both names are joined and no remainder is given.
    EXPECT_EQ(model.request()->historyDetail, QStringLiteral("two.mov 및 three.mov"));
}

TEST_F(LargeFilesViewTest, TheCardOfAppOwnedFiles)
{
    InstalledApp chrome;
    // The installed name differs from the owner "Google Chrome" used below, and the card must
    // still find the application for its link.
    chrome.name = QStringLiteral("Chrome");
    chrome.url = QStringLiteral("/Applications/Chrome.app");
    // The injected list keeps the applications of the real computer out of the test.
    model.installed().setScanner([chrome] { return QList<InstalledApp>{chrome}; });
    publish({rowFile("/h/Library/Developer/a", 600 * MB, QStringLiteral("Xcode")),
             rowFile("/h/Library/Application Support/Google/Chrome/b", 700 * MB, QStringLiteral("Google Chrome")),
             rowFile("/h/Library/Developer/c", 900 * MB, QStringLiteral("Xcode")),
             rowFile("/h/Movies/own.mov", 500 * MB)});
    LargeFilesView view(model);
    show(view);
    // The link needs the installed list, so the test waits for that scan to finish and not merely
    // for no scan to be running.
    ASSERT_TRUE(test::spinUntil([&] { return model.installed().scanned(); }));
    AppOwnedCard* card = view.appOwnedCard();
    EXPECT_EQ(card->titleLabel()->text(), L("앱이 쓰는 파일 %1$@개", QStringLiteral("3")));
    // A closed card lists no groups; they appear on opening and are gone again after closing.
    EXPECT_TRUE(card->groupOwners().isEmpty());
    EXPECT_EQ(card->chevronAngle(), 0);

    card->header()->click();
    EXPECT_TRUE(view.showAppOwned());
    EXPECT_EQ(card->chevronAngle(), 90);
    // Xcode's two files add up to 600 + 900 = 1500 MB, ahead of the 700 MB of Google Chrome.
    EXPECT_EQ(card->groupOwners(), (QStringList{"Xcode", "Google Chrome"})) << "by their sums";
    EXPECT_FALSE(card->openAppLink(QStringLiteral("Xcode"))) << "no installed application is called so";
    QAbstractButton* link = card->openAppLink(QStringLiteral("Google Chrome"));
    ASSERT_TRUE(link);
    link->click();
    // The link acts through the model, which switches the pane and keeps the application's path
    // for it.
    EXPECT_EQ(model.pane(), Pane::apps);
    EXPECT_EQ(model.requestedAppURL(), QStringLiteral("/Applications/Chrome.app"));

    card->header()->click();
    EXPECT_FALSE(card->isOpen());
    EXPECT_EQ(card->chevronAngle(), 0);
    EXPECT_TRUE(card->groupOwners().isEmpty());
}

// After an undo the store scans again though it had scanned, whether or not its pane is shown.
TEST_F(LargeFilesViewTest, ARestoreRescansThePane)
{
    publish({rowFile("/h/Movies/a.mov", 600 * MB)});
    int scans = 0;
    model.largeFiles().setScanner([&scans](qint64, const QList<InstalledApp>&) {
        ++scans;
        return QList<LargeFile>{rowFile("/h/Movies/back.mov", 600 * MB)};
    });
    LargeFilesView view(model);
    show(view);
    EXPECT_EQ(scans, 0);
    model.setRestoreVersion(model.restoreVersion() + 1);
    // The counter rises when a scan starts, before its list is published. Waiting for idle as well
    // makes sure the rows below come from the finished scan.
    ASSERT_TRUE(test::spinUntil([&] { return scans == 1 && idle(); }));
    EXPECT_EQ(largeRowNames(view.list()->rows()), QStringList{"back.mov"});

    view.hide();
    model.setRestoreVersion(model.restoreVersion() + 1);
    // A hidden pane does not hold back the scan after a restore, unlike the threshold change that
    // follows.
    ASSERT_TRUE(test::spinUntil([&] { return scans == 2 && idle(); }));
    model.largeFiles().setThreshold(SizeThreshold::five);
    // The condition can never hold, so this just runs the event loop for 100 ms and gives an
    // unwanted scan the time to start and be counted.
    test::spinUntil([] { return false; }, 100);
    EXPECT_EQ(scans, 2) << "a new threshold while hidden waits for the pane";
}
