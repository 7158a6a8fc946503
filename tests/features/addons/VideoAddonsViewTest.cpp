#include "features/addons/VideoAddonsView.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "ui/EmptyStateView.h"
#include "ui/SegmentedPicker.h"

#include "support/TestHome.h"

#include "ui/CleanButton.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tidora;
using Tab = VideoAddonsView::Tab;

namespace {

MediaAddon item(const char* name, qint64 size = 10)
{
    MediaAddon a;
    a.name = QString::fromUtf8(name);
    a.targets = {QStringLiteral("/x/") + a.name};
    a.targetSizes = {size};
    a.size = size;
    return a;
}

void fill(AddonStore& store)
{
    store.setVendors({{QStringLiteral("Red Giant"), {item("Universe"), item("Looks")}},
                      {QStringLiteral("MotionVFX"), {item("mTitle")}}});
    store.setLeftovers(
        {{QStringLiteral("CoreMelt"),
          {{QStringLiteral("/c/a"), 5, Risk::safe, {}, true}, {QStringLiteral("/c/b"), 7, Risk::check, {}, false}}}});
    TemplateIssue problem;
    problem.level = TemplateIssue::Level::problem;
    TemplateIssue warning;
    warning.level = TemplateIssue::Level::warning;
    store.setIssues({problem, warning});
    store.setScanned(true);
}

} // namespace

TEST(VideoAddonsView, TabsLabelsAndTheStoredChoice)
{
    test::TestHome h;
    AppPaths::defaults()->setValue(QStringLiteral("addonsTab"), QStringLiteral("bogus"));
    AppModel model;
    VideoAddonsView view(model);
    EXPECT_EQ(view.tab(), Tab::vendors) << "an unknown stored value opens the makers tab";
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기"));
    EXPECT_EQ(view.badgeLabel(Tab::diagnose), L("템플릿 진단"));
    fill(model.addons());
    EXPECT_EQ(view.badgeLabel(Tab::leftovers), L("남은 찌꺼기") + QStringLiteral(" 2"));
    EXPECT_EQ(view.badgeLabel(Tab::diagnose), L("템플릿 진단") + QStringLiteral(" 1"));
    EXPECT_EQ(view.tabPicker()->labels()[1], view.badgeLabel(Tab::leftovers));
    view.setTab(Tab::diagnose);
    EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("addonsTab")).toString(), QStringLiteral("diagnose"));
    EXPECT_EQ(view.cards().size(), 2);
    view.setTab(Tab::leftovers);
    EXPECT_EQ(view.cards().size(), 1);
    EXPECT_TRUE(view.cleanButton()->isEnabled());
    VideoAddonsView reopened(model);
    EXPECT_EQ(reopened.tab(), Tab::leftovers);
}

TEST(VideoAddonsView, SearchOpenRuleAndEmptyStates)
{
    test::TestHome h;
    AppModel model;
    VideoAddonsView view(model);
    model.addons().setScanned(true);
    ASSERT_TRUE(view.shownEmptyState());
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("설치된 템플릿·플러그인이 없어요"));
    EXPECT_TRUE(view.searchRow()->isHidden());
    view.setTab(Tab::leftovers);
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("남은 찌꺼기가 없어요"));
    view.setTab(Tab::diagnose);
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("문제를 찾지 못했어요"));
    view.setTab(Tab::vendors);

    fill(model.addons());
    EXPECT_FALSE(view.searchRow()->isHidden());
    EXPECT_EQ(view.cards().size(), 2);
    EXPECT_FALSE(view.cards()[0]->findChild<QWidget*>(QStringLiteral("removeAll"))) << "closed cards build no rows";
    view.toggleVendor(QStringLiteral("red giant"));
    EXPECT_TRUE(view.cards()[0]->findChild<QWidget*>(QStringLiteral("removeAll"))) << "two removable items";
    view.searchField()->setText(QStringLiteral("  "));
    EXPECT_EQ(view.cards().size(), 2) << "spaces filter nothing";
    EXPECT_FALSE(view.clearButton()->isHidden());
    EXPECT_TRUE(view.cards()[1]->findChild<QWidget*>(QStringLiteral("vendorHeader")));
    view.searchField()->setText(QStringLiteral("mtitle"));
    EXPECT_EQ(view.cards().size(), 1);
    view.searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(view.shownEmptyState()->titleLabel()->text(), L("찾는 이름이 없어요"));
}
