// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LeftoversView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/leftovers/OrphanCard.h"
#include "features/leftovers/OrphanRows.h"
#include "features/leftovers/OrphanStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/LinkButton.h"
#include "ui/Motion.h"
#include "ui/RollingLabel.h"
#include "ui/ScanningView.h"
#include "ui/SelectBox.h"

#include "LeftoversFixture.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

using test::sampleOrphan;

// Gives each test a fresh model whose orphan store is filled directly through publish() or through
// a fake scanner, so the view is tested on known orphans and not on what a disk holds.
class LeftoversViewTest : public ::testing::Test {
protected:
    LeftoversViewTest()
    {
        // With motion off, the tests can read visibility and texts right after a click. The switch
        // is static and outlives the fixture, so the destructor turns it back on for later tests.
        Motion::setEnabled(false);
        model.installed().setScanned(true);
    }
    ~LeftoversViewTest() override { Motion::setEnabled(true); }

    // Puts a finished result in the store without a scan. Call it before showing a view: showing
    // one while the scanned flag is unset starts a scan.
    void publish(const QList<Orphan>& items)
    {
        model.orphans().setItems(items);
        model.orphans().setScanned(true);
    }
    void show(LeftoversView& view)
    {
        view.resize(1000, 800);
        view.show();
    }
    // Casts a card's rows to the expected type. A row of another type stays in the list as null,
    // so the size still counts all rows, but such an entry must not be dereferenced.
    template <typename Row> QList<Row*> rows(OrphanCard* card)
    {
        QList<Row*> out;
        for (QWidget* w : card->rows())
            out << qobject_cast<Row*>(w);
        return out;
    }

    // The home is declared before the model, so it is built first and destroyed last, and exists
    // for the model's whole life.
    test::TestHome home;
    AppModel model;
};

} // namespace

// The scanning view only while there is no list; a rescan over a list keeps it; nothing found is
// the empty state. The bar is there in every state.
TEST_F(LeftoversViewTest, ScanningEmptyAndList)
{
    auto gate = std::make_shared<Gate>();
    QList<Orphan> next;
    // Holds each scan at the gate, so the test can look at the view while the scan runs. The list
    // is captured by reference and read after the wait, so the test sets the next result before it
    // opens the gate.
    model.orphans().setScanner([gate, &next](const QSet<QString>&) {
        gate->wait();
        return next;
    });
    LeftoversView view(model);
    show(view);
    ASSERT_TRUE(model.orphans().isScanning()) << "shown before any scan: it scans";
    EXPECT_TRUE(view.scanningView()->isVisible());
    EXPECT_EQ(view.scanningView()->textLabel()->text(), L("지운 앱의 흔적을 찾는 중…"));
    EXPECT_FALSE(view.emptyView()->isVisible());
    EXPECT_TRUE(view.actionBar()->isVisible());
    gate->open(1);
    ASSERT_TRUE(test::spinUntil([&] { return model.orphans().scanned(); }));
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), L("남은 찌꺼기가 없어요"));
    EXPECT_FALSE(view.scanningView()->isVisible());

    // Clearing the flag and then hiding and showing the view starts a second scan. The store is
    // still empty here, so waiting for items is enough to know that the result arrived.
    next = {sampleOrphan("com.gone.a", 1, 0)};
    model.orphans().setScanned(false);
    view.hide();
    show(view);
    gate->open(1);
    ASSERT_TRUE(test::spinUntil([&] { return !model.orphans().items().isEmpty(); }));
    EXPECT_TRUE(view.filesCard()->isVisible());
    EXPECT_FALSE(view.dataCard()->isVisible());
    EXPECT_FALSE(view.emptyView()->isVisible());

    // The same steps as before, but now the store holds an orphan, which decides between keeping
    // the card and showing the scanning view.
    model.orphans().setScanned(false);
    view.hide();
    show(view);
    ASSERT_TRUE(model.orphans().isScanning());
    EXPECT_TRUE(view.filesCard()->isVisible()) << "a rescan keeps the list on screen";
    EXPECT_FALSE(view.scanningView()->isVisible());
    // Lets the last scan finish before the test returns. The scanner refers to a local list and
    // the model outlives the test body, so a scan left waiting could read that list after it is
    // gone.
    gate->open(1);
    ASSERT_TRUE(test::spinUntil([&] { return !model.orphans().isScanning(); }));
}

// Files in the first card, data in the second; the expand link counts files only; each card's box
// flips its own flag; the bar counts and weighs what is chosen.
TEST_F(LeftoversViewTest, CardsRowsAndChoice)
{
    // One orphan with both parts, one with files only and one with data only, so each card gets
    // two rows and the cards share just the first orphan.
    publish({sampleOrphan("com.gone.both", 3, 2), sampleOrphan("com.gone.files", 1, 0),
             sampleOrphan("com.gone.data", 0, 1, /*selected*/ true)});
    LeftoversView view(model);
    show(view);
    // These row pointers are used again after the clicks below, so a refresh has to update the
    // existing rows. Rebuilding them would leave the pointers dangling.
    const auto files = rows<OrphanFilesItem>(view.filesCard());
    const auto data = rows<OrphanDataRow>(view.dataCard());
    ASSERT_EQ(files.size(), 2);
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(files[0]->orphan().bundleID, QStringLiteral("com.gone.both"));
    EXPECT_EQ(files[1]->orphan().bundleID, QStringLiteral("com.gone.files"));
    EXPECT_EQ(data[0]->orphan().bundleID, QStringLiteral("com.gone.both"));
    EXPECT_EQ(data[1]->orphan().bundleID, QStringLiteral("com.gone.data")) << "data only: only in the data card";

    EXPECT_EQ(files[0]->nameLabel()->text(), QStringLiteral("Gone · Both"));
    EXPECT_EQ(files[0]->detailsLabel()->text(), QStringLiteral("com.gone.both · 데이터 보관함 · 캐시"));
    EXPECT_EQ(files[0]->expandButton()->text(), L("파일 %1$@개 보기", "3"));
    EXPECT_EQ(files[0]->sizeLabel()->text(), Fmt::size(3 * 4096));
    EXPECT_EQ(data[0]->titleLabel()->text(), L("%1$@ — 데이터 보관함", "Gone · Both"));
    EXPECT_EQ(data[0]->sizeLabel()->text(), Fmt::size(2 * 8192));
    EXPECT_FALSE(data[0]->selectBox()->isOn());

    // "data" has selected set but no files: it is not chosen.
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("%1$@개 앱의 흔적 선택", "2"));
    // The chosen files are three of the first orphan and one of the second, 4 × 4096 = 16384
    // bytes. The unticked data adds nothing.
    EXPECT_EQ(view.cleanButton()->title(), L("선택한 찌꺼기 정리 · %1$@", Fmt::size(4 * 4096)));

    files[0]->expandButton()->click();
    EXPECT_TRUE(view.expanded().contains(QStringLiteral("com.gone.both")));
    ASSERT_TRUE(files[0]->isExpanded());
    EXPECT_EQ(files[0]->expandButton()->text(), L("접기"));
    EXPECT_EQ(files[0]->fileLines()->findChildren<ElidedLabel*>(QStringLiteral("filePath")).size(), 3);

    data[0]->selectBox()->click();
    EXPECT_TRUE(model.orphans().items()[0].dataSelected);
    EXPECT_TRUE(model.orphans().items()[0].selected) << "the other card's flag stays";
    // With both file boxes cleared, the first orphan still counts through its data alone, so the
    // bar goes from two applications to one.
    files[0]->selectBox()->click();
    files[1]->selectBox()->click();
    EXPECT_FALSE(model.orphans().items()[0].selected);
    EXPECT_TRUE(model.orphans().items()[0].dataSelected);
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("%1$@개 앱의 흔적 선택", "1"));
    EXPECT_TRUE(files[0]->isExpanded()) << "a refresh keeps the row open";

    // Clears the last choice. The third orphan still has its selected flag set but has no files,
    // so the size is zero and the button is disabled.
    data[0]->selectBox()->click();
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("정리할 흔적을 골라 주세요"));
    EXPECT_EQ(view.cleanButton()->title(), L("선택한 찌꺼기 정리 · %1$@", Fmt::size(0)));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
}

// The button hands the model one request; its completion prunes the store at once.
TEST_F(LeftoversViewTest, CleanButtonRequestsAndCompletionPrunes)
{
    // The first orphan has two files chosen and its data not yet ticked; the second is unselected
    // and must stay out of the request.
    publish({sampleOrphan("com.gone.a", 2, 1), sampleOrphan("com.gone.b", 1, 0, false)});
    LeftoversView view(model);
    show(view);
    rows<OrphanDataRow>(view.dataCard())[0]->selectBox()->click();
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    const CleanRequest r = *model.request();
    // Two files plus the one data item just ticked, all from a single application.
    EXPECT_EQ(r.targets.size(), 3);
    EXPECT_EQ(r.message, L("%1$@개 앱이 남긴 파일 %2$@개를 휴지통으로 옮겨요.", "1", "3"));
    // Reports the folder, while the targets are the files 0 and 1 inside it, so pruning has to
    // match what lies below a removed path. The orphan's data is under Containers and is not
    // covered, so the orphan stays in the store, and the files card is left with the second
    // orphan's row.
    r.onComplete({QStringLiteral("/h/Library/Caches/com.gone.a")});
    ASSERT_EQ(model.orphans().items().size(), 2);
    EXPECT_TRUE(model.orphans().items()[0].files.isEmpty());
    EXPECT_TRUE(rows<OrphanFilesItem>(view.filesCard()).size() == 1);
}

// A scan that could not ask anything says so; the tidy message needs a scan that could.
TEST_F(LeftoversViewTest, CannotCheckIsNotTidy)
{
    // Captured by reference, so changing it later changes what the next scan reports. The list is
    // empty both times, which leaves this flag alone to choose between the two messages.
    bool answered = false;
    model.orphans().setScanner([&answered](const QSet<QString>&) { return OrphanStore::Scan({}, answered); });
    LeftoversView view(model);
    show(view);
    ASSERT_TRUE(test::spinUntil([&] { return model.orphans().scanned(); }, 5000));
    // The scan counts as finished although it could not check, so a finished scan with an empty
    // list does not by itself mean that nothing is left.
    EXPECT_FALSE(model.orphans().couldCheck());
    EXPECT_TRUE(view.uncheckedView()->isVisible());
    EXPECT_EQ(view.uncheckedView()->titleLabel()->text(), L("이 시스템에서는 지운 앱의 흔적을 확인할 수 없어요"));
    EXPECT_FALSE(view.emptyView()->isVisible());

    answered = true;
    // Runs the scan directly and waits for it to complete, so the view can be checked at once,
    // without hiding and showing it again.
    QCoro::waitFor(model.orphans().scan({}));
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_FALSE(view.uncheckedView()->isVisible());
}
