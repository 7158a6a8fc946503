// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/clean/CleanRun.h"
#include "features/clean/ConfirmPresenter.h"
#include "features/clean/ConfirmSheet.h"
#include "features/review/ReviewAppFiles.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewGroupTile.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewLook.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/SelectBox.h"
#include "ui/TileButton.h"

#include "ReviewHome.h"
#include "support/EndToEnd.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// The review's test home found by the real scanners (the stand-ins answer for the macOS tools),
/// the pane in a window that presents the confirmation sheet as the main window does.
struct PaneHome : test::ReviewHome {
    QWidget window;
    ConfirmPresenter* presenter;
    ReviewView* view;

    PaneHome()
    {
        forRealScanners();
        model.setPane(Pane::review);
        window.resize(1240, 800);
        presenter = new ConfirmPresenter(model, &window);
        view = new ReviewView(model, &window);
        view->resize(window.size());
        window.show();
    }

    bool reviewed()
    {
        return test::spinUntil(
            [&] { return model.review().phase() == ReviewStore::Phase::done && !view->tilesPending(); }, 60000);
    }

    QString tileTotal(const QString& group) const
    {
        ReviewGroupTile* tile = view->tile(group);
        return tile ? tile->totalLabel()->text() : QString();
    }
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Start on the hero card, follow the progress, open a group, change the choice, clean through the
// sheet, see the Trash, the history and a tile's figure drop by what moved, then undo: a new review
// finds the files back and the figure with them.
TEST(ReviewPaneEndToEnd, StartChooseCleanAndUndoThroughThePane)
{
    PaneHome h;
    ReviewView& view = *h.view;
    ASSERT_EQ(view.screen(), ReviewView::Screen::start);
    static_cast<QAbstractButton*>(view.heroCard()->button(ReviewStore::Phase::idle))->click();
    EXPECT_EQ(view.screen(), ReviewView::Screen::progress);
    ASSERT_TRUE(h.reviewed());
    EXPECT_EQ(view.screen(), ReviewView::Screen::results);
    for (const char* group : {"basic", "stale", "dups", "orphans"})
        EXPECT_TRUE(h.groupIds().contains(QLatin1String(group))) << group;

    // The basic group keeps the cache folder nobody claims (informational) after the clean-up.
    const ReviewGroup* basic = h.group(QStringLiteral("basic"));
    ASSERT_TRUE(basic);
    const qint64 basicBefore = ReviewLook::groupTotal(*basic);
    EXPECT_EQ(h.tileTotal(QStringLiteral("basic")), Fmt::size(basicBefore));

    // In the duplicates, the Desktop copy is added to what the review chose.
    h.view->tile(QStringLiteral("dups"))->tile()->click();
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    ReviewItemRow* desktopCopy = view.detail()->row(QStringLiteral("dup-") + h.docKeep2);
    ASSERT_TRUE(desktopCopy);
    ASSERT_TRUE(desktopCopy->selectBox());
    EXPECT_FALSE(desktopCopy->selectBox()->isOn());
    desktopCopy->selectBox()->click();
    EXPECT_TRUE(desktopCopy->selectBox()->isOn());

    QStringList chosen;
    qint64 basicChosen = 0;
    for (const ReviewItem& item : h.model.review().selectedItems())
        for (const CleanTarget& t : item.targets)
            chosen << t.url;
    for (const ReviewItem& item : h.group(QStringLiteral("basic"))->items)
        if (item.selected)
            basicChosen += item.size;
    const QString goneLogs = h.home.path(QStringLiteral("Library/Logs/com.example.gone"));
    for (const QString& path : {h.cacheA, h.cacheRunning, h.dlCopy, h.deskCopy, goneLogs})
        EXPECT_TRUE(chosen.contains(path)) << path.toStdString();
    EXPECT_FALSE(chosen.contains(h.cacheUnsure));
    EXPECT_FALSE(chosen.contains(h.quiet)) << "an application is never chosen for the user";
    ASSERT_GT(basicChosen, 0);
    ASSERT_LT(basicChosen, basicBefore);

    ASSERT_TRUE(view.cleanButton()->isEnabled());
    view.cleanButton()->click();
    ASSERT_TRUE(h.model.request());
    const CleanRequest request = *h.model.request();
    const test::SheetOutcome sheet = test::confirmInSheet(*h.presenter);
    EXPECT_EQ(sheet.title, request.title);
    EXPECT_EQ(sheet.message, request.message);
    ASSERT_TRUE(sheet.end);
    ASSERT_EQ(sheet.end->kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(sheet.failures.isEmpty());

    EXPECT_EQ(test::trashList(), sorted(chosen));
    for (const QString& stays : {h.docKeep, h.docKeep2, h.cacheUnsure, h.quiet})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
    ASSERT_EQ(h.model.history().entries().size(), 1);
    const HistoryEntry entry = h.model.history().entries().first();
    EXPECT_EQ(entry.title, L("검토 결과 정리"));
    EXPECT_EQ(entry.files.size(), chosen.size());

    // The cleaned group closed its detail; the basic tile's figure dropped by what moved from it.
    EXPECT_NE(view.screen(), ReviewView::Screen::detail);
    EXPECT_EQ(h.groupIds(), (QStringList{"basic", "stale"}));
    EXPECT_FALSE(view.tile(QStringLiteral("dups")));
    ASSERT_TRUE(h.group(QStringLiteral("basic")));
    EXPECT_EQ(ReviewLook::groupTotal(*h.group(QStringLiteral("basic"))), basicBefore - basicChosen);
    EXPECT_EQ(h.tileTotal(QStringLiteral("basic")), Fmt::size(basicBefore - basicChosen));

    QCoro::waitFor(h.model.undo(entry.id));
    for (const QString& back : chosen)
        EXPECT_TRUE(QFileInfo::exists(back)) << back.toStdString();
    EXPECT_TRUE(test::trashList().isEmpty());

    // The review keeps what it showed until it runs again; then the files and the figure are back.
    ASSERT_TRUE(view.againButton());
    view.againButton()->click();
    ASSERT_TRUE(h.reviewed());
    EXPECT_EQ(h.tileTotal(QStringLiteral("basic")), Fmt::size(basicBefore));
    EXPECT_TRUE(h.groupIds().contains(QStringLiteral("dups")));
}

// "완전히 삭제" on a quiet application: the sheet with the related files the real search found, the
// application leaving the review and the installed list, and undo putting everything back.
TEST(ReviewPaneEndToEnd, RemoveAQuietApplicationWithItsFilesAndUndo)
{
    PaneHome h;
    ReviewView& view = *h.view;
    h.model.review().start(h.model);
    ASSERT_TRUE(h.reviewed());
    view.tile(QStringLiteral("stale"))->tile()->click();
    ASSERT_EQ(view.screen(), ReviewView::Screen::detail);
    ASSERT_TRUE(view.shownItem());
    ASSERT_EQ(view.shownItem()->appURL, h.quiet);
    ASSERT_TRUE(test::spinUntil([&] { return view.appFiles().cached(h.quiet).has_value(); }, 30000));
    const QList<Leftover> found = *view.appFiles().cached(h.quiet);
    QStringList related, chosen;
    for (const Leftover& file : found) {
        related << file.url;
        if (file.selected)
            chosen << file.url;
    }
    EXPECT_TRUE(related.contains(h.quietPrefs)) << related.join(u' ').toStdString();
    EXPECT_TRUE(related.contains(h.quietSupport)) << related.join(u' ').toStdString();
    ASSERT_FALSE(chosen.isEmpty());

    auto* remove = view.inspector()->content()->findChild<GradientButton*>(QStringLiteral("main"));
    ASSERT_TRUE(remove);
    remove->click();
    ASSERT_TRUE(test::spinUntil([&] { return h.model.request().has_value(); }));
    QStringList targets;
    qint64 total = 0;
    for (const CleanTarget& t : h.model.request()->targets) {
        targets << t.url;
        total += t.size;
    }
    EXPECT_EQ(targets, QStringList{h.quiet} + chosen);
    const test::SheetOutcome sheet = test::confirmInSheet(*h.presenter);
    EXPECT_EQ(sheet.title, L("%1$@ 앱을 삭제할까요?", QStringLiteral("Quiet")));
    EXPECT_EQ(sheet.message, L("앱과 관련 파일 %1$@개, 총 %2$@를 휴지통으로 옮겨요.", QString::number(chosen.size()),
                               Fmt::size(total)));
    ASSERT_TRUE(sheet.end);
    ASSERT_EQ(sheet.end->kind, CleanRun::Phase::Kind::done);

    EXPECT_EQ(test::trashList(), sorted(targets));
    EXPECT_FALSE(QFileInfo::exists(h.quiet));
    EXPECT_EQ(h.model.installed().apps().size(), 2);
    for (const InstalledApp& app : h.model.installed().apps())
        EXPECT_NE(app.url, h.quiet);
    EXPECT_FALSE(h.groupIds().contains(QStringLiteral("stale")));
    EXPECT_FALSE(view.appFiles().cached(h.quiet));

    QCoro::waitFor(h.model.undo(h.model.history().entries().first().id));
    EXPECT_TRUE(QFileInfo::exists(h.quiet + QStringLiteral("/Contents/MacOS/Quiet")));
    for (const QString& back : chosen)
        EXPECT_TRUE(QFileInfo::exists(back)) << back.toStdString();
    EXPECT_TRUE(test::trashList().isEmpty());
}
