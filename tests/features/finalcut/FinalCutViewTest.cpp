// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FinalCutView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/finalcut/FCPIncludeAlert.h"
#include "features/finalcut/FCPKindCard.h"
#include "features/finalcut/FCPSizeCell.h"
#include "features/finalcut/FCPStore.h"
#include "features/finalcut/FCPTable.h"
#include "ui/ActionBar.h"
#include "ui/Callout.h"
#include "ui/CleanButton.h"
#include "ui/CountingSize.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/Motion.h"
#include "ui/PageHeader.h"
#include "ui/RefreshLabel.h"
#include "ui/RollingLabel.h"
#include "ui/RowContainer.h"
#include "ui/ScanningView.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"

#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <gtest/gtest.h>
#include <mutex>

using namespace tidora;

namespace {

using test::Gate;

using tidora::test::MB;

// Drives the Final Cut pane through its widgets and checks what it shows and what it puts into the
// model. The fixture replaces the store's search and scanner and the pane's source of running
// applications with values the test owns, so a test decides what a scan finds and what counts as
// open. Except in the empty-state test, the store is filled with publish() before the pane is
// shown, because a pane shown over an unscanned store starts a scan by itself. Scans and checks
// finish asynchronously, so the tests spin the event loop until the awaited state is there before
// they judge it.
FCPLibrary viewLibrary(const QString& path, QHash<FCPKind, qint64> sizes, int offline = 0)
{
    FCPLibrary l;
    l.url = path;
    l.location = QStringLiteral("~/Movies");
    l.sizes = sizes;
    // Each size gets one target below the folder of its kind: render with 5 MB in /m/A.fcpbundle
    // becomes /m/A.fcpbundle/Render Files/x of 5 MB. The hash gives its kinds in no fixed order,
    // which does no harm because every kind has a list of its own.
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        l.targets[it.key()] << CleanTarget{
            path + QLatin1Char('/') + FCPKinds::folder(it.key()) + QStringLiteral("/x"), it.value(), {}, {}, {}};
    l.offlineEvents = offline;
    return l;
}

// Takes the place of the store's search for libraries, so the outcome does not depend on the disk
// of the machine running the tests. It finishes without suspending. The empty list does not make a
// scan empty: the scanner below ignores the paths it is handed and answers with its own libraries.
QCoro::Task<QStringList> noLibrariesFound()
{
    co_return QStringList{};
}

/// The running applications a test says are open, readable from the pool.
struct Running {
    // Guards ids, which the test thread replaces while a check on the pool may be reading them.
    std::mutex lock;
    QStringList ids;
    // Builds a fresh list on each call, numbering the processes from 100 in the order of ids. Two
    // ids therefore always give 100 and 101, which the test of the quit button relies on.
    RunningApps read()
    {
        std::lock_guard guard(lock);
        QList<RunningApps::App> apps;
        pid_t pid = 100;
        for (const QString& id : ids)
            apps.append({pid++, QStringLiteral("/Applications/") + id + QStringLiteral(".app"), id});
        return RunningApps::fromList(apps);
    }
    // Replaces the whole list; an empty one means that nothing is open. The pane notices at its
    // next check, not at the moment of the call.
    void set(QStringList now)
    {
        std::lock_guard guard(lock);
        ids = std::move(now);
    }
};

// Holds the model and the scripted answers for one test. The pane itself is a local of the test,
// so it is destroyed before the model it refers to.
class FinalCutViewTest : public ::testing::Test {
protected:
    FinalCutViewTest()
    {
        // Without animation the widgets take their final state at once, so a test can read a value
        // right after a click.
        Motion::setEnabled(false);
        model.fcp().setSearch(&noLibrariesFound);
        model.fcp().setScanner([this](const QStringList&) {
            // Counted before the result is handed back, so the counter can reach its new value
            // while the store is still scanning. Waits for a scan therefore test both the counter
            // and isScanning().
            ++scans;
            return scanned;
        });
    }
    // The switch is global to the process, so it is put back for the tests that run after this
    // one.
    ~FinalCutViewTest() override { Motion::setEnabled(true); }

    // A store that has scanned these libraries; the pane then starts no scan of its own.
    void publish(const QList<FCPLibrary>& libraries, int found = -1)
    {
        // A negative count means as many as are listed. A larger one stands for libraries that
        // were found but hold nothing to clean, as with 4 found and 1 listed.
        model.fcp().setFoundCount(found < 0 ? int(libraries.size()) : found);
        model.fcp().setLibraries(libraries);
        model.fcp().setScanned(true);
    }
    // Returns the pane still hidden, so a test can replace the terminator or the revealer before
    // showing it starts any work.
    std::unique_ptr<FinalCutView> makeView()
    {
        auto view = std::make_unique<FinalCutView>(model);
        // The lambda holds its own share of the running list, so a check that is still under way
        // on the pool never reads a list that has been destroyed.
        view->setRunningSource([r = running] { return r->read(); });
        view->resize(1100, 800);
        return view;
    }
    // Shows the pane and waits out the scan that this may start; with a published store there is
    // none and it returns at once. It does not wait for the check of running applications, so a
    // test that needs that result spins on running() itself.
    void show(FinalCutView& view)
    {
        view.show();
        test::spinUntil([&] { return !model.fcp().isScanning(); });
    }
    QString subtitle(FinalCutView& view) { return view.header()->subtitleLabel()->text(); }
    QString barText(FinalCutView& view) { return view.actionBar()->textLabel()->text(); }

    // Members are built in this order and destroyed in reverse, so the test home is there before
    // the model and outlives it.
    test::TestHome home;
    AppModel model;
    // What the next scan returns. It has no lock, so it is assigned only while no scan runs.
    QList<FCPLibrary> scanned;
    // Atomic because the scanner runs off the test's thread: a scanner that blocks on a gate
    // leaves the test free to go on.
    std::atomic<int> scans{0};
    std::shared_ptr<Running> running = std::make_shared<Running>();
};

} // namespace

// Walks one empty view through three states: not scanned yet, scanned with nothing found, and
// scanned with libraries that hold no caches.
TEST_F(FinalCutViewTest, EmptyStatesTellWhetherAnyLibraryWasFound)
{
    auto view = makeView();
    // Before any scan has begun: still looking, and the empty state says nothing was found.
    EXPECT_EQ(subtitle(*view), L("라이브러리를 찾는 중…"));
    EXPECT_TRUE(view->emptyView()->isVisibleTo(view.get()));
    EXPECT_EQ(view->emptyView()->messageLabel()->text(), L("Mac과 외장 드라이브에서 .fcpbundle을 찾지 못했어요."));

    show(*view);
    // Showing the pane started this scan, since nothing had been published.
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(subtitle(*view), L("디스크 전체에서 라이브러리 %1$@개를 찾았어요 · 캐시가 쌓인 라이브러리 %2$@개",
                                 QStringLiteral("0"), QStringLiteral("0")));
    EXPECT_TRUE(view->emptyView()->isVisible());
    EXPECT_EQ(view->emptyView()->titleLabel()->text(), L("정리할 라이브러리가 없어요"));
    EXPECT_EQ(view->emptyView()->symbolView()->symbol(), QStringLiteral("film.stack"));

    // Libraries without sizes count as found but are not listed, so three of them leave the table
    // hidden and only change the message.
    scanned = {viewLibrary("/m/A.fcpbundle", {}), viewLibrary("/m/B.fcpbundle", {}), viewLibrary("/m/C.fcpbundle", {})};
    view->rescanButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return scans == 2 && !model.fcp().isScanning(); }));
    EXPECT_EQ(view->emptyView()->messageLabel()->text(),
              L("라이브러리 %1$@개를 살펴봤지만 렌더 파일·프록시가 쌓여 있지 않아요.", QStringLiteral("3")));
    EXPECT_FALSE(view->tableCard()->isVisible());
}

// A gate keeps the rescan open, so the state between its start and its end can be examined for as
// long as the checks need.
TEST_F(FinalCutViewTest, ARescanKeepsTheTableAndOnlyTheRefreshTurnsBusy)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 5 * MB}})});
    auto gate = std::make_shared<Gate>();
    // Replaces the fixture's scanner, so scans stays at 0 here. The gate is shared with the lambda
    // because the scan waits on it from another thread.
    model.fcp().setScanner([gate, this](const QStringList&) {
        gate->wait();
        return QList<FCPLibrary>{viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 5 * MB}})};
    });
    auto view = makeView();
    // Returns although the gate is closed, because a published store makes the pane start no scan
    // of its own.
    show(*view);
    EXPECT_EQ(view->scanningView()->textLabel()->text(), L("Final Cut Pro 라이브러리를 찾는 중…"));
    view->rescanButton()->click();
    // The scan has to be under way as soon as the click returns; the checks of the busy state
    // below would otherwise look too early.
    ASSERT_TRUE(model.fcp().isScanning());
    EXPECT_TRUE(view->tableCard()->isVisible());
    EXPECT_FALSE(view->scanningView()->isVisible());
    EXPECT_TRUE(view->rescanLabel()->isBusy());
    EXPECT_FALSE(view->rescanButton()->isEnabled());
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return !model.fcp().isScanning(); }));
    EXPECT_TRUE(view->rescanButton()->isEnabled());
    EXPECT_FALSE(view->rescanLabel()->isBusy());
}

// Sizes per kind: "—" for none (never struck), dimmed and struck for a kind that is off; the total
// and the action bar follow the enabled kinds.
TEST_F(FinalCutViewTest, CellsTotalsAndTheBarFollowTheKinds)
{
    // Render and analysis start enabled, proxy and optimised media do not. The first library thus
    // counts 40 MB of its 50 and the second its 2 MB. The odd second name looks like markup and
    // would lose its tags in a label that interprets rich text.
    publish({viewLibrary("/m/Wedding.fcpbundle", {{FCPKind::render, 40 * MB}, {FCPKind::proxy, 10 * MB}}, 2),
             viewLibrary("/m/<b>Plain &amp;.fcpbundle", {{FCPKind::analysis, 2 * MB}})});
    auto view = makeView();
    show(*view);
    FCPTable* table = view->table();
    ASSERT_EQ(table->paths().size(), 2);
    // The row shows the file name without its folder and without the .fcpbundle ending.
    EXPECT_EQ(table->nameLabel(0)->text(), QStringLiteral("Wedding"));
    EXPECT_EQ(table->nameLabel(1)->text(), QStringLiteral("<b>Plain &amp;")) << "names are shown as typed";
    EXPECT_EQ(table->locationLabel(0)->text(), QStringLiteral("~/Movies"));
    EXPECT_TRUE(table->offlineLabel(0)->isVisible());
    EXPECT_EQ(table->offlineLabel(0)->text(), L("· 원본 없는 이벤트 %1$@개 건너뜀", QStringLiteral("2")));
    EXPECT_FALSE(table->offlineLabel(1)->isVisible());
    // With room to spare the place and the note are shown whole, one right after the other.
    for (ElidedLabel* label : {table->locationLabel(0), table->offlineLabel(0)})
        EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->text());
    // QRect::right() is x + width - 1, so two labels that touch give 1 here, and 8 allows a gap of
    // 7 pixels.
    EXPECT_LE(table->offlineLabel(0)->x() - table->locationLabel(0)->geometry().right(), 8);

    EXPECT_EQ(table->sizeCell(0, FCPKind::render)->shownText(), Fmt::size(40 * MB));
    EXPECT_FALSE(table->sizeCell(0, FCPKind::render)->isStruck());
    EXPECT_TRUE(table->sizeCell(0, FCPKind::proxy)->isStruck());
    EXPECT_EQ(table->sizeCell(0, FCPKind::analysis)->shownText(), QStringLiteral("—"));
    EXPECT_FALSE(table->sizeCell(0, FCPKind::optimized)->isStruck()) << "no media: a dash, never struck";
    // The cell keeps a double; whole byte counts of this size are exact in it, so they can be
    // compared for equality.
    EXPECT_EQ(table->totalCell(0)->value(), double(40 * MB));
    // The bar names the enabled kinds, whether or not each library holds any of them.
    EXPECT_EQ(barText(*view), L("라이브러리 %1$@개 · %2$@ 정리", QStringLiteral("2"),
                                L("렌더 파일") + QStringLiteral(", ") + L("분석 파일")));
    // 40 MB of render files and 2 MB of analysis files; the 10 MB of proxies stay out because
    // their kind is off.
    EXPECT_EQ(view->cleanButton()->title(), L("선택한 캐시 정리 · %1$@", Fmt::size(42 * MB)));
    EXPECT_TRUE(view->cleanButton()->isEnabled());

    // Every kind off.
    view->kindCard(FCPKind::render)->click();
    view->kindCard(FCPKind::analysis)->click();
    // Switching a kind off asks nothing, so both clicks have already reached the store.
    EXPECT_TRUE(model.fcp().enabled().isEmpty());
    EXPECT_EQ(barText(*view), L("정리할 항목을 하나 이상 골라 주세요"));
    EXPECT_FALSE(view->cleanButton()->isEnabled());
    EXPECT_TRUE(table->sizeCell(0, FCPKind::render)->isStruck());
    EXPECT_TRUE(table->sizeCell(1, FCPKind::analysis)->isStruck());
    // The second library has no render files, so its cell keeps the plain dash even with the kind
    // off, unlike the struck analysis cell beside it.
    EXPECT_EQ(table->sizeCell(1, FCPKind::render)->shownText(), QStringLiteral("—"));
    EXPECT_FALSE(table->sizeCell(1, FCPKind::render)->isStruck());
    // Compared as shown text, through the formatter of the counting label, so the check covers
    // what a reader would see for nothing to clean.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(CountingSize::text(table->totalCell(row)->value()), Fmt::size(0));
    for (FCPKindCard* card : view->kindCards())
        EXPECT_FALSE(card->isOn());
}

// The header box has three states: on when every library is chosen, off when none is, and partial
// in between, where isOn() is false as well.
TEST_F(FinalCutViewTest, HeaderBoxChoosesAllOrNone)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::render, MB}}),
             viewLibrary("/m/B.fcpbundle", {{FCPKind::render, MB}})});
    auto view = makeView();
    show(*view);
    SelectBox* header = view->table()->headerBox();
    EXPECT_TRUE(header->isOn()) << "newly found libraries start chosen";
    EXPECT_EQ(barText(*view), L("라이브러리 %1$@개 · %2$@ 정리", QStringLiteral("2"),
                                L("렌더 파일") + QStringLiteral(", ") + L("분석 파일")));
    // From on, a click clears every library, and the bar then asks for a library instead of
    // listing kinds.
    header->click();
    EXPECT_FALSE(header->isOn());
    EXPECT_FALSE(header->isPartial());
    EXPECT_EQ(barText(*view), L("정리할 라이브러리를 체크해 주세요"));
    EXPECT_FALSE(view->cleanButton()->isEnabled());
    header->click();
    EXPECT_TRUE(header->isOn());
    view->table()->selectBox(1)->click();
    // The choice is kept in the store; the row and the header box have to follow it.
    EXPECT_FALSE(model.fcp().libraries()[1].selected);
    EXPECT_FALSE(view->table()->row(1)->isSelected());
    EXPECT_FALSE(header->isOn());
    EXPECT_TRUE(header->isPartial());
    // From partial, a click completes the choice instead of clearing it.
    header->click();
    EXPECT_TRUE(model.fcp().libraries()[1].selected);
    EXPECT_TRUE(header->isOn());
}

// Switching these two kinds on goes through an alert, and the store changes only when the answer
// is to include them. The test covers refusal by Return and by Escape, then acceptance.
TEST_F(FinalCutViewTest, ProxiesAndOptimisedMediaAskFirst)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::proxy, MB}})});
    auto view = makeView();
    show(*view);
    EXPECT_FALSE(view->cleanButton()->isEnabled()) << "chosen, but no media of the enabled kinds";
    EXPECT_EQ(barText(*view), L("라이브러리 %1$@개 · %2$@ 정리", QStringLiteral("1"),
                                L("렌더 파일") + QStringLiteral(", ") + L("분석 파일")));

    // The two rounds differ in who receives Return: for proxies the alert itself, for optimised
    // media the focused button. Both have to end with the kind left out.
    for (const FCPKind kind : {FCPKind::proxy, FCPKind::optimized}) {
        view->kindCard(kind)->click();
        FCPIncludeAlert* alert = view->includeAlert();
        ASSERT_TRUE(alert);
        // The kind being asked about is held in pending() until the answer, and cleared again
        // whichever way the alert closes.
        EXPECT_EQ(view->pending(), kind);
        EXPECT_EQ(alert->title(), L("%1$@도 정리할까요?", FCPKinds::label(kind)));
        // Filling the placeholder with an empty text leaves the fixed opening of the message, so
        // the check does not depend on the explanation that follows.
        EXPECT_TRUE(alert->message().startsWith(L("확인 필요 — %1$@", QString())));
        EXPECT_EQ(alert->keepOutButton()->text(), L("빼 둘게요"));
        EXPECT_EQ(alert->includeButton()->text(), L("포함하기"));
        // Return answers with the default, leave it out, unless a button has the focus: then it
        // presses that one.
        alert->keepOutButton()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers straight to the given widget, so the outcome does not depend on which
        // window the desktop has made active. It takes no ownership, which is why the event can
        // live on the stack.
        QApplication::sendEvent(kind == FCPKind::proxy ? static_cast<QWidget*>(alert) : alert->keepOutButton(), &enter);
        // The alert does not have to be gone when the key returns, so its removal is awaited
        // before the answer is judged.
        ASSERT_TRUE(test::spinUntil([&] { return !view->includeAlert(); }));
        EXPECT_FALSE(model.fcp().enabled().contains(kind));
        EXPECT_FALSE(view->pending());
    }

    // Escape closes it the same way.
    view->kindCard(FCPKind::optimized)->click();
    ASSERT_TRUE(view->includeAlert());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The sheet around the alert takes the key (it lies inside the window, not a window itself).
    QWidget* sheet = view->includeAlert();
    // Climbs from the alert to the dialog that holds it; the assertion after the loop catches an
    // alert without one.
    while (sheet && !qobject_cast<QDialog*>(sheet))
        sheet = sheet->parentWidget();
    ASSERT_TRUE(sheet);
    QApplication::sendEvent(sheet, &escape);
    ASSERT_TRUE(test::spinUntil([&] { return !view->includeAlert(); }));
    EXPECT_FALSE(model.fcp().enabled().contains(FCPKind::optimized));
    EXPECT_FALSE(view->pending());

    // Return on the focused "포함하기" includes them.
    view->kindCard(FCPKind::proxy)->click();
    ASSERT_TRUE(view->includeAlert());
    // The focus has to be on this button first, since Return otherwise answers with the default
    // and leaves the kind out.
    view->includeAlert()->includeButton()->setFocus();
    QKeyEvent include(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view->includeAlert()->includeButton(), &include);
    ASSERT_TRUE(test::spinUntil([&] { return !view->includeAlert(); }));
    EXPECT_TRUE(model.fcp().enabled().contains(FCPKind::proxy));
    EXPECT_TRUE(view->kindCard(FCPKind::proxy)->isOn());
    // The library's only media are proxies, so including them is what gives the button something
    // to clean.
    EXPECT_TRUE(view->cleanButton()->isEnabled());
    // Turning a kind off, or render on, needs no question.
    view->kindCard(FCPKind::proxy)->click();
    view->kindCard(FCPKind::render)->click();
    EXPECT_FALSE(view->includeAlert());
    // Render and analysis were on at the start, proxies came and went, and render was just
    // switched off, which leaves analysis alone.
    EXPECT_EQ(model.fcp().enabled(), QSet<FCPKind>{FCPKind::analysis});
}

// Two chosen libraries of which one holds media of the enabled kinds: both are counted, one gives
// targets, in library order and kind order within it.
TEST_F(FinalCutViewTest, TheRequestCountsTheChosenLibrariesAndTakesTheirTargets)
{
    // A's kinds are given with analysis first although its targets must come out with render
    // first, so the order of the request cannot come from the input.
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::analysis, 3 * MB}, {FCPKind::render, 5 * MB}}),
             viewLibrary("/m/B.fcpbundle", {{FCPKind::optimized, 9 * MB}}),
             viewLibrary("/m/C.fcpbundle", {{FCPKind::render, 7 * MB}})});
    // Libraries start chosen, so one toggle takes C out, and its 7 MB must not appear in the
    // request.
    model.fcp().toggle(QStringLiteral("/m/C.fcpbundle"));
    auto view = makeView();
    show(*view);
    view->cleanButton()->click();
    ASSERT_TRUE(model.request());
    // A copy, so the later calls of its functions do not depend on how long the model keeps the
    // request.
    const CleanRequest r = *model.request();
    const QString names = L("렌더 파일") + QStringLiteral(", ") + L("분석 파일");
    // 5 MB and 3 MB from A. B adds nothing because optimised media are off, yet it is one of the
    // two libraries named in the message.
    EXPECT_EQ(r.title, L("Final Cut 캐시 %1$@를 정리할까요?", Fmt::size(8 * MB)));
    EXPECT_EQ(r.message, L("라이브러리 %1$@개에서 %2$@만 휴지통으로 옮겨요.", QStringLiteral("2"), names));
    EXPECT_EQ(r.historyDetail, L("라이브러리 %1$@개 · %2$@", QStringLiteral("2"), names));
    EXPECT_EQ(r.historyTitle, L("Final Cut Pro 캐시 정리"));
    EXPECT_EQ(r.symbol, QStringLiteral("film.stack"));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    ASSERT_EQ(r.targets.size(), 2);
    EXPECT_EQ(r.targets[0].url, QStringLiteral("/m/A.fcpbundle/Render Files/x"));
    EXPECT_EQ(r.targets[1].url, QStringLiteral("/m/A.fcpbundle/Analysis Files/x"));
    // One line on what stays untouched, then one for each enabled kind in kind order: 1 + 2.
    ASSERT_EQ(r.consequences.size(), 3);
    EXPECT_EQ(r.consequences[0].text, L("프로젝트, 이벤트, 원본 미디어는 그대로 남아요."));
    EXPECT_EQ(r.consequences[1].text, FCPKinds::consequence(FCPKind::render));
    EXPECT_EQ(r.consequences[2].text, FCPKinds::consequence(FCPKind::analysis));
    for (const Consequence& c : r.consequences)
        EXPECT_EQ(c.risk, Risk::safe);

    // The pre-flight looks again: Final Cut Pro may have opened since.
    EXPECT_EQ(QCoro::waitFor(r.preflight()), std::nullopt);
    // Changed between two calls on the same request, so the second answer shows that the
    // pre-flight reads the applications when it is called. No value means nothing stands in the
    // way; a text is the reason to stop.
    running->set({QStringLiteral("com.apple.FinalCut")});
    EXPECT_EQ(QCoro::waitFor(r.preflight()), L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요."));

    // Its completion rescans, whatever moved.
    const int before = scans;
    r.onComplete({});
    // Even the empty result passed to onComplete leads to one more scan.
    ASSERT_TRUE(test::spinUntil([&] { return scans == before + 1 && !model.fcp().isScanning(); }));
}

TEST_F(FinalCutViewTest, WhileFinalCutRunsTheBannerOffersToQuitAndCleaningWaits)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 5 * MB}})});
    // These become processes 100, 101 and 102. The third belongs to another application and must
    // not be asked to quit.
    running->set({QStringLiteral("com.apple.FinalCut"), QStringLiteral("com.apple.FinalCutTrial"),
                  QStringLiteral("com.example.other")});
    auto view = makeView();
    QList<pid_t> asked;
    // Records the process ids instead of ending anything. It is set before the pane is shown, and
    // returning true reports that the request was delivered.
    view->setTerminator([&asked](const RunningApps::App& app) {
        asked << app.pid;
        return true;
    });
    show(*view);
    // The first check finishes some time after the pane is shown, so its result has to be awaited.
    ASSERT_TRUE(test::spinUntil([&] { return view->running(); }));
    EXPECT_TRUE(view->banner()->isVisible());
    EXPECT_EQ(view->bannerCallout()->textLabel()->textFormat(), Qt::RichText);
    EXPECT_TRUE(view->bannerCallout()->textLabel()->text().contains(QStringLiteral("<b>")));
    EXPECT_EQ(view->quitButton()->text(), L("Final Cut Pro 종료"));
    EXPECT_FALSE(view->cleanButton()->isEnabled()) << "a valid choice, but Final Cut Pro is open";

    QCoro::waitFor(view->quitFinalCut());
    EXPECT_EQ(asked, (QList<pid_t>{100, 101})) << "both editions, the full one first";
    // The list of running applications has not changed yet, so the banner has to stay until a
    // later check finds it empty.
    EXPECT_TRUE(view->running()) << "quitting is asked, not waited for";

    running->set({});
    // Awaiting the check runs an event loop until it is done, so the pane has taken in the result
    // on the next line.
    QCoro::waitFor(view->check());
    EXPECT_FALSE(view->running());
    EXPECT_FALSE(view->banner()->isVisible());
    EXPECT_TRUE(view->cleanButton()->isEnabled());

    // Hidden, the pane no longer looks; shown again it starts without the banner.
    running->set({QStringLiteral("com.apple.FinalCutTrial")});
    view->hide();
    // The trial edition is in the list now, so a check that still looked while hidden would turn
    // running() true.
    QCoro::waitFor(view->check());
    EXPECT_FALSE(view->running());
}

// Two things start a scan without a click: a new restore version while the pane is shown, and
// showing the pane over a store marked unscanned.
TEST_F(FinalCutViewTest, RescansAfterARestoreWhileShownAndWhenShownUnscanned)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 5 * MB}})}, 4);
    scanned = {viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 6 * MB}})};
    auto view = makeView();
    show(*view);
    // The published store counts as scanned, so showing the pane starts nothing.
    EXPECT_EQ(scans, 0);
    model.setRestoreVersion(model.restoreVersion() + 1);
    ASSERT_TRUE(test::spinUntil([&] { return scans == 1 && !model.fcp().isScanning(); }));

    // A clean-up elsewhere marks the store unscanned but keeps its libraries: listed at once,
    // the subtitle waits for the counts, and the pane scans.
    view->hide();
    auto gate = std::make_shared<Gate>();
    // Here the counter goes up after the gate, so it stays at 1 until the gate opens.
    model.fcp().setScanner([gate, this](const QStringList&) {
        gate->wait();
        ++scans;
        return scanned;
    });
    // The cleaned path lies in none of the libraries; any clean-up makes the store scan again.
    model.didClean({QStringLiteral("/elsewhere/cleaned")});
    EXPECT_FALSE(model.fcp().scanned());
    // Calls the widget's own show(), because the fixture's show() would wait for a scan that is
    // still held at the gate.
    view->show();
    EXPECT_TRUE(view->tableCard()->isVisible());
    EXPECT_EQ(subtitle(*view), L("라이브러리를 찾는 중…"));
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return scans == 2 && !model.fcp().isScanning(); }));
    EXPECT_EQ(subtitle(*view), L("디스크 전체에서 라이브러리 %1$@개를 찾았어요 · 캐시가 쌓인 라이브러리 %2$@개",
                                 QStringLiteral("1"), QStringLiteral("1")));
}

TEST_F(FinalCutViewTest, RowMenuShowsTheLibraryInTheFileManager)
{
    publish({viewLibrary("/m/A.fcpbundle", {{FCPKind::render, 5 * MB}})});
    auto view = makeView();
    QStringList shown;
    // Records the path, so the test opens no file manager.
    view->setRevealer([&shown](const QString& path) { shown << path; });
    show(*view);
    // The menu is built from the row's own actions, so the entry can be triggered without opening
    // a menu.
    const QList<QAction*> actions = view->table()->row(0)->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), L("Finder에서 보기"));
    actions[0]->trigger();
    EXPECT_EQ(shown, QStringList{"/m/A.fcpbundle"});
}

// With room the library column keeps its name, place and note whole; in a narrow window it gives
// way with the size columns (shortened, whole in the tooltip), so every column down to the cleanable
// one stays in sight without scrolling sideways, every figure whole and every heading over its
// figures. The page itself keeps to the window, so the header's button and the last kind card stay
// in sight. 832 is the pane at the window's smallest.
TEST_F(FinalCutViewTest, EveryColumnStaysInSightWithItsHeadingOverItsFigures)
{
    publish({viewLibrary("/m/Wedding 2025 - Director's Cut.fcpbundle",
                         {{FCPKind::render, 40 * MB}, {FCPKind::proxy, 10 * MB}}, 2),
             viewLibrary("/m/Trip.fcpbundle", {{FCPKind::analysis, 900 * MB}})});
    auto view = makeView();
    show(*view);
    FCPTable* table = view->table();
    const QList<QLabel*> headings = table->headerCells();
    // One heading for each kind and a last one for the cleanable total.
    ASSERT_EQ(headings.size(), qsizetype(FCPKinds::allCases.size()) + 1);
    // Headings and cells have different parents, so their right edges are mapped into the table
    // before they are compared.
    const auto rightEdge = [table](const QWidget* w) { return w->mapTo(table, QPoint(w->width(), 0)).x(); };
    // A scroll area places its content in a viewport, so the area itself is two parents above the
    // table.
    auto* strip = qobject_cast<QAbstractScrollArea*>(table->parentWidget()->parentWidget());
    ASSERT_TRUE(strip);
    for (const int width : {1400, 1100, 832}) {
        SCOPED_TRACE(width);
        view->resize(width, 800);
        // Resizing only posts layout work for nested widgets; running the loop once lets the new
        // geometry settle before it is measured.
        QCoreApplication::processEvents();
        for (QLabel* heading : headings) {
            EXPECT_FALSE(heading->text().isEmpty());
            EXPECT_GE(heading->width(), table->leastColumnWidth()) << "a heading shows its text";
        }
        for (int row = 0; row < 2; ++row) {
            for (size_t i = 0; i < FCPKinds::allCases.size(); ++i) {
                const FCPSizeCell* cell = table->sizeCell(row, FCPKinds::allCases[i]);
                // The cell's parent is measured and not the cell, since the parent spans the
                // column and the cell may be narrower.
                EXPECT_EQ(rightEdge(headings[qsizetype(i)]), rightEdge(cell->parentWidget()))
                    << FCPKinds::label(FCPKinds::allCases[i]).toStdString();
                EXPECT_GE(cell->width(), cell->sizeHint().width()) << "a figure is whole";
            }
            EXPECT_EQ(rightEdge(headings.last()), rightEdge(table->totalCell(row)->parentWidget()));
            EXPECT_GE(table->totalCell(row)->width(), table->totalCell(row)->sizeHint().width());
            for (ElidedLabel* label : {table->nameLabel(row), table->locationLabel(row)}) {
                // At 1400 and 1100 the names must be whole. At 832 they may be shortened, and then
                // the tooltip has to carry the full text.
                if (width >= 1100) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->text());
                } else if (label->width() < label->sizeHint().width()) {
                    EXPECT_EQ(label->toolTip(), label->text()) << "shortened, whole in its tooltip";
                }
            }
        }
        if (width >= 1100) {
            EXPECT_GE(table->offlineLabel(0)->width(), table->offlineLabel(0)->sizeHint().width());
        }
        // A maximum of 0 means that the content fits and there is nothing to scroll to.
        EXPECT_EQ(strip->horizontalScrollBar()->maximum(), 0) << "the cleanable column is in sight";
        EXPECT_LE(rightEdge(headings.last()), strip->viewport()->width());
        // The page is checked apart from the table's strip: a strip that fits could still sit in a
        // page wider than the window.
        QWidget* page = view->scrollArea()->widget();
        EXPECT_LE(page->width(), view->scrollArea()->viewport()->width()) << "the page never scrolls sideways";
        const QWidget* lastCard = view->kindCard(FCPKinds::allCases.back());
        EXPECT_LE(lastCard->mapTo(page, QPoint(lastCard->width(), 0)).x(), page->width());
        EXPECT_LE(strip->mapTo(page, QPoint(strip->width(), 0)).x(), page->width());
    }
}
