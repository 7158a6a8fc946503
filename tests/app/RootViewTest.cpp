// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTest.h"

#include "app/DetailArea.h"
#include "app/NavigationMonitor.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/apps/AppsHubView.h"
#include "features/apps/UninstallView.h"
#include "ui/SearchField.h"
#include "ui/ToastView.h"
#include "ui/ToolbarSlot.h"

#include "support/PaintedText.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
class RootViewTest : public test::ShellTest {
protected:
    RootViewTest() { AppModel::setCurrent(&model); }
    ~RootViewTest() override { AppModel::setCurrent(nullptr); }

    /// A root view in a window of the default size, shown.
    std::unique_ptr<RootView> shownRoot()
    {
        auto root = std::make_unique<RootView>(model, loc, nullptr);
        root->resize(1240, 800);
        root->show();
        test::settle(model);
        return root;
    }

    AppModel model;
    Loc loc;
};
} // namespace

TEST_F(RootViewTest, SidebarHasAFixedWidthByTextSize)
{
    for (const bool large : {false, true}) {
        TextSize::shared().setLarge(large);
        auto root = shownRoot();
        root->resize(1400, 800);
        EXPECT_EQ(root->sidebar()->width(), large ? 285 : 248);
        EXPECT_EQ(root->sidebar()->minimumWidth(), root->sidebar()->maximumWidth()) << "cannot be resized";
    }
    TextSize::shared().setLarge(false);
}

TEST_F(RootViewTest, EachPaneShownGetsAFreshView)
{
    auto root = shownRoot();
    ASSERT_TRUE(root->detail()->paneView());
    model.setPane(Pane::history);
    EXPECT_EQ(root->shownPane(), Pane::history);
    QPointer<QWidget> history = root->detail()->paneView();
    ASSERT_TRUE(history);

    model.setPane(Pane::overview);
    model.setPane(Pane::history);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(history.isNull()) << "the earlier view is gone";
    ASSERT_TRUE(root->detail()->paneView());
    EXPECT_EQ(root->detail()->paneView()->geometry(), root->detail()->rect());
}

TEST_F(RootViewTest, WithMotionTheOldPaneFadesOnOneTurnAndTheNewOneComesOnTheNext)
{
    auto root = shownRoot();
    Motion::setEnabled(true);
    QPointer<QWidget> overview = root->detail()->paneView();
    ASSERT_TRUE(overview);

    model.setPane(Pane::history);
    EXPECT_EQ(root->shownPane(), Pane::history);
    EXPECT_EQ(root->detail()->paneView(), overview.data()) << "the new pane waits for the next turn";
    EXPECT_FALSE(overview->isVisible()) << "a picture of it fades in its place";
    ASSERT_TRUE(test::spinUntil([&] { return root->detail()->paneView() != overview.data(); }));
    EXPECT_EQ(root->detail()->paneView()->metaObject()->className(), std::string("tidora::HistoryView"));
    EXPECT_TRUE(root->detail()->paneView()->isVisible());

    // Several choices within one turn: the last one is shown, and no earlier view is left behind.
    model.setPane(Pane::caches);
    model.setPane(Pane::downloads);
    model.setPane(Pane::settings);
    ASSERT_TRUE(test::spinUntil([&] {
        QWidget* now = root->detail()->paneView();
        return now && now->metaObject()->className() == std::string("tidora::SettingsView");
    }));
    test::spinUntil([] { return false; }, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root->detail()->paneView()->metaObject()->className(), std::string("tidora::SettingsView"));
    EXPECT_TRUE(root->detail()->paneView()->isVisible());
    EXPECT_TRUE(overview.isNull());
    for (const char* gone : {"tidora::HistoryView", "tidora::CachesView", "tidora::DownloadsView"})
        for (const QWidget* w : root->detail()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_NE(w->metaObject()->className(), std::string(gone));
    Motion::setEnabled(false);
}

TEST_F(RootViewTest, NoticeSits86PointsAboveTheBottomCentred)
{
    auto root = shownRoot();
    // A page with no button where the notice goes.
    model.setPane(Pane::history);
    ASSERT_TRUE(test::settle(model));
    model.show(Toast::make(QStringLiteral("정리했어요"), Toast::Style::success));
    DetailArea* detail = root->detail();
    QWidget* capsule = detail->toastView()->capsule();
    ASSERT_TRUE(capsule);
    const QRect inDetail(capsule->mapTo(detail, QPoint(0, 0)), capsule->size());
    EXPECT_EQ(detail->height() - (inDetail.y() + inDetail.height()), DetailArea::kToastBottom);
    EXPECT_NEAR(inDetail.center().x(), detail->width() / 2.0, 1.0);

    model.setPane(Pane::caches);
    EXPECT_EQ(detail->toastView()->capsule(), capsule) << "the notice stays while the pane changes";

    // Over the overview the notice and its undo lie clear of the page's buttons ("Open Trash") and of
    // the texts of its cards.
    model.setPane(Pane::overview);
    ASSERT_TRUE(test::settle(model));
    model.show(Toast::make(QStringLiteral("옮겼어요"), Toast::Style::success));
    QWidget* over = detail->toastView()->capsule();
    ASSERT_TRUE(over);
    const QRect placed(over->mapTo(detail, QPoint(0, 0)), over->size());
    for (const QAbstractButton* b : detail->paneView()->findChildren<QAbstractButton*>()) {
        const QRegion seen = b->visibleRegion();
        if (b->isVisible() && !seen.isEmpty()) {
            EXPECT_FALSE(placed.intersects(seen.boundingRect().translated(b->mapTo(detail, QPoint(0, 0)))))
                << b->metaObject()->className() << " " << b->text().toStdString();
        }
    }
    test::visitText(detail->paneView(), [&](const QPointF& at, const QTextItem& item, QPainter* painter) {
        auto* w = dynamic_cast<QWidget*>(painter->device());
        if (!w || item.text().trimmed().isEmpty())
            return;
        const QRectF drawn = painter->worldTransform().mapRect(
            QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        const QRectF inDetail = drawn.translated(w->mapTo(detail, QPoint(0, 0)));
        EXPECT_FALSE(QRectF(placed).intersects(inDetail)) << "covers \"" << item.text().toStdString() << "\"";
    });
    EXPECT_FALSE(detail->toastView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    model.setToast(std::nullopt);
    EXPECT_TRUE(detail->toastView()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "without a notice the pane below takes the clicks";
}

TEST_F(RootViewTest, OneNavigationMonitorPerAppearance)
{
    EXPECT_EQ(NavigationMonitor::installedCount(), 0);
    auto root = shownRoot();
    EXPECT_EQ(NavigationMonitor::installedCount(), 1);
    root->show();
    EXPECT_EQ(NavigationMonitor::installedCount(), 1) << "a second appearance installs no second monitor";
    root->hide();
    EXPECT_EQ(NavigationMonitor::installedCount(), 0);
    root->show();
    EXPECT_EQ(NavigationMonitor::installedCount(), 1);
    root.reset();
    EXPECT_EQ(NavigationMonitor::installedCount(), 0);
}

// The applications pane lends its search field to the toolbar area, at the top trailing corner; it
// goes with the pane. Opening an application from another pane lands on its installed list.
TEST_F(RootViewTest, ApplicationsPaneSearchFieldAndOpeningAnApplication)
{
    const QString zoom = home.app(QStringLiteral("Applications/Zoom.app"), QStringLiteral("us.zoom.xos"));
    home.app(QStringLiteral("Applications/Figma.app"), QStringLiteral("com.figma.Desktop"));
    AppPaths::defaults()->setValue(QStringLiteral("appsTab"), QStringLiteral("leftovers"));
    auto root = shownRoot();
    model.setPane(Pane::caches);
    model.openApp(zoom);
    auto* hub = qobject_cast<AppsHubView*>(root->detail()->paneView());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->tab(), AppsTab::installed);
    ASSERT_TRUE(test::spinUntil([&] { return hub->uninstallView()->selection() == zoom; }));

    ToolbarSlot* slot = root->detail()->toolbarSlot();
    ASSERT_EQ(slot->item(), hub->uninstallView()->searchField());
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->geometry().right(), root->detail()->width() - 17) << "in the pill's place while it is hidden";
    EXPECT_LT(slot->geometry().bottom(), 40);

    model.setPane(Pane::history);
    EXPECT_EQ(slot->item(), nullptr);
    EXPECT_FALSE(slot->isVisible());
}
