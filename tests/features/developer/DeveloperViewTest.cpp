// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/DeveloperView.h"
#include "features/AppModel.h"
#include "features/developer/CatalogInfoCard.h"
#include "features/developer/CatalogStore.h"
#include "features/developer/CatalogTable.h"

#include "core/Fmt.h"
#include "support/DevFixtures.h"
#include "support/Render.h"
#include "support/Spin.h"
#include "ui/ActionBar.h"
#include "ui/Callout.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/RollingLabel.h"
#include "ui/SelectBox.h"
#include "ui/UiTest.h"
#include "ui/WrappingLabel.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>

using namespace tidora;

namespace {

// Drives the developer pane as a user would and checks what it shows, what it offers to clean and
// when it looks for running applications. Tests of the display fill the model's store with
// publish(), then build a view over the model, swap its running source, terminator or revealer for
// lambdas, click its widgets and read the labels back. Two tests leave the store unscanned, so
// that showing the view measures the fixture home. Polls and scans answer later, so a test spins
// until a condition holds or waits for the task of poll() before it asserts.
const QString kXcodeRow = QStringLiteral("com.apple.dt.Xcode");
const QString kSimulator = QStringLiteral("com.apple.iphonesimulator");

// Builds a catalogue entry without touching the disk. A safe entry that is not information only
// starts selected; a test that needs another choice changes `selected` before it publishes the
// entry.
CatalogItem devEntry(const QString& name, qint64 size, Risk risk, QStringList quitFirst = {}, bool infoOnly = false,
                     QStringList folders = {})
{
    CatalogItem item;
    item.name = name;
    item.path = QStringLiteral("~/") + name;
    item.risk = risk;
    item.consequence = name + QStringLiteral(" goes.");
    item.size = size;
    item.quitFirst = std::move(quitFirst);
    item.infoOnly = infoOnly;
    item.selected = risk == Risk::safe && !infoOnly;
    item.folders = std::move(folders);
    // Information-only entries keep no targets, so they have a size but nothing to move. For the
    // others the second target takes the remainder, which keeps the sum exact for odd sizes: 7
    // becomes 3 and 4.
    if (!infoOnly)
        item.targets = {CleanTarget{QStringLiteral("/h/") + name + QStringLiteral("/a"), size / 2, {}, {}, {}},
                        CleanTarget{QStringLiteral("/h/") + name + QStringLiteral("/b"), size - size / 2, {}, {}, {}}};
    return item;
}

// Gives each test a fresh model next to the fixture home, with helpers that put entries in the
// store and applications in a process list.
class DeveloperViewTest : public test::UiTest {
protected:
    /// The model's store filled with `items` as if a scan had published them.
    void publish(const QList<CatalogItem>& items)
    {
        model.dev().setItems(items);
        // An unscanned store makes the pane start a scan when it is shown, which would measure the
        // fixture home instead of keeping these entries.
        model.dev().setScanned(true);
    }
    /// Running applications made of real bundles in the fixture home, so their names are read.
    RunningApps running(const QList<std::tuple<QString, QString>>& apps)
    {
        QList<RunningApps::App> list;
        // Process ids count up from 100 in list order, so a test can predict them: three
        // applications get 100, 101 and 102. Listing the same name twice gives two processes of
        // one bundle.
        pid_t pid = 100;
        for (const auto& [id, name] : apps) {
            const QString bundle = home.app(QStringLiteral("Applications/") + name + QStringLiteral(".app"), id, name);
            list << RunningApps::App{pid++, bundle, id};
        }
        return RunningApps::fromList(list);
    }

    // Belongs to the fixture rather than to a test body, so a view declared in a test is destroyed
    // before the model it was built on.
    AppModel model;
};

/// The running applications a test changes while the view reads them on the background pool; a look
/// may outlive the test's own variables, so the source holds what it reads.
class SharedRunning {
public:
    // Replaces the whole list under the lock, so a look on another thread gets either the old
    // applications or the new ones, never a mixture.
    void set(RunningApps apps)
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->apps = std::move(apps);
    }
    CatalogView::RunningSource source() const
    {
        // Captures a copy of the shared pointer, not `this`: the state stays alive for a look that
        // is still out after this object is gone.
        return [state = m_state] {
            QMutexLocker lock(&state->mutex);
            // A look on the wrong thread is only counted here; the test checks the count at its
            // end, on its own thread.
            if (QThread::currentThread() == qApp->thread())
                ++state->onWindowThread;
            return state->apps;
        };
    }
    /// Snapshots taken on the window's thread: there must be none.
    int onWindowThread() const { return m_state->onWindowThread; }

private:
    struct State {
        QMutex mutex;
        RunningApps apps;
        // Atomic because onWindowThread() reads it without taking the mutex.
        std::atomic<int> onWindowThread = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

TEST_F(DeveloperViewTest, EmptyCatalogueShowsTheEmptyStateAndNoButton)
{
    // An empty list with the scanned flag set means that a scan found nothing, which differs from
    // a store that has not been scanned yet.
    publish({});
    DeveloperView view(model);
    view.resize(1000, 700);
    view.show();
    EXPECT_TRUE(view.emptyView()->isVisible());
    EXPECT_EQ(view.emptyView()->titleLabel()->text(), QStringLiteral("정리할 개발자 캐시가 없어요"));
    EXPECT_TRUE(view.emptyView()->messageLabel()->text().isEmpty());
    EXPECT_FALSE(view.tableCard()->isVisible());
    EXPECT_FALSE(view.infoCardView()->isVisible());
    EXPECT_EQ(view.actionBar()->textLabel()->text(), QStringLiteral("정리할 항목을 골라 주세요"));
    EXPECT_FALSE(view.cleanButton()->isEnabled());
}

TEST_F(DeveloperViewTest, InformationOnlyEntriesGetTheirOwnCardAndCannotBeCleaned)
{
    const QString archives = home.dir(QStringLiteral("Library/Developer/Xcode/Archives"));
    publish({devEntry(QStringLiteral("Archives"), 3000, Risk::danger, {}, true, {archives, home.dir("second")}),
             devEntry(QStringLiteral("Docker"), 2000, Risk::danger, {}, true, {})});
    QStringList revealed;
    DeveloperView view(model);
    // Records the folder instead of opening it. It must be in place before the reveal buttons are
    // clicked.
    view.setRevealer([&revealed](const QString& folder) { revealed << folder; });
    view.resize(1000, 700);
    view.show();
    EXPECT_FALSE(view.tableCard()->isVisible());
    EXPECT_TRUE(view.infoCardView()->isVisible());
    // 3000 for Archives plus 2000 for Docker: the card adds up sizes although neither entry can be
    // cleaned.
    EXPECT_EQ(view.infoCard()->total(), 5000);
    EXPECT_FALSE(view.cleanButton()->isEnabled());

    view.infoCard()->revealButton(0)->click();
    view.infoCard()->revealButton(1)->click(); // no folders: nothing to show
    EXPECT_EQ(revealed, QStringList{archives}) << "only the first folder of the entry";
}

TEST_F(DeveloperViewTest, RunningWarningFollowsSelectionAndApplications)
{
    // All three entries are safe and so start selected. DerivedData needs Xcode closed, SimCaches
    // needs both applications closed, and npm needs none, so npm can still be cleaned once the
    // other two are deselected.
    CatalogItem derived = devEntry(QStringLiteral("DerivedData"), 5000, Risk::safe, {kXcodeRow});
    CatalogItem sims = devEntry(QStringLiteral("SimCaches"), 4000, Risk::safe, {kSimulator, kXcodeRow});
    CatalogItem npm = devEntry(QStringLiteral("npm"), 3000, Risk::safe);
    publish({derived, sims, npm});
    // Two instances of Xcode and one simulator.
    SharedRunning apps;
    apps.set(running({{kXcodeRow, QStringLiteral("Xcode")},
                      {kXcodeRow, QStringLiteral("Xcode")},
                      {kSimulator, QStringLiteral("Simulator")}}));
    QList<pid_t> asked;
    DeveloperView view(model);
    // Has to come before show(), because the first poll starts as the pane appears and would
    // otherwise read the real process list.
    view.setRunningSource(apps.source());
    // Only notes the process id and reports success. No signal is sent, so the made-up ids 100 to
    // 102 cannot hit a real process, and the applications stay in the list afterwards.
    view.setTerminator([&asked](const RunningApps::App& app) {
        asked << app.pid;
        return true;
    });
    view.resize(1000, 700);
    view.show();

    ASSERT_TRUE(test::spinUntil([&] { return view.running(); })) << "the first poll runs as the pane appears";
    EXPECT_TRUE(view.runningWarning()->isVisible());
    EXPECT_FALSE(view.cleanButton()->isEnabled());
    // The names are sorted, so Simulator comes first although Xcode is listed first both in the
    // entries and among the processes.
    EXPECT_TRUE(view.runningCallout()->textLabel()->text().contains(QStringLiteral("Simulator, Xcode")));
    EXPECT_EQ(view.quitButton()->text(), QStringLiteral("Simulator, Xcode 종료"));
    const QStringList quit = view.quitIDs();
    // Compared as sets because the order of the identifiers does not matter here. A set would hide
    // a repeated identifier, so the size is checked separately.
    EXPECT_EQ(QSet<QString>(quit.begin(), quit.end()), (QSet<QString>{kXcodeRow, kSimulator}));
    EXPECT_EQ(quit.size(), 2) << "each application once";

    view.quitButton()->click();
    // The click returns before every application has been asked to quit, so the test waits for the
    // third request.
    ASSERT_TRUE(test::spinUntil([&] { return asked.size() >= 3; }));
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (QList<pid_t>{100, 101, 102})) << "every running instance of every application";

    // Deselecting what names Xcode and the simulator clears the warning at the next poll.
    view.table()->selectBox(0)->click();
    view.table()->selectBox(1)->click();
    // The clicks alone do not refresh the warning: the answer of the last poll stands until
    // another one comes in.
    EXPECT_TRUE(view.running());
    QCoro::waitFor(view.poll());
    EXPECT_FALSE(view.running());
    EXPECT_TRUE(view.cleanButton()->isEnabled());

    // Selecting one again while only Xcode runs names Xcode alone.
    apps.set(running({{kXcodeRow, QStringLiteral("Xcode")}}));
    // Row 0 is DerivedData, which names only Xcode. SimCaches stays deselected.
    view.table()->selectBox(0)->click();
    QCoro::waitFor(view.poll());
    EXPECT_TRUE(view.running());
    EXPECT_TRUE(view.runningCallout()->textLabel()->text().contains(QStringLiteral("Xcode")));
    EXPECT_FALSE(view.runningCallout()->textLabel()->text().contains(QStringLiteral("Simulator")));

    // Quitting the application clears it as well.
    apps.set(RunningApps::fromList({}));
    QCoro::waitFor(view.poll());
    EXPECT_FALSE(view.running());
    EXPECT_EQ(apps.onWindowThread(), 0) << "/proc is read off the window's thread";
}

// The poll reads /proc on the pool: the window goes on while it looks, and an answer that comes after
// the pane was hidden is not applied to the next showing.
TEST_F(DeveloperViewTest, PollAnswersLaterAndOnlyForItsShowing)
{
    publish({devEntry(QStringLiteral("DerivedData"), 5000, Risk::safe, {kXcodeRow})});
    // Shared by the test and its sources through a shared pointer, since a look on the pool may
    // still use it after the test body has ended.
    struct Look {
        // Starts with no permits, so a held look blocks until the test releases one.
        QSemaphore gate;
        std::atomic<bool> onWindowThread = false;
    };
    const auto state = std::make_shared<Look>();
    const RunningApps xcode = running({{kXcodeRow, QStringLiteral("Xcode")}});
    // Answers with `apps`, after the test opens the gate when `held`.
    auto source = [state](RunningApps apps, bool held) -> CatalogView::RunningSource {
        // Takes everything by value, so each source keeps answering with its own list even after
        // the view has been given another one.
        return [state, apps, held] {
            if (QThread::currentThread() == qApp->thread())
                state->onWindowThread = true;
            // A look on the window's thread gives up after a while: the test fails rather than hangs.
            if (held)
                state->gate.tryAcquire(1, 20000);
            return apps;
        };
    };
    DeveloperView view(model);
    view.setRunningSource(source(xcode, true));
    view.resize(1000, 700);
    view.show();
    // Holds for certain because the look is still blocked on the gate, not because it happens to
    // be slow.
    EXPECT_FALSE(view.running()) << "nothing is known before the look answers";
    state->gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return view.running(); }));

    // A look of this showing is still out when the pane is hidden and shown again.
    auto look = view.poll();
    view.hide();
    // The new showing gets a source that answers at once with no applications, while the earlier
    // look still holds the Xcode list. The two answers differ, so the test can tell which one was
    // applied.
    view.setRunningSource(source(RunningApps::fromList({}), false));
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return !view.running(); }));
    // Lets the old look finish only after the new answer has been applied. If it were accepted,
    // running() would turn true again.
    state->gate.release();
    // Without this wait the next check could pass simply because the late answer had not arrived
    // yet.
    QCoro::waitFor(look);
    EXPECT_FALSE(view.running()) << "the late answer of an earlier showing is dropped";
    EXPECT_FALSE(state->onWindowThread);
    // Looks the timer started meanwhile may wait as well.
    state->gate.release(8);
}

TEST_F(DeveloperViewTest, RunningNamesAreDistinctAndSorted)
{
    const QString zeta = home.app(QStringLiteral("Applications/Z.app"), QStringLiteral("b.id"), QStringLiteral("Zeta"));
    const QString alpha =
        home.app(QStringLiteral("Applications/A.app"), QStringLiteral("a.id"), QStringLiteral("Alpha"));
    // Two processes share one bundle, and the last entry points to a bundle that was never
    // created, so no name can be read from it.
    const RunningApps apps =
        RunningApps::fromList({{1, zeta, QStringLiteral("b.id")},
                               {2, zeta, QStringLiteral("b.id")},
                               {3, alpha, QStringLiteral("a.id")},
                               {4, home.path(QStringLiteral("Gone.app")), QStringLiteral("c.id")}});
    // b.id is asked for twice and also runs twice, yet Zeta appears once. It is asked for first
    // but listed after Alpha, which shows the sorting.
    EXPECT_EQ(CatalogView::runningNames({QStringLiteral("b.id"), QStringLiteral("a.id"), QStringLiteral("b.id")}, apps),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(CatalogView::runningNames({QStringLiteral("c.id")}, apps), QStringList{QStringLiteral("c.id")})
        << "a bundle without a name is listed by its identifier";
    // An identifier that no running application has adds no name, not even itself.
    EXPECT_TRUE(CatalogView::runningNames({QStringLiteral("d.id")}, apps).isEmpty());
}

TEST_F(DeveloperViewTest, CleanRequestForTheSelectedEntries)
{
    CatalogItem derived = devEntry(QStringLiteral("DerivedData"), 5'000'000, Risk::safe, {kXcodeRow});
    CatalogItem sims = devEntry(QStringLiteral("SimCaches"), 3'000'000, Risk::safe, {kSimulator, kXcodeRow});
    CatalogItem npm = devEntry(QStringLiteral("npm"), 1'000'000, Risk::check);
    // devEntry() leaves an entry that needs checking unselected, so it is chosen here by hand.
    npm.selected = true;
    CatalogItem off = devEntry(QStringLiteral("pip"), 7'000, Risk::safe);
    off.selected = false;
    // The deselected entry sits between chosen ones: the request must skip it and keep the order
    // of the rest.
    publish({derived, sims, off, npm});
    SharedRunning apps;
    DeveloperView view(model);
    view.setRunningSource(apps.source());
    // The view is never shown and the source starts out empty, so no known running application
    // keeps the button disabled.
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    const CleanRequest r = *model.request();

    // 5,000,000 + 3,000,000 + 1,000,000; the 7,000 bytes of the deselected pip are left out.
    EXPECT_EQ(r.title, QStringLiteral("개발자 캐시 %1를 정리할까요?").arg(Fmt::size(9'000'000)));
    EXPECT_EQ(r.message, QStringLiteral("DerivedData, SimCaches, npm의 내용을 휴지통으로 옮겨요."));
    EXPECT_EQ(r.historyDetail, QStringLiteral("DerivedData, SimCaches, npm"));
    EXPECT_EQ(r.historyTitle, QStringLiteral("개발자 캐시 정리"));
    EXPECT_EQ(r.symbol, QStringLiteral("chevron.left.forwardslash.chevron.right"));
    EXPECT_EQ(r.historySymbol, r.symbol);
    EXPECT_EQ(r.confirmLabel, QStringLiteral("휴지통으로 이동"));
    EXPECT_FALSE(r.icon || r.footnote || r.preflightQuits);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());
    ASSERT_EQ(r.consequences.size(), 3);
    EXPECT_EQ(r.consequences[0].text, QStringLiteral("DerivedData: DerivedData goes."));
    EXPECT_EQ(r.consequences[2].risk, Risk::check);
    // The targets of the chosen entries follow one another in catalogue order, two for each entry.
    EXPECT_EQ(r.targets, derived.targets + sims.targets + npm.targets);

    ASSERT_TRUE(r.preflight);
    // The pre-flight reads the source each time it is called, not when the request is built: the
    // same request lets the run go on here and stops it below, once the applications have changed.
    EXPECT_EQ(QCoro::waitFor(r.preflight()), std::nullopt) << "nothing runs: the run may go on";
    apps.set(running({{kXcodeRow, QStringLiteral("Xcode")}, {kSimulator, QStringLiteral("Simulator")}}));
    EXPECT_EQ(QCoro::waitFor(r.preflight()),
              QStringLiteral("Simulator, Xcode이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요."))
        << "each application once, although two entries name Xcode";
    EXPECT_EQ(apps.onWindowThread(), 0);

    const CleanRequest plain = CatalogView::buildRequest({npm}, DeveloperView::config(), &model.dev(), {});
    EXPECT_FALSE(plain.preflight) << "no application to close, no pre-flight";
}

TEST_F(DeveloperViewTest, ScansWhenShownAfterItsCleanUpAndAfterARestore)
{
    // One file in one child folder of the npm cache, so the scan finds a single entry with a
    // single target.
    home.file(QStringLiteral(".npm/_cacache/index-v5/aa"), 8192);
    DeveloperView view(model);
    view.resize(1000, 700);
    EXPECT_FALSE(model.dev().scanned());
    // A scan may finish before the call that started it returns, so count the starts.
    QSignalSpy starts(&model.dev(), &CatalogStore::isScanningChanged);
    view.show();
    EXPECT_GE(starts.count(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return model.dev().scanned() && !model.dev().isScanning(); }));
    ASSERT_EQ(model.dev().items().size(), 1);
    EXPECT_TRUE(view.tableCard()->isVisible());
    EXPECT_EQ(view.table()->ids(), QStringList{QStringLiteral("~/.npm/_cacache#1")});

    // The run completes (whatever moved) and the pane measures again.
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    // Goes into the same child folder, so the new scan must still find one target.
    home.file(QStringLiteral(".npm/_cacache/index-v5/bb"), 8192);
    // Forgets the scan that ran on showing, so that only starts caused by the completion are
    // counted.
    starts.clear();
    // Called by hand with an empty set, as if the run had moved nothing; the pane must rescan even
    // then.
    model.request()->onComplete({});
    EXPECT_GE(starts.count(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !model.dev().isScanning(); }));
    EXPECT_EQ(model.dev().items()[0].targets.size(), 1) << "the one child folder, measured again";

    // A restore rescans although the store has scanned.
    ASSERT_TRUE(model.dev().scanned());
    starts.clear();
    // The pane reacts to the version changing, so raising it stands in for a restore without
    // putting anything back.
    model.setRestoreVersion(model.restoreVersion() + 1);
    EXPECT_GE(starts.count(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !model.dev().isScanning(); }));
}

TEST_F(DeveloperViewTest, RendersOnADeveloperHome)
{
    test::developerCaches(home);
    DeveloperView view(model);
    view.resize(1100, 1500);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.dev().scanned() && !model.dev().isScanning(); }, 20000));
    EXPECT_TRUE(view.tableCard()->isVisible());
    EXPECT_TRUE(view.infoCardView()->isVisible());
    EXPECT_TRUE(view.cleanButton()->isEnabled());
    EXPECT_TRUE(test::renderToPng(&view, QStringLiteral(TIDORA_TEST_ROOT "/developer-pane.png")));

    const RunningApps apps = running({{kXcodeRow, QStringLiteral("Xcode")}});
    // Replaces the source after the first picture, and the explicit poll applies it at once, so
    // the second picture shows the warning.
    view.setRunningSource([apps] { return apps; });
    QCoro::waitFor(view.poll());
    EXPECT_TRUE(view.runningWarning()->isVisible());
    EXPECT_TRUE(test::renderToPng(&view, QStringLiteral(TIDORA_TEST_ROOT "/developer-pane-running.png")));
}

// A name longer than its column wraps onto more lines, whole, instead of being cut with an ellipsis.
TEST_F(DeveloperViewTest, LongNamesWrapInsteadOfBeingCut)
{
    const QString longName = QStringLiteral("Device support files (old iOS versions and their symbol caches)");
    CatalogTable table;
    table.setItems({devEntry(longName, 4096, Risk::safe), devEntry(QStringLiteral("npm"), 4096, Risk::safe)});
    table.resize(900, 400);
    table.show();
    WrappingLabel* name = nullptr;
    WrappingLabel* shortName = nullptr;
    // Labels are found by their full text, so a name stored shortened would not match and its
    // pointer would stay null.
    for (WrappingLabel* label : table.findChildren<WrappingLabel*>()) {
        if (label->text() == longName)
            name = label;
        else if (label->text() == QStringLiteral("npm"))
            shortName = label;
    }
    ASSERT_NE(name, nullptr) << "the whole name is shown";
    ASSERT_NE(shortName, nullptr);
    EXPECT_EQ(name->width(), CatalogTable::kNameWidth);
    // Each height is worked out for the label's present width. A short name fits on one line, so a
    // greater height means that the long one wraps.
    EXPECT_GT(name->heightForWidth(name->width()), shortName->heightForWidth(shortName->width()))
        << "it takes more than one line";
}
