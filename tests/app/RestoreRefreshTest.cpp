// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleContent.h"
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/review/ReviewStore.h"
#include "platform/RunningApps.h"

#include "support/EndToEnd.h"
#include "support/Settled.h"
#include "support/Spin.h"

#include <QApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

class RestoreRefreshTest : public test::ShellTest {
protected:
    RestoreRefreshTest() : window(model, delegate, &loc, false)
    {
        test::fillSample(home);
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.review().setRunningSource([] { return RunningApps(); });
        AppModel::setCurrent(&model);
        delegate.setEndAction([] {});
        window.show();
    }
    ~RestoreRefreshTest() override { AppModel::setCurrent(nullptr); }

    std::optional<QString> badge(Pane pane) const
    {
        const SidebarRow* row = window.rootView()->sidebar()->row(pane);
        return row ? row->listBadge() : std::nullopt;
    }

    bool reviewHas(const QString& path) const
    {
        for (const ReviewGroup& g : model.review().groups())
            for (const ReviewItem& i : g.items)
                for (const CleanTarget& t : i.targets)
                    if (t.url == path)
                        return true;
        return false;
    }

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window;
};

} // namespace

// A restore from the history brings back what the clean-up took from the screens: the sidebar's
// figures without a visit to each pane, and the finished review's results with the choice made.
TEST_F(RestoreRefreshTest, TheSidebarAndTheReviewShowWhatCameBack)
{
    model.setPane(Pane::downloads);
    ASSERT_TRUE(test::settle(model));
    model.setPane(Pane::review);
    model.review().start(model);
    ASSERT_TRUE(test::spinUntil([&] { return model.review().phase() == ReviewStore::Phase::done; }, 60000));
    ASSERT_TRUE(test::settle(model));
    const qint64 reviewTotal = model.review().total();
    const std::optional<QString> cachesBadge = badge(Pane::caches);
    const std::optional<QString> downloadsBadge = badge(Pane::downloads);
    ASSERT_TRUE(cachesBadge && downloadsBadge) << "the review scanned the caches, the pane the downloads";

    const QString cache = home.path(QStringLiteral("Library/Caches/com.example.sample"));
    ASSERT_TRUE(reviewHas(cache));
    model.caches().setSelected(cache, true);
    CleanRequest request;
    request.title = QStringLiteral("caches");
    CleanTarget target;
    target.url = cache;
    target.size = 1'500'000;
    request.targets = {target};
    model.setRequest(request);
    test::runPendingRequest(model);
    ASSERT_FALSE(QFileInfo::exists(cache));
    ASSERT_FALSE(reviewHas(cache)) << "the clean-up takes it out of the review";
    ASSERT_LT(model.review().total(), reviewTotal);

    model.undo(model.history().entries().first().id);
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo::exists(cache); }));
    ASSERT_TRUE(test::spinUntil([&] { return reviewHas(cache) && !test::modelBusy(model); }, 60000));
    EXPECT_EQ(model.review().total(), reviewTotal);
    EXPECT_EQ(badge(Pane::caches), cachesBadge) << "scanned again without a visit";
    EXPECT_EQ(badge(Pane::downloads), downloadsBadge);
    EXPECT_EQ(model.pane(), Pane::review) << "nothing moved the user";
}
