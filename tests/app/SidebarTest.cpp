// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTest.h"

#include "app/Sidebar.h"
#include "app/SidebarRow.h"
#include "core/TextSize.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "ui/ActivityIndicator.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
class SidebarTest : public test::ShellTest {
protected:
    std::unique_ptr<Sidebar> shown()
    {
        auto sidebar = std::make_unique<Sidebar>(model);
        sidebar->resize(sidebar->width(), 800);
        sidebar->show();
        return sidebar;
    }

    static QList<Pane> panesOf(const Sidebar& s)
    {
        QList<Pane> panes;
        for (const SidebarRow* r : s.rows())
            panes << r->pane();
        return panes;
    }

    static QList<Pane> selected(const Sidebar& s)
    {
        QList<Pane> panes;
        for (const SidebarRow* r : s.rows())
            if (r->isSelected())
                panes << r->pane();
        return panes;
    }

    AppModel model;
};
} // namespace

TEST_F(SidebarTest, RowsSelectTheirPaneAndSettingsIsTheFooter)
{
    auto sidebar = shown();
    EXPECT_EQ(panesOf(*sidebar), (QList<Pane>{Pane::overview, Pane::review, Pane::apps, Pane::caches, Pane::downloads,
                                              Pane::screenshots, Pane::largeFiles, Pane::history}));
    EXPECT_EQ(sidebar->sectionTitles(), (QStringList{QStringLiteral("정리"), QStringLiteral("상태")}));
    EXPECT_EQ(selected(*sidebar), QList<Pane>{Pane::overview});

    QTest::mouseClick(sidebar->row(Pane::caches), Qt::LeftButton);
    EXPECT_EQ(model.pane(), Pane::caches);
    EXPECT_EQ(selected(*sidebar), QList<Pane>{Pane::caches});

    QTest::keyClick(sidebar.get(), Qt::Key_Down);
    EXPECT_EQ(model.pane(), Pane::downloads) << "arrow keys move through the rows";
    QTest::keyClick(sidebar.get(), Qt::Key_Up);
    QTest::keyClick(sidebar.get(), Qt::Key_Up);
    EXPECT_EQ(model.pane(), Pane::apps);

    QTest::mouseClick(sidebar->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(model.pane(), Pane::settings);
    EXPECT_TRUE(selected(*sidebar).isEmpty()) << "settings has no row to select";
}

TEST_F(SidebarTest, OptionalPaneRowComesAndGoesWithTheCurrentPane)
{
    auto sidebar = shown();
    model.setPane(Pane::backups);
    ASSERT_TRUE(sidebar->row(Pane::backups));
    EXPECT_EQ(sidebar->sectionTitles().last(), QStringLiteral("더 보기"));

    // Clicking another row rebuilds the list under the clicked row's feet.
    QTest::mouseClick(sidebar->row(Pane::history), Qt::LeftButton);
    EXPECT_EQ(model.pane(), Pane::history);
    EXPECT_FALSE(sidebar->row(Pane::backups));
    EXPECT_EQ(sidebar->sectionTitles().size(), 2);

    model.setDiscovered({Pane::finalCut});
    EXPECT_TRUE(sidebar->row(Pane::finalCut));
}

TEST_F(SidebarTest, BadgeMovesBesideTheSpinnerWhileTheStoreScans)
{
    auto sidebar = shown();
    CacheItem item;
    item.url = QStringLiteral("/c");
    item.size = 2'000'000;
    model.caches().setItems({item});
    model.caches().setScanned(true);
    SidebarRow* row = sidebar->row(Pane::caches);
    ASSERT_TRUE(row->listBadge());
    EXPECT_FALSE(row->busyText());
    EXPECT_FALSE(row->spinner()->isVisible());

    model.caches().setIsScanning(true);
    EXPECT_FALSE(row->listBadge()) << "no list badge while busy";
    EXPECT_EQ(row->busyText(), row->badge());
    EXPECT_TRUE(row->spinner()->isVisible());

    model.caches().setIsScanning(false);
    EXPECT_TRUE(row->listBadge());
    EXPECT_FALSE(row->spinner()->isVisible());
}

TEST_F(SidebarTest, LargerTextScalesRowFontsAndWidth)
{
    struct Case {
        bool large;
        int width;
        qreal label;
        qreal busy;
    };
    for (const Case c : {Case{false, 248, 13, 12}, Case{true, 285, 14.95, 13.8}}) {
        TextSize::shared().setLarge(c.large);
        auto sidebar = shown();
        EXPECT_EQ(sidebar->width(), c.width);
        const SidebarRow* row = sidebar->row(Pane::caches);
        EXPECT_NEAR(QFontInfo(row->labelFont()).pixelSize(), c.label, 1.0);
        EXPECT_NEAR(QFontInfo(row->busyFont()).pixelSize(), c.busy, 1.0);
        EXPECT_EQ(row->busyFont().weight(), QFont::Medium);
    }
    TextSize::shared().setLarge(false);
}
