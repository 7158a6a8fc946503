// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppDetailCard.h"
#include "features/apps/LeftoverRow.h"
#include "features/apps/UninstallView.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/apps/AppFacts.h"
#include "ui/ActivityIndicator.h"
#include "ui/CleanButton.h"
#include "ui/ElidedLabel.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/MetaTile.h"
#include "ui/Pill.h"
#include "ui/RollingLabel.h"
#include "ui/SelectBox.h"

#include "AppsViewFixture.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace tidora;
using test::listed;
using test::related;

namespace {

using tidora::test::MB;

QString appPath(const char* name)
{
    return QStringLiteral("/Applications/%1.app").arg(QString::fromUtf8(name));
}

// The note under a tile's figure, with its no-break spaces read as spaces.
QString sub(MetaTile* tile)
{
    return tile->findChildren<QLabel*>().last()->text().replace(QChar(0x00A0), QLatin1Char(' '));
}

class AppDetailTest : public ::testing::Test, public test::AppsViewFixture {
protected:
    /// The card of the selected application once its related files are there.
    AppDetailCard* loaded(UninstallView& view)
    {
        test::spinUntil([&] { return view.leftoversOf() == view.selection() && !view.loadingLeftovers(); });
        return view.detailCard();
    }
};

} // namespace

// The facts of the card come from the record; bundle texts stay as typed.
TEST_F(AppDetailTest, HeaderAndTiles)
{
    InstalledApp app = listed(QStringLiteral("<b>Pixel</b> Paint"), 250, 8 * MB);
    app.version.clear();
    app.bundleID = QStringLiteral("com.example.<i>pixel</i>");
    app.fromAppStore = true;
    listing = {app};
    runningNow = RunningApps::fromList({{42, app.url, app.bundleID}});
    running.start();
    auto view = show();
    AppDetailCard* card = loaded(*view);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel()->text(), app.name);
    EXPECT_EQ(card->versionLabel()->text(), app.bundleID) << "no version: the identifier";
    EXPECT_TRUE(card->storePill()->isVisible());
    ASSERT_TRUE(test::spinUntil([&] { return card->runningPill()->isVisible(); }));
    EXPECT_EQ(card->runningPill()->text(), L("실행 중"));

    card->revealButton()->click();
    EXPECT_EQ(revealed, QStringList{app.url});
    EXPECT_EQ(card->installedTile()->valueLabel()->text(), AppFacts::date(app.installed));
    EXPECT_EQ(sub(card->installedTile()), Fmt::ago(app.installed));
    EXPECT_EQ(card->lastUsedTile()->valueLabel()->text(), AppFacts::date(app.lastUsed));
    EXPECT_EQ(sub(card->lastUsedTile()), AppFacts::lastUse(app.installed, app.lastUsed).sub);
    EXPECT_TRUE(card->lastUsedTile()->badgePill()->isVisible());

    // The application quits: the pill goes at the next look.
    {
        QMutexLocker lock(&mutex);
        runningNow = RunningApps();
    }
    running.start();
    ASSERT_TRUE(test::spinUntil([&] { return !card->runningPill()->isVisible(); }));
    app.version = QStringLiteral("4.0");
    listing = {app};
    QCoro::waitFor(model.installed().scan());
    EXPECT_EQ(card->versionLabel()->text(), L("버전 %1$@", QStringLiteral("4.0")));
}

// Without related files there is nothing to open, the space is the application's own and the
// button is ready.
TEST_F(AppDetailTest, AnApplicationWithoutRelatedFiles)
{
    listing = {listed(QStringLiteral("Zoom"), 5, 5 * MB)};
    auto view = show();
    AppDetailCard* card = loaded(*view);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->countLabel()->text(), L("남아 있는 관련 파일이 없어요"));
    EXPECT_FALSE(card->loadingIndicator()->isVisible());
    EXPECT_FALSE(card->filesToggle()->isVisible());
    EXPECT_EQ(card->spaceTile()->valueLabel()->text(), Fmt::size(5 * MB));
    EXPECT_EQ(sub(card->spaceTile()), L("앱 %1$@ + 관련 파일 %2$@", Fmt::size(5 * MB), Fmt::size(0)));
    EXPECT_EQ(card->deleteButton()->text(), L("%1$@ 삭제 · %2$@", QStringLiteral("Zoom"), Fmt::size(5 * MB)));
    EXPECT_TRUE(card->deleteButton()->isEnabled());
}

// Safe files have no box and no warning and always count; a file graded check counts once ticked,
// in the tile, its note and the button at once.
TEST_F(AppDetailTest, ChosenFilesMakeTheTotal)
{
    const QString app = appPath("Figma");
    listing = {listed(QStringLiteral("Figma"), 5, 10 * MB)};
    const QString cache = home.path(QStringLiteral("Library/Caches/com.figma.Desktop"));
    const QString logs = home.path(QStringLiteral("Library/Logs/Figma"));
    const QString data = home.path(QStringLiteral("Library/Application Support/Figma"));
    relatedFiles[app] = {related(data, Risk::check, 6 * MB), related(cache, Risk::safe, 3 * MB),
                         related(logs, Risk::safe, 1 * MB)};
    auto view = show();
    AppDetailCard* card = loaded(*view);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->countLabel()->text(), L("%1$@개", QStringLiteral("3")));
    EXPECT_FALSE(card->fileList()->isVisible()) << "closed until asked";
    card->filesToggle()->click();
    EXPECT_TRUE(view->showFiles());
    ASSERT_TRUE(card->fileList()->isVisible());
    const QList<LeftoverRow*> rows = card->fileRows();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_TRUE(rows[0]->selectBox());
    ASSERT_TRUE(rows[0]->warningLabel());
    EXPECT_EQ(rows[0]->warningLabel()->text(),
              L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요."));
    EXPECT_EQ(rows[0]->pathLabel()->text(), FS::tilde(data));
    EXPECT_TRUE(rows[0]->pathLabel()->text().startsWith(QStringLiteral("~/")));
    for (LeftoverRow* safe : {rows[1], rows[2]}) {
        EXPECT_FALSE(safe->selectBox());
        EXPECT_FALSE(safe->warningLabel());
    }
    const auto expectTotal = [&](qint64 relatedBytes) {
        EXPECT_EQ(card->spaceTile()->valueLabel()->text(), Fmt::size(10 * MB + relatedBytes));
        EXPECT_EQ(sub(card->spaceTile()), L("앱 %1$@ + 관련 파일 %2$@", Fmt::size(10 * MB), Fmt::size(relatedBytes)));
        EXPECT_EQ(card->deleteButton()->text(),
                  L("%1$@ 삭제 · %2$@", QStringLiteral("Figma"), Fmt::size(10 * MB + relatedBytes)));
    };
    expectTotal(4 * MB);
    rows[0]->selectBox()->click();
    EXPECT_TRUE(view->leftovers()[0].selected);
    EXPECT_TRUE(rows[0]->selectBox()->isOn());
    expectTotal(10 * MB);
    rows[0]->selectBox()->click();
    expectTotal(4 * MB);

    // The list stays open for the next application, and closes on request.
    listing << listed(QStringLiteral("Zoom"), 1);
    QCoro::waitFor(model.installed().scan());
    view->select(appPath("Zoom"));
    EXPECT_TRUE(view->showFiles());
    card = loaded(*view);
    EXPECT_FALSE(card->fileList()->isVisible()) << "nothing to list";
    view->select(app);
    card = loaded(*view);
    EXPECT_TRUE(card->fileList()->isVisible());
    card->filesToggle()->click();
    EXPECT_FALSE(card->fileList()->isVisible());
}

// The button waits for the shown application's own list; a list that arrives for an application
// no longer selected is dropped, and one for an application selected again is taken.
TEST_F(AppDetailTest, FastSelectionChangesNeverAttachAnotherApplicationsList)
{
    const QString a = appPath("Alpha");
    const QString b = appPath("Beta");
    listing = {listed(QStringLiteral("Alpha"), 90), listed(QStringLiteral("Beta"), 10)};
    relatedFiles[a] = {related(home.path(QStringLiteral("Library/Caches/alpha")), Risk::safe, 2 * MB)};
    relatedFiles[b] = {related(home.path(QStringLiteral("Library/Caches/beta")), Risk::safe, 3 * MB)};
    auto gateA = std::make_shared<test::Gate>();
    auto gateB = std::make_shared<test::Gate>();
    findGates[a] = gateA;
    findGates[b] = gateB;
    auto view = show(false);
    ASSERT_TRUE(test::spinUntil([&] { return view->selection() == a && view->loadingLeftovers(); }));
    AppDetailCard* card = view->detailCard();
    EXPECT_FALSE(card->deleteButton()->isEnabled());
    EXPECT_TRUE(card->loadingIndicator()->isVisible());

    view->select(b);
    gateA->open();
    ASSERT_TRUE(test::spinUntil([&] { return searched(a); }));
    settle();
    EXPECT_EQ(view->leftoversOf(), std::nullopt) << "Alpha's list is not Beta's";
    EXPECT_TRUE(view->loadingLeftovers());
    EXPECT_FALSE(view->detailCard()->deleteButton()->isEnabled());
    view->requestDelete(*view->current());
    EXPECT_EQ(model.request(), std::nullopt) << "no list of its own, no request";

    gateB->open();
    card = loaded(*view);
    EXPECT_EQ(view->leftoversOf(), b);
    ASSERT_EQ(view->leftovers().size(), 1);
    EXPECT_EQ(view->leftovers().first().url, relatedFiles[b].first().url);
    EXPECT_TRUE(card->deleteButton()->isEnabled());

    // Beta → Alpha → Beta → Alpha: Alpha's first answer counts although a later one is out.
    gateA = std::make_shared<test::Gate>();
    findGates[a] = gateA;
    view->select(a);
    view->select(b);
    view->select(a);
    gateA->open(1);
    ASSERT_TRUE(test::spinUntil([&] { return view->leftoversOf() == a; }));
    gateA->open();
    loaded(*view);
    EXPECT_EQ(view->leftovers().first().url, relatedFiles[a].first().url);
}

// After a removal the application that followed in the visible order is selected, or the new
// last one, or none; a removal that left the bundle in place changes nothing.
TEST_F(AppDetailTest, RemovalSelectsTheNextApplication)
{
    struct Case {
        const char* what;
        QString search;
        const char* removed;
        std::optional<QString> next;
        bool bundleMoved = true;
    };
    const Case cases[] = {
        {"a middle one", {}, "Beta", appPath("Echo")},
        {"the last one", {}, "Gamma", appPath("Echo")},
        {"with a search", QStringLiteral("a"), "Beta", appPath("Gamma")},
        {"hidden by the search", QStringLiteral("gamma"), "Alpha", appPath("Gamma")},
        {"the bundle stayed", {}, "Beta", appPath("Beta"), false},
    };
    for (const Case& c : cases) {
        listing = {listed(QStringLiteral("Alpha"), 90), listed(QStringLiteral("Beta"), 50),
                   listed(QStringLiteral("Echo"), 30), listed(QStringLiteral("Gamma"), 10)};
        const QString removed = appPath(c.removed);
        const QString cache = home.path(QStringLiteral("Library/Caches/") + QString::fromUtf8(c.removed));
        relatedFiles[removed] = {related(cache, Risk::safe, MB)};
        model.installed().setScanned(false);
        auto view = show();
        view->setSearch(c.search);
        view->select(removed);
        loaded(*view);
        view->detailCard()->deleteButton()->click();
        ASSERT_TRUE(model.request()) << c.what;
        const CleanRequest request = *model.request();
        ASSERT_EQ(request.targets.size(), 2) << c.what;
        EXPECT_EQ(request.targets[0].url, removed);
        EXPECT_EQ(request.targets[1].dependsOn, removed);
        const QSet<QString> moved = c.bundleMoved ? QSet<QString>{removed, cache} : QSet<QString>{};
        // As the sheet does: the request's own completion, then the model's bookkeeping.
        request.onComplete(moved);
        model.didClean(moved);
        model.setRequest(std::nullopt);
        EXPECT_EQ(view->selection(), c.next) << c.what;
        EXPECT_EQ(model.installed().apps().size(), c.bundleMoved ? 3 : 4) << c.what;
        if (!c.bundleMoved) {
            EXPECT_EQ(view->leftoversOf(), removed) << c.what;
        }
    }

    // The only application: nothing is left to select.
    listing = {listed(QStringLiteral("Solo"), 3)};
    model.installed().setScanned(false);
    auto view = show();
    loaded(*view);
    view->detailCard()->deleteButton()->click();
    ASSERT_TRUE(model.request());
    model.request()->onComplete({appPath("Solo")});
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_TRUE(model.installed().apps().isEmpty());
    ASSERT_TRUE(view->emptyView());
    EXPECT_EQ(view->emptyView()->titleLabel()->text(), L("앱을 골라 주세요"));
}

// An application its package manager removes: the line says so in place of the delete button; its
// related files are chosen one by one (nothing for the user) and move alone, the application stays.
TEST_F(AppDetailTest, APackagedApplicationMovesOnlyTheChosenFiles)
{
    InstalledApp app = listed(QStringLiteral("Text Editor"), 5, 3 * MB);
    app.kind = AppKind::package;
    app.url = QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop");
    listing = {app};
    const QString cache = home.path(QStringLiteral(".cache/org.gnome.TextEditor"));
    const QString data = home.path(QStringLiteral(".local/share/org.gnome.TextEditor"));
    relatedFiles[app.url] = {related(cache, Risk::safe, 2 * MB), related(data, Risk::check, 1 * MB)};
    auto view = show();
    AppDetailCard* card = loaded(*view);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->deleteButton());
    ASSERT_TRUE(card->packagedLine());
    EXPECT_EQ(card->packagedLine()->text(), L("패키지 관리자로 지우는 앱이에요"));
    ASSERT_TRUE(card->moveFilesButton());
    EXPECT_FALSE(card->moveFilesButton()->isEnabled()) << "nothing is chosen for the user";
    for (const Leftover& file : view->leftovers())
        EXPECT_FALSE(file.selected);

    view->setShowFiles(true);
    const QList<LeftoverRow*> rows = card->fileRows();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_TRUE(rows[0]->selectBox()) << "a safe file of an application that stays is chosen too";
    rows[0]->selectBox()->click();
    EXPECT_TRUE(card->moveFilesButton()->isEnabled());
    EXPECT_EQ(card->moveFilesButton()->text(), L("선택한 파일 정리 · %1$@", Fmt::size(2 * MB)));

    card->moveFilesButton()->click();
    ASSERT_TRUE(model.request());
    const CleanRequest& r = *model.request();
    ASSERT_EQ(r.targets.size(), 1);
    EXPECT_EQ(r.targets[0].url, cache);
    EXPECT_FALSE(r.targets[0].dependsOn);
    EXPECT_TRUE(r.preflight) << "the application stays, but its files wait for it to quit";
    EXPECT_EQ(r.historyTitle, L("관련 파일 %1$@개", QStringLiteral("1")));
    EXPECT_EQ(r.historyDetail, QStringLiteral("Text Editor"));
}

// A card first laid out wide has its three tiles side by side; made narrower than they need side by
// side, it stacks them rather than holding its width at theirs (a pane that scrolls would otherwise
// keep it there).
TEST_F(AppDetailTest, ANarrowedCardStacksItsTiles)
{
    AppDetailCard card(listed(QStringLiteral("Pixel Paint"), 250, 8 * MB));
    const auto layOut = [&](int width) {
        card.resize(width, 900);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    card.show();
    layOut(900);
    ASSERT_EQ(card.installedTile()->y(), card.spaceTile()->y()) << "side by side at first";
    layOut(320);
    EXPECT_EQ(card.width(), 320);
    EXPECT_GT(card.spaceTile()->y(), card.installedTile()->y());
    EXPECT_LE(card.minimumSizeHint().width(), 320);
}
