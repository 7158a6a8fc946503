#include "ShellTest.h"

#include "app/DetailArea.h"
#include "app/NavigationMonitor.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "core/CleanRequest.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/settings/AccessStore.h"
#include "ui/ToastView.h"

#include "support/Spin.h"

#include <QDialog>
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
        auto root = std::make_unique<RootView>(model, nullptr);
        root->resize(1240, 800);
        root->show();
        test::spinUntil([] { return false; }, 20);
        return root;
    }

    static CleanRequest request(const QString& title)
    {
        CleanRequest r;
        r.title = title;
        return r;
    }

    AppModel model;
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
    const QWidget* overview = root->detail()->paneView();
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->objectName(), QStringLiteral("placeholder-overview"));

    model.setPane(Pane::history);
    const QWidget* history = root->detail()->paneView();
    EXPECT_EQ(history->objectName(), QStringLiteral("placeholder-history"));
    EXPECT_EQ(root->shownPane(), Pane::history);
    model.setPane(Pane::overview);
    model.setPane(Pane::history);
    EXPECT_NE(root->detail()->paneView(), history) << "not the earlier view again";
    EXPECT_EQ(root->detail()->paneView()->geometry().top(), DetailArea::kToolbarHeight);
}

TEST_F(RootViewTest, NoticeSits86PointsAboveTheBottomCentred)
{
    auto root = shownRoot();
    model.show(Toast::make(QStringLiteral("정리했어요"), Toast::Style::success));
    DetailArea* detail = root->detail();
    QWidget* capsule = detail->toastView()->capsule();
    ASSERT_TRUE(capsule);
    const QRect inDetail(capsule->mapTo(detail, QPoint(0, 0)), capsule->size());
    EXPECT_EQ(detail->height() - (inDetail.y() + inDetail.height()), DetailArea::kToastBottom);
    EXPECT_NEAR(inDetail.center().x(), detail->width() / 2.0, 1.0);

    model.setPane(Pane::caches);
    EXPECT_EQ(detail->toastView()->capsule(), capsule) << "the notice stays while the pane changes";
    EXPECT_FALSE(detail->toastView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    model.setToast(std::nullopt);
    EXPECT_TRUE(detail->toastView()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "without a notice the pane below takes the clicks";
}

TEST_F(RootViewTest, ConfirmationSheetFollowsThePendingRequest)
{
    auto root = shownRoot();
    model.setRequest(request(QStringLiteral("first")));
    QDialog* first = root->confirmSheet();
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);

    // A newer request replaces the sheet; the old one closing must not clear the new request.
    const CleanRequest second = request(QStringLiteral("second"));
    model.setRequest(second);
    QDialog* sheet = root->confirmSheet();
    ASSERT_TRUE(sheet && sheet != first);
    ASSERT_TRUE(model.request());
    EXPECT_EQ(model.request()->id, second.id);

    sheet->reject();
    EXPECT_FALSE(model.request()) << "dismissing the sheet clears the request";
    EXPECT_FALSE(root->confirmSheet());

    model.setRequest(request(QStringLiteral("third")));
    ASSERT_TRUE(root->confirmSheet());
    model.setRequest(std::nullopt);
    EXPECT_FALSE(root->confirmSheet()) << "a withdrawn request takes its sheet along";
}

TEST_F(RootViewTest, RequestPendingBeforeTheViewAppearsIsPresentedWhenItDoes)
{
    model.setRequest(request(QStringLiteral("early")));
    auto root = shownRoot();
    ASSERT_TRUE(root->confirmSheet());
    EXPECT_TRUE(root->confirmSheet()->isVisible());
}

TEST_F(RootViewTest, GuideSheetFollowsTheAccessStore)
{
    auto root = shownRoot();
    model.access().setShowGuide(true);
    QDialog* guide = root->accessGuide();
    ASSERT_TRUE(guide && guide->isVisible());
    guide->reject();
    EXPECT_FALSE(model.access().showGuide());

    model.access().setShowGuide(true);
    ASSERT_TRUE(root->accessGuide());
    model.access().setShowGuide(false);
    EXPECT_FALSE(root->accessGuide());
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
