// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"

#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/clean/WorkingView.h"
#include "ui/Motion.h"

#include "support/Spin.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using test::RunHarness;

namespace {

// Drives a ConfirmSheet with key presses and clicks and checks what reaches the model, the trash
// and the phase view. The fixture makes a request the model's pending one and builds the sheet
// over a run from the harness, so a dismissal can be seen by that request disappearing. Runs
// advance on the event loop, so the tests spin until a phase, some progress or the log entry "busy
// 0" shows how far one got. A held trash stops a run midway until it is released. The last test
// lets ConfirmPresenter open and close the sheets from the model's request instead.
QCoro::Task<std::optional<QString>> refuseMove()
{
    co_return QStringLiteral("열려 있어요");
}

class ConfirmSheetTest : public ::testing::Test {
protected:
    // The switch is static and outlives the fixture, so the destructor turns motion on again for
    // the tests that follow in the same process.
    ConfirmSheetTest() { Motion::setEnabled(false); }
    ~ConfirmSheetTest() override { Motion::setEnabled(true); }

    /// A sheet for `request`, presented as the model's pending request.
    std::unique_ptr<ConfirmSheet> sheetFor(CleanRequest request)
    {
        // The model is given the request before it is moved into the run on the next line; in the
        // other order it would receive a moved-from one.
        h.model.setRequest(request);
        auto sheet = std::make_unique<ConfirmSheet>(h.make(std::move(request)), &h.model);
        sheet->show();
        return sheet;
    }

    /// Confirms as a keyboard user does: the confirm button focused, then Return.
    static void confirmByKeyboard(ConfirmSheet& sheet)
    {
        auto* confirm = sheet.phaseView()->findChild<QAbstractButton*>(QStringLiteral("confirm"));
        // A failed ASSERT leaves only this helper, not the calling test, which then fails at its
        // own next wait.
        ASSERT_TRUE(confirm);
        confirm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(confirm, Qt::Key_Return);
    }

    // Sends the key to the sheet itself, not to a button, and reads the state straight after. The
    // sheet must still be open beforehand, or the answer is true whatever the key did.
    bool closes(ConfirmSheet& sheet, int key)
    {
        QTest::keyClick(&sheet, Qt::Key(key));
        return sheet.isDismissed();
    }

    // Sheets keep a pointer to this harness's model. They are locals of the test bodies, so they
    // are destroyed before it.
    RunHarness h;
};

} // namespace

// Takes one sheet into each state in turn: waiting, working, done with something left, and failed.
// Only the first may give way to Escape.
TEST_F(ConfirmSheetTest, EscapeClosesOnlyBeforeTheRunStarts)
{
    const QString a = h.cache(QStringLiteral("com.example.a"));
    const QString b = h.cache(QStringLiteral("com.example.b"));
    // No refusal is registered in the trash for this file, yet the run leaves it in place, which
    // gives the third sheet its unfinished result.
    const QString key = h.home.file(QStringLiteral(".ssh/id"));

    auto confirm = sheetFor(h.request({RunHarness::target(a)}));
    EXPECT_EQ(confirm->width(), ConfirmSheet::sheetWidth);
    EXPECT_TRUE(closes(*confirm, Qt::Key_Escape));
    EXPECT_EQ(h.model.request(), std::nullopt) << "closing clears the pending request";
    EXPECT_EQ(confirm->run().phase(), CleanRun::Phase::confirm()) << "nothing ran";

    // Working: the Trash holds the first move back.
    h.trash.holdAfter(0);
    auto working = sheetFor(h.request({RunHarness::target(a), RunHarness::target(b)}));
    confirmByKeyboard(*working);
    // The phase view is replaced as the run moves on, so the cast stays null until the working
    // view is up.
    ASSERT_TRUE(test::spinUntil([&] { return qobject_cast<WorkingView*>(working->phaseView()); }));
    EXPECT_FALSE(closes(*working, Qt::Key_Escape));
    // close() does not pass through the key handling, so a running sheet has to refuse it
    // separately.
    working->close();
    EXPECT_FALSE(working->isDismissed());
    h.trash.release();
    // The first run must be over before the next sheet starts. An entry already in the log would
    // match again at once, so the sheets below wait on their own phase or view.
    ASSERT_TRUE(test::spinUntil([&] { return h.log.contains(QStringLiteral("busy 0")); }));

    // Done with a target left in place.
    auto done = sheetFor(h.request({RunHarness::target(key)}));
    confirmByKeyboard(*done);
    ASSERT_TRUE(test::spinUntil([&] { return done->run().phase().kind == CleanRun::Phase::Kind::done; }));
    EXPECT_FALSE(closes(*done, Qt::Key_Escape));
    EXPECT_TRUE(closes(*done, Qt::Key_Return)) << "Return is the close button after a partial result";

    CleanRequest refused = h.request({RunHarness::target(a)});
    // The text returned by the preflight ends the run before it starts moving and becomes the
    // message of the failed view.
    refused.preflight = refuseMove;
    auto failed = sheetFor(refused);
    confirmByKeyboard(*failed);
    ASSERT_TRUE(test::spinUntil([&] { return failed->phaseView()->objectName() == QLatin1String("failedView"); }));
    EXPECT_EQ(failed->phaseView()->findChild<QLabel*>(QStringLiteral("failedMessage"))->text(),
              QStringLiteral("열려 있어요"));
    EXPECT_FALSE(closes(*failed, Qt::Key_Escape));
    // The earlier sheets may have left a notice, so the check is that closing changes nothing, not
    // that there is none.
    const auto earlierNotice = h.model.toast();
    failed->phaseView()->findChild<QAbstractButton*>(QStringLiteral("close"))->click();
    EXPECT_TRUE(failed->isDismissed());
    EXPECT_EQ(h.model.toast(), earlierNotice) << "a run that could not start leaves no notice";
}

TEST_F(ConfirmSheetTest, FollowsTheRunToItsEnd)
{
    QStringList files;
    QList<CleanTarget> targets;
    for (int i = 0; i < 4; ++i) {
        files << h.cache(QStringLiteral("com.example.%1").arg(i));
        targets << RunHarness::target(files.last());
    }
    // One move goes through and the second is held. With four targets that is 1/4, hence "25%" and
    // a bar at 0.25.
    h.trash.holdAfter(1);
    auto sheet = sheetFor(h.request(targets));
    sheet->phaseView()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
    // Waiting for the working view alone would be too early: it can be up while progress is still
    // 0.
    ASSERT_TRUE(test::spinUntil([&] { return sheet->run().progress() > 0; }));
    auto* working = qobject_cast<WorkingView*>(sheet->phaseView());
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->step(), QStringLiteral("휴지통으로 옮기는 중…"));
    EXPECT_EQ(working->percentText(), QStringLiteral("25%"));
    EXPECT_DOUBLE_EQ(working->barValue(), 0.25);

    // A second press while working starts nothing.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    h.trash.release();
    ASSERT_TRUE(test::spinUntil([&] { return h.log.contains(QStringLiteral("busy 0")); }));
    // Each target goes to the trash as a batch of its own, so a run started by the second press
    // would show up as more than four.
    EXPECT_EQ(h.trash.batches().size(), 4);
    EXPECT_TRUE(sheet->isDismissed()) << "everything moved: the run closed the sheet";
    EXPECT_EQ(h.model.request(), std::nullopt);
    EXPECT_EQ(h.model.toast()->style, Toast::Style::success);
}

// Return moves files only from the focused confirm button: on "취소" it cancels, and where no button
// has the focus it does nothing at all.
TEST_F(ConfirmSheetTest, ReturnConfirmsOnlyFromTheConfirmButton)
{
    // The case that moves something stands last: the harness and its log are shared by the loop,
    // and "busy 0" from an earlier round would end a later wait too soon.
    const struct {
        const char* focus; // object name of the focused button, none: the sheet itself
        bool moves;
        bool dismissed;
    } cases[] = {{"cancel", false, true}, {nullptr, false, false}, {"confirm", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus ? c.focus : "sheet");
        // Each round gets its own folder, so whether it still exists says something about this
        // round only.
        const QString cache = h.cache(QStringLiteral("com.example.return-%1").arg(c.focus ? c.focus : "none"));
        auto sheet = sheetFor(h.request({RunHarness::target(cache)}));
        QWidget* target = sheet.get();
        if (c.focus) {
            target = sheet->phaseView()->findChild<QAbstractButton*>(QString::fromLatin1(c.focus));
            ASSERT_TRUE(target);
        }
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
        if (c.moves) // the run ends before its harness goes: its last steps still write to it
            ASSERT_TRUE(test::spinUntil([&] { return h.log.contains(QStringLiteral("busy 0")); }));
        else
            test::spinUntil([] { return false; }, 50);
        // A press that starts nothing gives no event to wait for, so those cases got a fixed 50 ms
        // in which an unwanted run could show itself.
        EXPECT_EQ(QFileInfo::exists(cache), !c.moves);
        EXPECT_EQ(sheet->run().phase().kind != CleanRun::Phase::Kind::confirm, c.moves);
        // After a complete move the run closes the sheet by itself, which FollowsTheRunToItsEnd
        // checks; here only the key's own effect counts.
        if (!c.moves) {
            EXPECT_EQ(sheet->isDismissed(), c.dismissed);
        }
        // With the focus on the sheet itself nothing has closed it yet, so it is closed before the
        // next round sets its request.
        sheet->close();
    }
}

TEST_F(ConfirmSheetTest, PartialResultClosesWithTheWarningNotice)
{
    const QString ok = h.cache(QStringLiteral("com.example.ok"));
    const QString locked = h.cache(QStringLiteral("com.example.locked"));
    // EACCES means permission denied, the error most likely to bring up a permission hint, so the
    // hint's absence below is tested where it matters.
    h.trash.refuse.insert(locked, EACCES);
    auto sheet = sheetFor(h.request({RunHarness::target(ok), RunHarness::target(locked)}));
    confirmByKeyboard(*sheet);
    ASSERT_TRUE(test::spinUntil([&] { return h.log.contains(QStringLiteral("busy 0")); }));

    QWidget* done = sheet->phaseView();
    EXPECT_EQ(done->objectName(), QStringLiteral("doneView"));
    // No permission a user could grant on Linux would let the refused item through.
    EXPECT_EQ(done->findChild<QWidget*>(QStringLiteral("permissionHint")), nullptr);
    EXPECT_EQ(done->findChild<QAbstractButton*>(QStringLiteral("openSettings")), nullptr);
    // While the sheet still shows the result there is no notice; pressing "ok" brings it.
    EXPECT_EQ(h.model.toast(), std::nullopt);

    done->findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
    EXPECT_TRUE(sheet->isDismissed());
    ASSERT_TRUE(h.model.toast());
    EXPECT_EQ(h.model.toast()->style, Toast::Style::warning);
    // One of the two items did move, so the warning still offers an undo, tied to the history
    // entry of that move.
    EXPECT_EQ(h.model.toast()->undoEntry, h.model.history().entries().first().id);
}

TEST_F(ConfirmSheetTest, PresenterShowsOneSheetPerRequest)
{
    QWidget window;
    ConfirmPresenter presenter(h.model, &window);
    EXPECT_EQ(presenter.sheet(), nullptr);

    const CleanRequest first = h.request({RunHarness::target(h.cache(QStringLiteral("com.example.1")))});
    h.model.setRequest(first);
    // The presenter may delete a sheet it has replaced or closed. QPointer turns null then, which
    // is why the later checks accept either a null pointer or a dismissed sheet.
    QPointer<ConfirmSheet> one = presenter.sheet();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->requestId(), first.id);
    h.model.setRequest(first);
    EXPECT_EQ(presenter.sheet(), one) << "the same request keeps its sheet";

    const CleanRequest second = h.request({RunHarness::target(h.cache(QStringLiteral("com.example.2")))});
    h.model.setRequest(second);
    ASSERT_TRUE(presenter.sheet());
    EXPECT_EQ(presenter.sheet()->requestId(), second.id);
    EXPECT_TRUE(!one || one->isDismissed());
    // Dismissing a sheet normally clears the pending request. Here the first sheet goes while the
    // second request is already pending, so it must clear only its own.
    EXPECT_EQ(h.model.request()->id, second.id) << "the replaced sheet leaves the new request alone";

    QTest::keyClick(presenter.sheet(), Qt::Key_Escape);
    EXPECT_EQ(h.model.request(), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return presenter.sheet() == nullptr; })) << "a closed sheet goes away";

    // A request whose sheet has been dismissed can be presented again; the presenter must not skip
    // it for having an id it has shown before.
    h.model.setRequest(first);
    QPointer<ConfirmSheet> again = presenter.sheet();
    ASSERT_TRUE(again);
    // The other direction: clearing the request in the model takes the sheet down without any
    // input to it.
    h.model.setRequest(std::nullopt);
    EXPECT_TRUE(!again || again->isDismissed());
}
