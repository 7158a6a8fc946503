// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/SnapshotSheet.h"

#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/extras/ExtraStore.h"
#include "features/extras/FakeTmutil.h"
#include "features/review/ReviewStore.h"
#include "ui/GradientButton.h"
#include "ui/Motion.h"
#include "ui/SecondaryButton.h"
#include "ui/ViewSwap.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

const QStringList kDates{QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506"),
                         QStringLiteral("2025-01-04-050607")};

ReviewItem snapshotItem(const char* id)
{
    ReviewItem i;
    i.id = QString::fromUtf8(id);
    i.infoOnly = true;
    return i;
}

// The review as it lists the snapshots: their own group, and an installer in another.
void listSnapshots(ReviewStore& review)
{
    ReviewGroup system{QStringLiteral("system"), {}, {}, {}, ReviewGroup::Tone::accent, {snapshotItem("snapshots")}};
    ReviewGroup installers{QStringLiteral("installers"), {}, {}, {}, ReviewGroup::Tone::accent,
                           {snapshotItem("installer")}};
    review.setGroups({system, installers});
}

QStringList reviewGroupIds(const ReviewStore& review)
{
    QStringList ids;
    for (const ReviewGroup& g : review.groups())
        ids << g.id;
    return ids;
}

} // namespace

// The question counts the snapshots the store holds as it is drawn; Return and Escape answer it
// with "cancel", and nothing is run.
TEST(SnapshotSheet, TheQuestionCountsSnapshotsAndReturnCancels)
{
    test::EndToEndModel f;
    test::FakeTmutil tmutil(f.home, kDates);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
        SnapshotSheet sheet(f.model);
        EXPECT_TRUE(sheet.message().contains(QStringLiteral("임시 백업 0개"))) << sheet.message().toStdString();
        f.model.extras().setSnapshots(kDates);
        EXPECT_TRUE(sheet.message().contains(QStringLiteral("임시 백업 3개"))) << sheet.message().toStdString();
        f.model.extras().setSnapshots({});
        sheet.show();
        EXPECT_EQ(sheet.focusWidget(), sheet.cancelButton());
        EXPECT_TRUE(sheet.thinButton()->shortcut().isEmpty()) << "the irreversible button has no key";
        QTest::keyClick(&sheet, Qt::Key(key));
        EXPECT_FALSE(sheet.isVisible()) << key;
        EXPECT_EQ(sheet.result(), QDialog::Rejected) << key;
        EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::confirm);
    }
    EXPECT_TRUE(tmutil.runs().isEmpty());
}

// Thinning that succeeds: the sheet holds while the tool runs, rescans the extras, says so, and the
// review drops the snapshots item with its group. Nothing touches the Trash or the history.
TEST(SnapshotSheet, SuccessRescansAndDropsTheReviewItem)
{
    test::EndToEndModel f;
    test::FakeTmutil tmutil(f.home, kDates);
    const QString release = f.home.path(QStringLiteral(".tmutil/go"));
    tmutil.holdThinningUntil(release);
    QCoro::waitFor(f.model.extras().scan());
    ASSERT_EQ(f.model.extras().snapshots(), kDates);
    listSnapshots(f.model.review());

    SnapshotSheet sheet(f.model);
    sheet.show();
    EXPECT_TRUE(sheet.message().contains(QStringLiteral("임시 백업 3개")));
    sheet.thinButton()->click();
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::working);
    EXPECT_EQ(sheet.thinButton(), nullptr) << "the question's buttons are gone";

    // Nothing closes the sheet while the tool runs.
    sheet.reject();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QTest::keyClick(&sheet, Qt::Key_Return);
    sheet.close();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(reviewGroupIds(f.model.review()), (QStringList{QStringLiteral("system"), QStringLiteral("installers")}));

    f.home.file(QStringLiteral(".tmutil/go"), QByteArray());
    ASSERT_TRUE(test::spinUntil([&] { return sheet.phase() != SnapshotSheet::Phase::working; }, 30000));
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::done);
    EXPECT_TRUE(f.model.extras().snapshots().isEmpty()) << "the rescan ran before the outcome showed";
    EXPECT_EQ(tmutil.runs().mid(1), (QStringList{QStringLiteral("thinlocalsnapshots / 999999999999999 4"),
                                                 QStringLiteral("listlocalsnapshotdates /")}));
    EXPECT_EQ(reviewGroupIds(f.model.review()), QStringList{QStringLiteral("installers")});
    EXPECT_TRUE(f.model.history().entries().isEmpty());
    EXPECT_TRUE(test::trashList().isEmpty());

    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// Thinning that fails still refreshes the extras, and the review keeps its snapshots item.
TEST(SnapshotSheet, FailureRescansAndKeepsTheReviewItem)
{
    test::EndToEndModel f;
    test::FakeTmutil tmutil(f.home, kDates);
    tmutil.thinExits(1);
    listSnapshots(f.model.review());
    ASSERT_TRUE(f.model.extras().snapshots().isEmpty()) << "not scanned yet";

    SnapshotSheet sheet(f.model);
    sheet.show();
    QCoro::waitFor(sheet.run());
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::failed);
    EXPECT_EQ(f.model.extras().snapshots(), kDates) << "fresh either way";
    EXPECT_TRUE(f.model.extras().scanned());
    EXPECT_EQ(reviewGroupIds(f.model.review()), (QStringList{QStringLiteral("system"), QStringLiteral("installers")}));

    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible()) << "Return does not close the failure";
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

// Without the tool at all, thinning fails the same way.
TEST(SnapshotSheet, NoToolMeansFailure)
{
    test::EndToEndModel f;
    listSnapshots(f.model.review());
    SnapshotSheet sheet(f.model);
    QCoro::waitFor(sheet.run());
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::failed);
    EXPECT_EQ(f.model.review().groups().size(), 2);
}

// With motion on a new phase cross-fades over the old one while the height follows; at rest the
// new page draws straight and the sheet is exactly as high as that page asks, and it still cannot
// be dismissed while the tool runs.
TEST(SnapshotSheet, APhaseCrossFadesAndSettlesAtItsContentHeight)
{
    test::EndToEndModel f;
    test::FakeTmutil tmutil(f.home, kDates);
    tmutil.holdThinningUntil(f.home.path(QStringLiteral(".tmutil/go")));
    Motion::setEnabled(true);
    SnapshotSheet sheet(f.model);
    sheet.show();
    const int asking = sheet.height();
    sheet.thinButton()->click();
    ASSERT_EQ(sheet.phase(), SnapshotSheet::Phase::working);
    QWidget* page = sheet.layout()->itemAt(0)->widget();
    EXPECT_EQ(ViewSwap::leavingIn(&sheet), 1) << "the question fades out over the new page";
    EXPECT_TRUE(ViewSwap::isEntering(page));
    EXPECT_EQ(sheet.height(), asking) << "the height moves, it does not jump";

    const int wanted = sheet.layout()->totalHeightForWidth(sheet.width());
    ASSERT_TRUE(test::spinUntil(
        [&] { return ViewSwap::leavingIn(&sheet) == 0 && !ViewSwap::isEntering(page) && sheet.height() == wanted; }));
    EXPECT_LT(wanted, asking);
    EXPECT_EQ(page->graphicsEffect(), nullptr);
    sheet.reject();
    EXPECT_TRUE(sheet.isVisible());

    f.home.file(QStringLiteral(".tmutil/go"), QByteArray());
    ASSERT_TRUE(test::spinUntil([&] { return sheet.phase() == SnapshotSheet::Phase::done; }, 30000));
    page = sheet.layout()->itemAt(0)->widget();
    ASSERT_TRUE(test::spinUntil([&] { return ViewSwap::leavingIn(&sheet) == 0 && !ViewSwap::isEntering(page); }));
    EXPECT_EQ(sheet.height(), sheet.layout()->totalHeightForWidth(sheet.width()));
    Motion::setEnabled(false);
}
