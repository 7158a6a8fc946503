// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewFixture.h"

#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/downloads/DownloadsFixture.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/overview/SafeCleanCard.h"
#include "features/overview/TrashCard.h"
#include "features/trash/EmptyTrashFlow.h"
#include "features/trash/EmptyTrashSheet.h"
#include "features/trash/TrashFixture.h"
#include "ui/GradientButton.h"
#include "ui/RollingLabel.h"

#include "support/FCPFixtures.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tidora;
using test::spinUntil;

namespace {

using tidora::test::MiB;

// The overview's part of the sample home: an installed application with a safe cache, its
// installer and an extracted archive in Downloads (classified by the Downloads store itself), a Final Cut library with
// render files, and a Trash that already holds something. The Trash is measured for real, on the home's Trash only.
struct Home : test::OverviewFixture {
    test::FixtureTrash fixtureTrash;
    QString cache, installer, archive, extracted, trashed;
    std::atomic<qint64> gained{0};

    Home()
    {
        home.app(QStringLiteral("Applications/Slack.app"), QStringLiteral("com.tinyspeck.slackmacgap"),
                 QStringLiteral("Slack"), QStringLiteral("4.41"));
        cache = home.path(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap"));
        home.file(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap/Cache.db"), 3 * MiB, 'c');
        // Downloaded (it says where from) and installed: safe. A ZIP whose every file lies in its
        // folder beside it: safe while that folder stays.
        installer = home.file(QStringLiteral("Downloads/Slack-4.41.dmg"), 4 * MiB, 'i');
        const QByteArray from = "https://example.com/Slack-4.41.dmg";
        ::setxattr(QFile::encodeName(installer).constData(), "user.xdg.origin.url", from.constData(),
                   size_t(from.size()), 0);
        test::extracted(home, QStringLiteral("Downloads/Kit.zip"), QStringLiteral("Downloads/Kit"),
                        {test::ZipEntry::file(QStringLiteral("readme.txt"), QByteArray(2 * MiB, 'r'))});
        archive = home.path(QStringLiteral("Downloads/Kit.zip"));
        extracted = home.path(QStringLiteral("Downloads/Kit/readme.txt"));
        test::fcpRenderFolders(home, QStringLiteral("Movies/Film.fcpbundle"), 2, 2 * MiB);
        trashed = test::trashFile(home, test::homeTrashRel(), QStringLiteral("old-draft.pages"), 25 * MiB);

        model.trash().setTrash(&fixtureTrash);
        model.trash().setMeasure([this](TrashSizeCache& cache) {
            TrashStore::Measurement m;
            m.info = TrashStore::scan(cache, fixtureTrash);
            m.available = disk.available + gained.load();
            return m;
        });
    }
};

using tidora::test::readAll;

} // namespace

TEST(OverviewEndToEnd, QuickScanSafeCleanUndoThenEmptyTheTrash)
{
    Home f;
    AppModel& model = f.model;
    auto view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 30000));
    ASSERT_TRUE(spinUntil([&] { return model.trash().loaded(); }));

    const SafeClean::Choice choice = view->safeCaches();
    ASSERT_EQ(choice.caches.size(), 1);
    EXPECT_EQ(choice.caches[0].url, f.cache);
    ASSERT_EQ(choice.downloads.size(), 2);
    EXPECT_EQ(choice.downloads[1].requiresPath, f.home.path(QStringLiteral("Downloads/Kit")));
    const qint64 safe = view->safeTotal();
    const qint64 finalCut = model.fcp().cleanableTotal();
    EXPECT_GT(finalCut, 0);
    EXPECT_EQ(view->cleanCard()->valueView()->text(), Fmt::size(safe + finalCut));
    EXPECT_TRUE(view->cleanCard()->takesClicks());
    EXPECT_EQ(view->trashCard()->valueView()->text(), Fmt::size(model.trash().info().total));
    const int readsBefore = f.reads;

    // "안전하게 정리하기" → the window's confirmation sheet → confirm.
    ConfirmPresenter presenter(model, &f.window);
    view->cleanCard()->button()->click();
    ASSERT_TRUE(model.request());
    ASSERT_TRUE(presenter.sheet());
    EXPECT_EQ(presenter.sheet()->requestId(), model.request()->id);
    const QString title = model.request()->title;
    const test::SheetOutcome confirmed = test::confirmInSheet(presenter);
    EXPECT_EQ(confirmed.title, title);
    ASSERT_TRUE(confirmed.end);
    ASSERT_EQ(confirmed.end->kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(confirmed.failures.isEmpty());
    for (const QString& path : {f.cache, f.installer, f.archive})
        EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
    EXPECT_TRUE(QFile::exists(f.extracted)) << "the archive's folder stays";
    QStringList inTrash{f.installer, f.archive, f.cache, QStringLiteral("/somewhere/old-draft.pages")};
    inTrash.sort();
    EXPECT_EQ(test::trashList(), inTrash);
    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("안전한 항목 정리"));
    EXPECT_EQ(entry.detail, L("앱 임시 파일 %1$@개 · 다운로드 %2$@개", QStringLiteral("1"), QStringLiteral("2")));

    // The figures drop with the stores, and the disk is read again.
    EXPECT_EQ(view->safeTotal(), 0);
    EXPECT_EQ(view->cleanCard()->valueView()->text(), Fmt::size(finalCut));
    EXPECT_FALSE(view->cleanCard()->takesClicks());
    EXPECT_TRUE(spinUntil([&] { return f.reads > readsBefore; }));

    QCoro::waitFor(model.undo(entry.id));
    EXPECT_EQ(readAll(f.cache + QStringLiteral("/Cache.db")), QByteArray(3 * MiB, 'c'));
    EXPECT_EQ(readAll(f.installer), QByteArray(4 * MiB, 'i'));
    EXPECT_TRUE(QFile::exists(f.archive));

    // "비우기": the sheet sits on the window; leaving the pane while it empties stops nothing.
    ASSERT_TRUE(spinUntil([&] { return view->trashCard()->emptyButton()->isEnabled(); }));
    view->trashCard()->emptyButton()->click();
    ASSERT_TRUE(view->showEmptyTrash());
    QPointer<EmptyTrashSheet> sheet = view->emptyTrashSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->window(), &f.window);
    ASSERT_TRUE(spinUntil([&] { return sheet->isVisible(); }));
    sheet->emptyButton()->click();
    view.reset();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->flow().phase() == EmptyTrashFlow::Phase::done; }, 20000));
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_EQ(model.trash().info().total, 0);
    sheet->accept();

    // Back on the overview the card reads 0 and cannot empty; an emptying elsewhere shows the gain.
    view = f.open();
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 30000));
    EXPECT_EQ(view->trashCard()->valueView()->text(), Fmt::size(0));
    EXPECT_FALSE(view->trashCard()->emptyButton()->isEnabled());
    const QString more = test::trashFile(f.home, test::homeTrashRel(), QStringLiteral("big.mov"), 30 * MiB);
    QCoro::waitFor(model.trash().measureNow());
    const qint64 held = model.trash().info().total;
    QFile::remove(more);
    QFile::remove(f.home.path(test::homeTrashRel() + QStringLiteral("/info/big.mov.trashinfo")));
    f.gained = held;
    // Past the moment after the undo when a shrinking Trash is taken for files going home.
    model.trash().setClock([] { return QDateTime::currentDateTime().addSecs(60); });
    QCoro::waitFor(model.trash().measureNow());
    ASSERT_TRUE(model.trash().freed());
    EXPECT_EQ(view->trashCard()->labelView()->text(), L("휴지통을 비워서 늘어났어요"));
    EXPECT_EQ(view->trashCard()->valueView()->text(), QStringLiteral("+") + Fmt::size(held));
}
