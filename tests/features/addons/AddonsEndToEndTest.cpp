// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/addons/VideoAddonsView.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/RollingLabel.h"
#include "ui/SelectBox.h"
#include "ui/TintedButton.h"

#include "AddonFixture.h"
#include "support/EndToEnd.h"
#include "support/ScriptedTrash.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QLabel>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;
using Tab = VideoAddonsView::Tab;

namespace {

// Takes the add-ons pane through whole user actions on real files in a test home: scan, choose,
// confirm, move to the Trash, record in the history and undo. The home structs lay out the files
// before the view is shown, since showing it leads to the scan. A click on the view puts a request
// into the model, runPendingRequest carries it out, and the tests compare the disk, the Trash, the
// store, the view and the history. The source of running applications is replaced in each test, so
// programs open on the machine do not matter; this one reports none.
RunningApps noAppsRunning()
{
    return RunningApps();
}

/// Motion and Final Cut Pro installed in the home, and a look at the running applications that finds
/// both open.
AddonRequests::RunningSource finalCutAndMotionOpen(test::TestHome& h)
{
    // Both applications are created on disk, so the entries returned below point to real bundles.
    const QString motion = h.app(QStringLiteral("Applications/Motion.app"), QStringLiteral("com.apple.motionapp"),
                                 QStringLiteral("Motion"));
    const QString fcp = h.app(QStringLiteral("Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut"),
                              QStringLiteral("Final Cut Pro"));
    // The paths are captured by value because the view keeps this function and calls it later.
    // Motion is listed first, while the refusal expected in the test names Final Cut Pro first.
    return [motion, fcp] {
        return RunningApps::fromList(
            {{4242, motion, QStringLiteral("com.apple.motionapp")}, {4243, fcp, QStringLiteral("com.apple.FinalCut")}});
    };
}

// Both halves are needed: a store that has not begun to scan is not scanning either, and a scan
// under way may still replace what is listed.
bool settled(const AppModel& m)
{
    return m.addons().scanned() && !m.addons().isScanning();
}

/// "maker: add-on (targets)" per add-on, in store order.
QStringList addonNames(const AddonStore& store)
{
    // The number of targets is part of the text, so a product that lost one of its files in the
    // store would show up as a difference.
    QStringList out;
    for (const AddonVendor& v : store.vendors())
        for (const MediaAddon& a : v.items)
            out << QStringLiteral("%1: %2 (%3)").arg(v.name, a.name).arg(a.targets.size());
    return out;
}

/// "maker: path below Library [ticked]" per leftover file, in store order.
QStringList leftovers(const AddonStore& store, const QString& library)
{
    // The path is copied before the library part is cut out, because QString::remove changes the
    // string it is called on.
    QStringList out;
    for (const ManagerLeftovers& g : store.leftovers())
        for (const AddonLeftover& f : g.files)
            out << g.manager + QStringLiteral(": ") + QString(f.url).remove(library + QLatin1Char('/')) +
                       (f.selected ? QStringLiteral(" ticked") : QString());
    return out;
}

/// An FxFactory product of three files and a template category of the same maker; the manager's
/// application is installed, so its support folder is no leftover.
struct FxFactoryHome {
    QString plug;
    QString pack;
    QString templates;
    QString titles;

    // The files are written as soon as the struct is built, so it has to be made before the view
    // is shown.
    explicit FxFactoryHome(test::TestHome& h)
    {
        const QString fx = QStringLiteral("Library/Application Support/FxFactory/");
        // The three parts share the name Glow and one folder, and the scan joins them into one
        // add-on with three targets.
        plug = test::plugBundle(h, fx + QStringLiteral("Glow.fxplug"), QStringLiteral("com.fxfactory.glow"), 12'000);
        pack = h.file(fx + QStringLiteral("Glow.fxpack"), 9'000);
        templates = h.file(fx + QStringLiteral("Glow.fxtemplates"), 4'000);
        h.file(QStringLiteral("Movies/Motion Templates.localized/Titles.localized/FxFactory Titles/Lower/Lower.moti"),
               60'000);
        // This is the category folder, not the template file in it: the folder is the add-on's
        // target and is what moves to the Trash.
        titles = h.path(QStringLiteral("Movies/Motion Templates.localized/Titles.localized/FxFactory Titles"));
        // Without this application the FxFactory support folder would count as a leftover, and the
        // test expects none.
        h.app(QStringLiteral("Applications/FxFactory.app"), QStringLiteral("com.fxfactory.FxFactory"),
              QStringLiteral("FxFactory"));
    }
};

/// What two removed plug-in makers left: CoreMelt a cache and its settings, Boris FX a cache, a log
/// and its settings.
struct TwoMakersHome {
    // Base for the shortened paths that leftovers() prints and asFound() expects.
    QString library;
    QString coreMeltCache;
    QString coreMeltPrefs;
    QString borisCache;
    QString borisLogs;
    QString borisPrefs;

    // No application of either maker is installed here, which is what makes these files leftovers.
    explicit TwoMakersHome(test::TestHome& h) : library(h.path(QStringLiteral("Library")))
    {
        // The cache folder is the leftover, while the file written into it gives it a size. The
        // Boris FX cache and log folders work the same way; the settings are single files.
        coreMeltCache = h.path(QStringLiteral("Library/Caches/com.coremelt.SliceX"));
        h.file(QStringLiteral("Library/Caches/com.coremelt.SliceX/cache.db"), 40'000);
        coreMeltPrefs = h.file(QStringLiteral("Library/Preferences/com.coremelt.SliceX.plist"), 2'000);
        borisCache = h.path(QStringLiteral("Library/Caches/com.borisfx.Sapphire"));
        h.file(QStringLiteral("Library/Caches/com.borisfx.Sapphire/shaders.bin"), 30'000);
        borisLogs = h.path(QStringLiteral("Library/Logs/Boris FX"));
        h.file(QStringLiteral("Library/Logs/Boris FX/install.log"), 5'000);
        borisPrefs = h.file(QStringLiteral("Library/Preferences/com.borisfx.Sapphire.plist"), 1'000);
    }

    // Caches and logs come ticked, settings do not, as they may hold licences. Tests also use this
    // list to see that a rescan has returned to the first state.
    QStringList asFound() const
    {
        return {"CoreMelt: Caches/com.coremelt.SliceX ticked", "CoreMelt: Preferences/com.coremelt.SliceX.plist",
                "Boris FX: Caches/com.borisfx.Sapphire ticked", "Boris FX: Logs/Boris FX ticked",
                "Boris FX: Preferences/com.borisfx.Sapphire.plist"};
    }
};

// Showing the view leads to the scan, and the event loop then runs for up to 30 seconds until the
// store is settled. A failed ASSERT_TRUE leaves this helper but not the test that called it.
void showScanned(VideoAddonsView& view, AppModel& model)
{
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return settled(model); }, 30000));
}

// Gives null both for a card that does not exist and for one without the button. QList::value
// returns a null pointer for an index out of range, so the view may have fewer cards than asked
// for.
TintedButton* removeAllButton(const VideoAddonsView& view, int card)
{
    return view.cards().value(card) ? view.cards()[card]->findChild<TintedButton*>(QStringLiteral("removeAll"))
                                    : nullptr;
}

} // namespace

// From the makers tab: the whole maker goes to the Trash, but the move of one of the product's three
// files is refused. The template category goes; the product stays listed with all three files, and
// the sheet and the notice tell what stayed. Undo while the pane is hidden brings the rest back,
// and the pane finds it when shown again.
TEST(AddonsEndToEnd, MakerRemovalWithARefusedMoveKeepsTheProductWhole)
{
    test::EndToEndModel e;
    AppModel& model = e.model;
    // The files must be on disk before the view below is shown and scans them.
    const FxFactoryHome fx(e.home);
    const QStringList found{"FxFactory: FxFactory Titles (1)", "FxFactory: Glow (3)"};

    VideoAddonsView view(model);
    // Set before any request is made, so the preflight does not look at the machine's own
    // programs.
    view.setRunningSource(&noAppsRunning);
    showScanned(view, model);
    ASSERT_EQ(view.tab(), Tab::vendors);
    ASSERT_EQ(addonNames(model.addons()), found);
    EXPECT_TRUE(model.addons().leftovers().isEmpty()) << "the manager's application is installed";
    // A copy, because the store changes during the removal and the sizes are compared with the
    // request later. Index 1 is Glow, as the list checked above shows.
    const MediaAddon glow = model.addons().vendors()[0].items[1];
    ASSERT_EQ(glow.targets, (QStringList{fx.pack, fx.plug, fx.templates}));

    // The card is addressed by the maker's name in lower case. It has to be opened before its
    // button is looked up.
    view.toggleVendor(QStringLiteral("fxfactory"));
    TintedButton* all = removeAllButton(view, 0);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), L("%1$@ 모두 휴지통으로", QStringLiteral("FxFactory")));
    all->click();
    ASSERT_TRUE(model.request());
    // Copied, since the model's pending request is used up by the run while the title is still
    // compared with the history at the end.
    const CleanRequest request = *model.request();
    EXPECT_EQ(request.title, L("%1$@을(를) 휴지통으로 옮길까요?", QStringLiteral("FxFactory")));
    EXPECT_EQ(request.historyTitle, L("템플릿·플러그인 정리 · %1$@", QStringLiteral("FxFactory")));
    // One line for the template category and one for the plug-in. Everything lies in the user's
    // home, so there is no line about an administrator password.
    ASSERT_EQ(request.consequences.size(), 2);
    QHash<QString, qint64> measured;
    for (const CleanTarget& t : request.targets)
        measured.insert(t.url, t.size);
    // Three files of Glow and one template folder. As a hash keeps one entry per path, the count
    // also shows that no path is listed twice.
    ASSERT_EQ(measured.size(), 4);
    for (qsizetype i = 0; i < glow.targets.size(); ++i)
        EXPECT_EQ(measured.value(glow.targets[i]), glow.targetSizes[i]) << "each file as measured, not a share";

    test::ScriptedTrash trash;
    // The Trash answers this one path with EACCES and takes the others. That error number becomes
    // the text about missing access rights checked below.
    trash.refuse.insert(fx.plug, EACCES);
    const auto run = test::runPendingRequest(model, &trash);
    EXPECT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    // One refused move does not stop the run: it ends as done and counts what stayed.
    EXPECT_EQ(run->phase().notMoved, 1);
    EXPECT_EQ(run->failures(),
              (QList<CleanRun::Failure>{{QStringLiteral("Glow.fxplug"), L("접근 권한이 없어서 옮기지 못했어요")}}));
    // Closing the sheet after a failure is what leads to the notice. Its undo covers the three
    // files that did move.
    run->closeAfterFailure();
    ASSERT_TRUE(model.toast());
    EXPECT_EQ(model.toast()->style, Toast::Style::warning);
    EXPECT_TRUE(model.toast()->undoEntry);

    // Three of the four targets, sorted so that they can be compared with the Trash listing.
    QStringList moved{fx.pack, fx.templates, fx.titles};
    moved.sort();
    EXPECT_EQ(test::trashList(), moved);
    EXPECT_TRUE(QFileInfo::exists(fx.plug));
    // Two of Glow's files are already in the Trash, but one target is left, so the product stays
    // with all three. The template category had one target and is gone.
    EXPECT_EQ(addonNames(model.addons()), QStringList{"FxFactory: Glow (3)"});
    EXPECT_TRUE(model.addons().scanned()) << "pruned, not rescanned";
    ASSERT_EQ(view.cards().size(), 1);
    // The button belongs to a card with several add-ons to remove; this card has fallen from two
    // to one.
    EXPECT_FALSE(removeAllButton(view, 0)) << "one removable add-on left";

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, request.historyTitle);
    EXPECT_EQ(entry.symbol, QStringLiteral("puzzlepiece.extension"));
    QStringList originals;
    // The history holds just the files that moved, with the sizes from the request. The Trash's
    // own record must name the same original path, as a file is restored to that place.
    for (const TrashedFile& f : entry.files) {
        originals << f.original;
        EXPECT_EQ(f.size, measured.value(f.original)) << qPrintable(f.original);
        EXPECT_EQ(LinuxTrash::originalPath(f.trashed), f.original);
    }
    originals.sort();
    EXPECT_EQ(originals, moved);

    // Hidden before the undo, so the restore happens while the pane is not shown.
    view.hide();
    // Waits for the restore to finish; the files are checked straight after it.
    QCoro::waitFor(model.undo(entry.id));
    for (const QString& path : moved)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(test::trashList().isEmpty());
    // Scanned again, by the restore itself or when shown.
    showScanned(view, model);
    // The list equals the first one again, including the three targets of Glow, which are now all
    // on disk.
    EXPECT_EQ(addonNames(model.addons()), found);
}

// From the leftovers tab: the user also ticks CoreMelt's settings, so the request says what they may
// hold and names both makers in string order. CoreMelt's group goes whole, Boris FX keeps the file
// left unticked; undo while the tab is shown brings everything back as first found.
TEST(AddonsEndToEnd, LeftoversOfTwoMakersTrashHistoryUndoAndRescan)
{
    test::EndToEndModel e;
    AppModel& model = e.model;
    const TwoMakersHome left(e.home);

    VideoAddonsView view(model);
    view.setRunningSource(&noAppsRunning);
    // Chosen before the view is shown, so the leftovers tab is the one on screen when the first
    // scan ends.
    view.setTab(Tab::leftovers);
    showScanned(view, model);
    ASSERT_EQ(leftovers(model.addons(), left.library), left.asFound());
    ASSERT_EQ(view.cards().size(), 2);
    ASSERT_FALSE(view.actionBar()->isHidden());
    // The badge counts all five files found, ticked or not; three of them are ticked at this
    // point.
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기") + QStringLiteral(" 5"));

    // CoreMelt is the first card, with one box per file in the order of the store: the cache, then
    // the settings.
    const QList<SelectBox*> coreMelt = view.cards()[0]->findChildren<SelectBox*>();
    ASSERT_EQ(coreMelt.size(), 2);
    // Ticks the settings, which start unticked. This brings the selection from three files to four
    // and a risk to check into the request.
    coreMelt[1]->click();
    EXPECT_EQ(leftovers(model.addons(), left.library)[1], "CoreMelt: Preferences/com.coremelt.SliceX.plist ticked");
    // Summed from the sizes the scan recorded, so the expected text does not rest on the byte
    // counts written by TwoMakersHome.
    qint64 chosen = 0;
    for (const ManagerLeftovers& g : model.addons().leftovers())
        for (const AddonLeftover& f : g.files)
            chosen += f.selected ? f.size : 0;
    EXPECT_EQ(view.actionBar()->textLabel()->text(), L("%1$@개 선택 · %2$@", QStringLiteral("4"), Fmt::size(chosen)));
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    const CleanRequest request = *model.request();
    EXPECT_EQ(request.title, L("남은 찌꺼기 %1$@개를 정리할까요?", QStringLiteral("4")));
    EXPECT_EQ(request.historyTitle, L("플러그인 찌꺼기 정리 · %1$@", QStringLiteral("Boris FX 및 CoreMelt")));
    // Three of the files are safe and share one line; the ticked settings file adds the second.
    ASSERT_EQ(request.consequences.size(), 2);
    EXPECT_EQ(request.consequences[0].risk, Risk::safe);
    EXPECT_EQ(request.consequences[1].risk, Risk::check);
    EXPECT_EQ(request.consequences[1].text, L("설정과 라이선스 정보가 들어 있을 수 있어요."));

    // No Trash is passed here, unlike in the test with the refused move, and the run is expected
    // to move all four files.
    const auto run = test::runPendingRequest(model);
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    QStringList moved{left.coreMeltCache, left.coreMeltPrefs, left.borisCache, left.borisLogs};
    moved.sort();
    EXPECT_EQ(test::trashList(), moved);
    for (const QString& path : moved)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(QFileInfo::exists(left.borisPrefs));
    // CoreMelt had both files ticked, so its group is gone; Boris FX keeps the settings that
    // stayed unticked.
    EXPECT_EQ(leftovers(model.addons(), left.library), QStringList{"Boris FX: Preferences/com.borisfx.Sapphire.plist"});
    EXPECT_EQ(view.cards().size(), 1);
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기") + QStringLiteral(" 1"));
    // One file is still listed but it is not ticked, so there is nothing the button could clean.
    EXPECT_FALSE(view.cleanButton()->isEnabled()) << "nothing ticked is left";

    // The four files of two makers form one history entry, so a single undo brings them all back.
    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, request.historyTitle);
    EXPECT_EQ(entry.detail, L("파일 %1$@개", QStringLiteral("4")));
    EXPECT_EQ(entry.symbol, QStringLiteral("puzzlepiece.extension"));
    QStringList originals;
    for (const TrashedFile& f : entry.files)
        originals << f.original;
    originals.sort();
    EXPECT_EQ(originals, moved);

    // The view stays visible during this undo, so the pane itself must notice the restore and scan
    // again.
    QCoro::waitFor(model.undo(entry.id));
    for (const QString& path : moved)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return settled(model); }, 30000)) << "the shown pane rescans after a restore";
    // The ticks are back to their first state too: CoreMelt's settings are unticked again,
    // although the user had ticked them before the removal.
    EXPECT_EQ(leftovers(model.addons(), left.library), left.asFound());
    EXPECT_EQ(view.cards().size(), 2);
}

// Final Cut Pro and Motion opened after the pane looked: both requests stop in their pre-flight
// with the hosts named, nothing moves and nothing is recorded.
TEST(AddonsEndToEnd, ARunningHostStopsBothRequests)
{
    test::EndToEndModel e;
    AppModel& model = e.model;
    // Both layouts share one home. Their files do not overlap, so one scan gives add-ons for the
    // first tab and leftovers for the second.
    const FxFactoryHome fx(e.home);
    const TwoMakersHome left(e.home);

    VideoAddonsView view(model);
    // Reports both hosts as open, while the view can still scan and build requests; the refusal
    // comes when a request is run.
    view.setRunningSource(finalCutAndMotionOpen(e.home));
    showScanned(view, model);
    // Taken before any request, to show at the end that the refused runs left the store as it was.
    const QStringList addonsFound = addonNames(model.addons());
    const QStringList leftoversFound = leftovers(model.addons(), left.library);
    ASSERT_EQ(addonsFound.size(), 2);
    ASSERT_EQ(leftoversFound, left.asFound());
    // Both hosts are named in one message, separated by a comma.
    const QString refusal =
        L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", QStringLiteral("Final Cut Pro, Motion"));

    view.toggleVendor(QStringLiteral("fxfactory"));
    ASSERT_TRUE(removeAllButton(view, 0));
    removeAllButton(view, 0)->click();
    ASSERT_TRUE(model.request());
    // The request is created and run as usual but ends as failed, with the refusal as its message,
    // before a file is moved.
    auto run = test::runPendingRequest(model);
    EXPECT_EQ(run->phase().kind, CleanRun::Phase::Kind::failed);
    EXPECT_EQ(run->phase().message, refusal);

    view.setTab(Tab::leftovers);
    // Nothing needs to be ticked first: the caches and the log come ticked from the scan, so the
    // button already has files to clean.
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    run = test::runPendingRequest(model);
    EXPECT_EQ(run->phase().kind, CleanRun::Phase::Kind::failed);
    EXPECT_EQ(run->phase().message, refusal);

    // A refused run leaves no trace: the Trash and the history are both empty, so there is nothing
    // to undo.
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_TRUE(model.history().entries().isEmpty());
    for (const QString& path : {fx.plug, fx.pack, fx.templates, fx.titles, left.coreMeltCache, left.borisLogs})
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    // The store is pruned by paths that moved, and none did, so both lists match the ones taken at
    // the start, ticks included.
    EXPECT_EQ(addonNames(model.addons()), addonsFound);
    EXPECT_EQ(leftovers(model.addons(), left.library), leftoversFound);
}
