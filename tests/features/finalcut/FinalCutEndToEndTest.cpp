// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/finalcut/FCPIncludeAlert.h"
#include "features/finalcut/FCPKindCard.h"
#include "features/finalcut/FCPStore.h"
#include "features/finalcut/FCPTable.h"
#include "features/finalcut/FinalCutView.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/FCPFixtures.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

QStringList foundLibraries(const QList<FCPLibrary>& libraries)
{
    QStringList p;
    for (const FCPLibrary& l : libraries)
        p << l.url;
    return p;
}

RunningApps finalCutOpen()
{
    return RunningApps::fromList(
        {{4242, QStringLiteral("/Applications/Final Cut Pro.app"), QStringLiteral("com.apple.FinalCut")}});
}

void includeProxies(FinalCutView& view)
{
    view.kindCard(FCPKind::proxy)->click();
    ASSERT_TRUE(view.includeAlert());
    view.includeAlert()->includeButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !view.includeAlert(); }));
}

CleanRun::Phase runRequest(AppModel& model)
{
    auto run = test::runPendingRequest(model);
    EXPECT_TRUE(run->failures().isEmpty());
    return run->phase();
}

} // namespace

// The road of one request: the pane finds two libraries, the user lets proxies in through the
// alert, leaves one library out and cleans; the cache media goes to the Trash with its history,
// the originals and events stay, and undo brings it all back for the shown pane to find again.
TEST(FinalCutEndToEnd, ScanIncludeProxiesCleanUndoAndRescan)
{
    test::EndToEndModel f;
    test::TestHome& home = f.home;
    AppModel& model = f.model;
    const QString film = QStringLiteral("Movies/Film.fcpbundle");
    const QString day = film + QStringLiteral("/Day 1");
    home.file(film + QStringLiteral("/Render Files/High Quality Media/RF-1/frame.mov"), 300'000, 'r');
    test::fcpOriginals(home, day, {QStringLiteral("A001.mov")}, 200'000);
    test::fcpMedia(home, day, FCPKind::proxy, {QStringLiteral("a001.mov"), QStringLiteral("Lost.mov")}, 100'000);
    home.file(day + QStringLiteral("/Analysis Files/a.stab"), 50'000, 'a');
    const QString other = QStringLiteral("Movies/Projects/Other.fcpbundle");
    test::fcpMedia(home, other, FCPKind::render, {QStringLiteral("r.mov")}, 80'000);
    const QString renders = home.path(film + QStringLiteral("/Render Files/High Quality Media"));
    const QString proxy = home.path(day + QStringLiteral("/Transcoded Media/Proxy Media/a001.mov"));
    const QString analysis = home.path(day + QStringLiteral("/Analysis Files/a.stab"));

    FinalCutView view(model);
    view.setRunningSource([] { return RunningApps(); });
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.fcp().scanned() && !model.fcp().isScanning(); }, 30000));
    ASSERT_EQ(foundLibraries(model.fcp().libraries()), (QStringList{home.path(film), home.path(other)}));
    EXPECT_EQ(model.fcp().libraries()[0].offlineEvents, 1);
    includeProxies(view);
    ASSERT_EQ(view.table()->paths().size(), 2);
    view.table()->selectBox(1)->click();
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());
    EXPECT_EQ(model.request()->consequences.size(), 4);
    EXPECT_EQ(model.request()->consequences.last().text, FCPKinds::consequence(FCPKind::proxy));

    ASSERT_EQ(runRequest(model).kind, CleanRun::Phase::Kind::done);
    const QStringList moved{renders, analysis, proxy};
    QStringList sorted = moved;
    sorted.sort();
    EXPECT_EQ(test::trashList(), sorted);
    for (const QString& p : moved)
        EXPECT_FALSE(QFile::exists(p)) << qPrintable(p);
    EXPECT_TRUE(QFile::exists(home.path(day + QStringLiteral("/Original Media/A001.mov"))));
    EXPECT_TRUE(QFile::exists(home.path(day + QStringLiteral("/Transcoded Media/Proxy Media/Lost.mov"))));
    EXPECT_TRUE(QFile::exists(home.path(other + QStringLiteral("/Render Files/r.mov"))));

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("Final Cut Pro 캐시 정리"));
    EXPECT_EQ(entry.symbol, QStringLiteral("film.stack"));
    EXPECT_EQ(entry.detail,
              L("라이브러리 %1$@개 · %2$@", QStringLiteral("1"),
                L("렌더 파일") + QStringLiteral(", ") + L("분석 파일") + QStringLiteral(", ") + L("프록시")));
    QStringList originals;
    for (const TrashedFile& file : entry.files) {
        originals << file.original;
        EXPECT_EQ(LinuxTrash::originalPath(file.trashed), file.original);
    }
    EXPECT_EQ(originals, moved);

    // The completion rescans: the film keeps only the proxy without its original, which is no
    // cache media to clean, so only the other library is listed; both are still counted.
    // The rescan starts after the run's completion, so wait for its result, not only for a scanned store.
    test::spinUntil([&] { return !model.fcp().isScanning() && foundLibraries(model.fcp().libraries()).size() == 1; },
                    30000);
    EXPECT_EQ(foundLibraries(model.fcp().libraries()), QStringList{home.path(other)});
    EXPECT_EQ(model.fcp().foundCount(), 2);

    // Undo while the pane is shown: everything is back, and the pane finds it again.
    QCoro::waitFor(model.undo(entry.id));
    EXPECT_EQ(readAll(renders + QStringLiteral("/RF-1/frame.mov")), QByteArray(300'000, 'r'));
    EXPECT_EQ(readAll(analysis), QByteArray(50'000, 'a'));
    EXPECT_TRUE(QFile::exists(proxy));
    EXPECT_TRUE(test::trashList().isEmpty());
    test::spinUntil([&] { return !model.fcp().isScanning() && foundLibraries(model.fcp().libraries()).size() == 2; },
                    30000);
    ASSERT_EQ(foundLibraries(model.fcp().libraries()), (QStringList{home.path(film), home.path(other)}));
    EXPECT_EQ(model.fcp().libraries()[0].targets.value(FCPKind::proxy).size(), 1);
    EXPECT_FALSE(model.fcp().libraries()[1].selected) << "the choice outlives the rescans";
}

// Final Cut Pro opened after the pane last looked: the button was still on, but the pre-flight
// looks again, the run fails with its message and nothing moves.
TEST(FinalCutEndToEnd, PreflightRefusesWhileFinalCutRuns)
{
    test::EndToEndModel f;
    test::TestHome& home = f.home;
    AppModel& model = f.model;
    const QString frame = home.file(QStringLiteral("Movies/Film.fcpbundle/Render Files/frame.mov"), 100'000);

    FinalCutView view(model);
    view.setRunningSource([] { return RunningApps(); });
    view.resize(1100, 800);
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.fcp().scanned() && !model.fcp().isScanning(); }, 30000));
    ASSERT_TRUE(view.cleanButton()->isEnabled());
    view.setRunningSource(&finalCutOpen);
    view.cleanButton()->click();
    ASSERT_TRUE(model.request());

    const CleanRun::Phase phase = runRequest(model);
    EXPECT_EQ(phase.kind, CleanRun::Phase::Kind::failed);
    EXPECT_EQ(phase.message, L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요."));
    EXPECT_TRUE(QFile::exists(frame));
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_TRUE(model.history().entries().isEmpty());
}
