// SPDX-License-Identifier: GPL-3.0-or-later
// Every pane fits the window, in every interface language, with the desktop's text at its own size
// and scaled by 1.5, at the window's default size, at its minimum and at the smallest a small screen
// leaves it: no text cut off at an edge, no page wider than its pane, no table that hides a column
// behind a sideways scroll bar. A text that does not fit wraps, is shortened on purpose (whole in its
// tooltip) or scrolls down with its page. So does what a user opens from there: every group of a
// finished review, the overview with its low-space notice, the application's files, an open
// leftovers row, each add-ons tab, every confirmation sheet and the notice with Undo.
#include "EveryPaneSample.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/DetailArea.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "core/AppLanguage.h"
#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/addons/VideoAddonsView.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/UninstallView.h"
#include "features/clean/ConfirmSheet.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/LeftoversFixture.h"
#include "features/leftovers/LeftoversView.h"
#include "features/leftovers/OrphanStore.h"
#include "features/overview/OverviewView.h"
#include "features/review/ReviewStore.h"
#include "features/review/ReviewView.h"
#include "features/trash/EmptyTrashSheet.h"
#include "ui/AppStyle.h"
#include "ui/CleanButton.h"
#include "ui/GradientButton.h"

#include "support/ClippedText.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// The languages in groups, one test each, so the groups run side by side in the suite's shards.
constexpr int kGroups = 6;

QList<AppLanguage> languagesOfGroup(int group)
{
    QList<AppLanguage> languages;
    int i = 0;
    for (const AppLanguage language : AppLanguages::all())
        if (language != AppLanguage::system && i++ % kGroups == group)
            languages << language;
    return languages;
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

struct Size {
    const char* name;
    QScreen* screen;
    std::optional<QSize> size; // none: the window's minimum on that screen
};

// A terabyte disk with 40 % free, and the same with 4.88 % free: the overview shows its low-space
// notice below a tenth, with the widest figure it can hold.
constexpr qint64 kDisk = 1'000'000'000'000;
constexpr qint64 kFree = 400'000'000'000;
constexpr qint64 kNearlyFull = 48'800'000'000;

class EveryPaneFits : public test::ShellTest, public ::testing::WithParamInterface<int> {
protected:
    EveryPaneFits()
    {
        test::fillEveryPane(home);
        qputenv("TIDORA_FAKE_LSREGISTER_OUT",
                QFile::encodeName(home.file(QStringLiteral("answers/dump.txt"),
                                            QByteArray("path: /Applications/X.app\nidentifier: com.x.app\n"))));
        model = std::make_unique<AppModel>();
        AppModel::setCurrent(model.get());
        model->largeFiles().setScanner(
            [files = test::everyPaneLargeFiles(home)](qint64, const QList<InstalledApp>&) { return files; });
        // The overview shows these figures, never those of the disk the test home is on.
        model->setStorageReader([free = m_free] { return StorageInfo{kDisk, free->load()}; });
    }
    ~EveryPaneFits() override
    {
        AppStyle::setDesktopTextScale(1);
        AppModel::setCurrent(nullptr);
    }

    /// Puts the window through every size and lists what it cuts off at each, `where` saying what
    /// is shown.
    static QStringList cutsAtEverySize(MainWindow& window, const QList<Size>& sizes, const QString& where)
    {
        QStringList cut;
        for (const Size& size : sizes) {
            if (window.screen() != size.screen) {
                window.setScreen(size.screen);
                window.layout()->activate();
            }
            window.resize(size.size.value_or(window.minimumSize()));
            // Layouts only (wrapped texts take their height on a later pass): a full turn of the
            // event loop would paint the window too, which the check does not need.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            cut << cuts(window, where + QStringLiteral(", ") + QLatin1String(size.name));
        }
        return cut;
    }

    /// Shows `language` at `scale` (the window builds its content anew).
    static void showIn(MainWindow& window, Loc& loc, AppLanguage language, qreal scale)
    {
        loc.setLanguage(language);
        const QString code = AppLanguages::code(language);
        ASSERT_TRUE(test::spinUntil([&] {
            return window.contentIdentity() ==
                   code + (scale == 1 ? QStringLiteral("-false") : QStringLiteral("-false-text1.5"));
        })) << window.contentIdentity().toStdString();
    }

    /// Waits until what showing `pane`, or opening something in it, started has finished.
    bool settled()
    {
        QCoreApplication::processEvents();
        return test::spinUntil([&] { return !test::modelBusy(*model); }, 60000);
    }

    std::shared_ptr<std::atomic<qint64>> m_free = std::make_shared<std::atomic<qint64>>(kFree);

    // What `window` cuts off now, each line saying where; waits a little for a pane still coming to
    // rest (wrapped texts take their height on a later pass of the layout).
    static QStringList cuts(MainWindow& window, const QString& where)
    {
        const auto find = [&] {
            QStringList found;
            for (const test::ClippedText& clip : test::clippedText(&window))
                found << where + QStringLiteral(": ") + test::describe(clip);
            for (const QString& area : test::overflowingScrollAreas(&window))
                found << where + QStringLiteral(": content wider than ") + area;
            for (const QString& area : test::sidewaysScrollingAreas(&window))
                found << where + QStringLiteral(": scrolls sideways ") + area;
            return found;
        };
        QStringList found = find();
        if (!found.isEmpty() && test::spinUntil([&] { return (found = find()).isEmpty(); }, 2000))
            return {};
        return found;
    }

    test::OrphanTools tools{home};
    std::unique_ptr<AppModel> model;
    AppDelegate delegate{[] {}};
};

} // namespace

QList<Size> everySize()
{
    QScreen* desk = screenNamed(QStringLiteral("desk"));
    QScreen* small = screenNamed(QStringLiteral("small"));
    if (!desk || !small)
        return {};
    return {
        {"default size", desk, QSize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight)},
        {"minimum", desk, std::nullopt},
        {"smallest on a small screen", small, std::nullopt},
    };
}

QString shownAs(AppLanguage language, qreal scale, const QString& what)
{
    return QStringLiteral("%1, text ×%2, %3").arg(AppLanguages::code(language)).arg(scale).arg(what);
}

TEST_P(EveryPaneFits, AtEverySizeAndTextScale)
{
    const QList<Size> sizes = everySize();
    ASSERT_FALSE(sizes.isEmpty()) << "the tests' offscreen platform has a desktop screen and a small one";
    Loc loc;
    MainWindow window(*model, delegate, &loc, false);
    delegate.setEndAction([] {});
    window.show();
    QStringList cut;
    for (const qreal scale : {1.0, 1.5}) {
        AppStyle::setDesktopTextScale(scale);
        for (const AppLanguage language : languagesOfGroup(GetParam())) {
            ASSERT_NO_FATAL_FAILURE(showIn(window, loc, language, scale));
            for (const Pane pane : Panes::all()) {
                model->setPane(pane);
                // What the pane starts on showing begins, and the model finishes it.
                ASSERT_TRUE(settled()) << Panes::rawValue(pane).toStdString();
                cut << cutsAtEverySize(window, sizes, shownAs(language, scale, Panes::rawValue(pane)));
            }
        }
    }
    for (const QString& line : cut)
        ADD_FAILURE() << line.toStdString();
}

// What a user opens from the first screens. The review runs once; a new language takes its findings
// in its own words, as the window does for a user who changes it.
TEST_P(EveryPaneFits, WhatTheUserOpens)
{
    const QList<Size> sizes = everySize();
    ASSERT_FALSE(sizes.isEmpty()) << "the tests' offscreen platform has a desktop screen and a small one";
    Loc loc;
    MainWindow window(*model, delegate, &loc, false);
    delegate.setEndAction([] {});
    window.show();
    model->setPane(Pane::review);
    model->review().start(*model);
    ASSERT_TRUE(test::spinUntil([&] { return model->review().phase() == ReviewStore::Phase::done; }, 120000));
    ASSERT_GE(model->review().groups().size(), 5) << "the sample gives the review groups of each kind";

    const auto paneView = [&] { return window.rootView()->detail()->paneView(); };
    const auto sheetOpen = [&] {
        auto* sheet = window.findChild<ConfirmSheet*>();
        return sheet && sheet->isVisible();
    };
    // The pane's clean button (the first that can be pressed) opens its confirmation sheet.
    const auto pressClean = [&]() -> bool {
        for (CleanButton* button : paneView()->findChildren<CleanButton*>())
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        return false;
    };
    QStringList cut;
    QSet<Pane> withSheet;
    for (const qreal scale : {1.0, 1.5}) {
        AppStyle::setDesktopTextScale(scale);
        for (const AppLanguage language : languagesOfGroup(GetParam())) {
            ASSERT_NO_FATAL_FAILURE(showIn(window, loc, language, scale));
            const auto check = [&](const QString& what) {
                cut << cutsAtEverySize(window, sizes, shownAs(language, scale, what));
            };

            // The overview on a nearly full disk, and the notice of a clean-up with its Undo.
            m_free->store(kNearlyFull);
            model->setPane(Pane::history);
            model->setPane(Pane::overview);
            ASSERT_TRUE(settled());
            auto* overview = qobject_cast<OverviewView*>(paneView());
            ASSERT_TRUE(overview && overview->lowSpaceRow()->isVisibleTo(overview));
            check(QStringLiteral("overview with its low-space notice"));
            m_free->store(kFree);
            model->show(Toast::make(L("%1$@개 항목, %2$@를 휴지통으로 옮겼어요", Count(25), Fmt::size(552'500'000)),
                                    Toast::Style::success, QUuid::createUuid()));
            check(QStringLiteral("the notice with Undo"));
            model->setToast(std::nullopt);
            overview->setShowEmptyTrash(true);
            ASSERT_TRUE(test::spinUntil(
                [&] { return overview->emptyTrashSheet() && overview->emptyTrashSheet()->isVisible(); }));
            check(QStringLiteral("overview, the empty-Trash sheet"));
            overview->setShowEmptyTrash(false);
            ASSERT_TRUE(test::spinUntil([&] { return !overview->emptyTrashSheet(); }));

            // The review's results, each of its groups, and its sheet.
            model->setPane(Pane::review);
            ASSERT_TRUE(settled());
            check(QStringLiteral("review results"));
            for (const ReviewGroup& group : model->review().groups()) {
                model->setReviewGroup(group.id);
                check(QStringLiteral("review group ") + group.id);
            }
            model->setReviewGroup(std::nullopt);
            auto* review = qobject_cast<ReviewView*>(paneView());
            ASSERT_TRUE(review);
            review->cleanButton()->click();
            ASSERT_TRUE(test::spinUntil(sheetOpen, 10000));
            check(QStringLiteral("review, its sheet"));
            window.findChild<ConfirmSheet*>()->reject();
            ASSERT_TRUE(test::spinUntil([&] { return !sheetOpen(); }, 10000));

            // The application's files, and a leftovers row opened onto its files.
            model->setPane(Pane::apps);
            auto* hub = qobject_cast<AppsHubView*>(paneView());
            ASSERT_TRUE(hub);
            hub->setTab(AppsTab::installed);
            ASSERT_TRUE(settled());
            auto* installed = hub->findChild<UninstallView*>();
            ASSERT_TRUE(installed && test::spinUntil([&] { return installed->detailCard() != nullptr; }));
            installed->setShowFiles(true);
            ASSERT_TRUE(settled());
            check(QStringLiteral("apps, the application's files"));
            hub->setTab(AppsTab::leftovers);
            ASSERT_TRUE(settled());
            auto* leftovers = hub->findChild<LeftoversView*>();
            ASSERT_TRUE(leftovers);
            ASSERT_TRUE(test::spinUntil([&] { return !model->orphans().items().isEmpty(); }, 20000))
                << "the sample has leftovers";
            if (const QString first = model->orphans().items().first().bundleID; !leftovers->expanded().contains(first))
                leftovers->toggleExpanded(first);
            ASSERT_TRUE(settled());
            check(QStringLiteral("apps, a leftovers row open"));
            if (pressClean()) {
                ASSERT_TRUE(test::spinUntil(sheetOpen, 10000));
                check(QStringLiteral("apps, the leftovers' sheet"));
                window.findChild<ConfirmSheet*>()->reject();
                ASSERT_TRUE(test::spinUntil([&] { return !sheetOpen(); }, 10000));
            }
            hub->setTab(AppsTab::installed);

            // Each add-ons tab.
            model->setPane(Pane::videoAddons);
            auto* addons = qobject_cast<VideoAddonsView*>(paneView());
            ASSERT_TRUE(addons);
            for (const auto tab :
                 {VideoAddonsView::Tab::leftovers, VideoAddonsView::Tab::diagnose, VideoAddonsView::Tab::vendors}) {
                addons->setTab(tab);
                ASSERT_TRUE(settled());
                check(QStringLiteral("video add-ons, tab ") + VideoAddonsView::rawValue(tab));
            }

            // Every pane's confirmation sheet.
            for (const Pane pane : Panes::all()) {
                if (pane == Pane::review)
                    continue;
                model->setPane(pane);
                ASSERT_TRUE(settled());
                if (!pressClean())
                    continue;
                ASSERT_TRUE(test::spinUntil(sheetOpen, 10000)) << Panes::rawValue(pane).toStdString();
                withSheet << pane;
                check(Panes::rawValue(pane) + QStringLiteral(", its sheet"));
                window.findChild<ConfirmSheet*>()->reject();
                ASSERT_TRUE(test::spinUntil([&] { return !sheetOpen(); }, 10000));
            }
        }
    }
    EXPECT_GE(withSheet.size(), 4) << "the sample gives the panes with a choice made at the start something to clean";
    for (const QString& line : cut)
        ADD_FAILURE() << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryPaneFits, ::testing::Range(0, kGroups));
