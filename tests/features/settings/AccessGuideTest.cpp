// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessGuide.h"
#include "features/settings/PermissionPicture.h"
#include "features/settings/SwitchToggle.h"

#include "AccessFixture.h"
#include "core/AppPaths.h"
#include "features/caches/CacheStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/settings/Attention.h"
#include "features/settings/PingRing.h"
#include "features/trash/TrashStore.h"
#include "support/Spin.h"
#include "ui/GradientButton.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tidora;

namespace {

class AccessGuideTest : public test::AccessFixture {
protected:
    /// A guide whose beat only moves when the test calls tick().
    std::unique_ptr<AccessGuide> makeGuide()
    {
        auto guide = std::make_unique<AccessGuide>(model);
        guide->clock()->stop();
        guide->setReveal([this](const QString& path) { revealed << path; });
        return guide;
    }

    /// Stores that have scanned and a recent quick scan, so invalidation shows.
    void markScanned()
    {
        model.caches().setScanned(true);
        model.fcp().setScanned(true);
        model.setLastScan(QDateTime::currentDateTime());
    }

    QStringList revealed;
};

TEST_F(AccessGuideTest, BeatsOnceASecondUntilTheTestTakesOver)
{
    AccessGuide guide(model);
    EXPECT_TRUE(guide.clock()->isActive());
    EXPECT_EQ(guide.clock()->interval(), 1000);
}

TEST_F(AccessGuideTest, AccessAlreadyGrantedFinishesOnTheFirstTickAndOnlyOnce)
{
    setAccess(true);
    model.access().refresh();
    markScanned();
    auto guide = makeGuide();
    EXPECT_FALSE(guide->isDone());
    EXPECT_FALSE(model.trash().running());

    guide->tick();
    EXPECT_TRUE(guide->isDone());
    EXPECT_TRUE(guide->stepsView()->isHidden());
    EXPECT_FALSE(guide->confirmationView()->isHidden());
    EXPECT_FALSE(model.caches().scanned());
    EXPECT_FALSE(model.fcp().scanned());
    EXPECT_FALSE(model.lastScan());
    // The Trash is measured again without the guide waiting for it (a quick measurement may
    // already have finished when the tick returns).
    EXPECT_TRUE(model.trash().running() || model.trash().loaded());
    ASSERT_TRUE(test::spinUntil([&] { return model.trash().loaded(); }));

    // Later ticks still probe, but nothing is invalidated a second time.
    markScanned();
    guide->tick();
    guide->tick();
    EXPECT_TRUE(model.caches().scanned());
    EXPECT_TRUE(model.lastScan());
}

TEST_F(AccessGuideTest, AccessNoticedFirstByTheActivationProbeStillFinishes)
{
    auto guide = makeGuide();
    guide->tick();
    EXPECT_FALSE(guide->isDone());

    setAccess(true);
    EXPECT_TRUE(model.access().refresh()); // the became-active probe; its answer goes nowhere
    markScanned();
    guide->tick(); // this refresh answers false: nothing new
    EXPECT_TRUE(guide->isDone());
    EXPECT_FALSE(model.caches().scanned());
}

TEST_F(AccessGuideTest, AccessGainedDuringTheGuideFinishes)
{
    auto guide = makeGuide();
    for (int i = 0; i < 5; ++i)
        guide->tick();
    EXPECT_FALSE(guide->isDone());
    setAccess(true);
    guide->tick();
    EXPECT_TRUE(guide->isDone());
}

TEST_F(AccessGuideTest, AccessRevokedOnTheConfirmationChangesNothing)
{
    setAccess(true);
    auto guide = makeGuide();
    guide->tick();
    ASSERT_TRUE(guide->isDone());
    setAccess(false);
    guide->tick();
    EXPECT_FALSE(model.access().granted());
    EXPECT_TRUE(guide->isDone());
    EXPECT_FALSE(guide->confirmationView()->isHidden());
}

// A folder's permission counts at the very next probe, so waiting long never turns into an offer to
// reopen Tidora: the waiting line stays, and the only buttons are the folder's and "나중에".
TEST_F(AccessGuideTest, TheWaitingLineStaysHoweverLongItWaits)
{
    struct Case {
        const char* what;
        std::vector<int> pressesAt; // tick numbers before which the button is pressed
        int ticks;
    };
    const Case cases[] = {
        {"never pressed", {}, 60},
        {"pressed at the start", {0}, 60},
        {"pressed twice, 15 ticks apart", {0, 15}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto guide = makeGuide();
        for (int tick = 0; tick < c.ticks; ++tick) {
            if (std::find(c.pressesAt.begin(), c.pressesAt.end(), tick) != c.pressesAt.end())
                guide->settingsButton()->click();
            guide->tick();
            ASSERT_TRUE(guide->waitingLine()->isVisibleTo(guide.get())) << "tick " << tick + 1;
        }
        EXPECT_FALSE(guide->isDone());
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* b : guide->stepsView()->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(guide.get()))
                buttons << b;
        EXPECT_EQ(buttons, (QList<QAbstractButton*>{guide->settingsButton(), guide->laterButton()}));
    }
}

// With no folder refusing, the guide points at the home folder, which exists, never at a Library
// folder a Linux home does not have.
TEST_F(AccessGuideTest, NothingRefusingPointsAtTheHome)
{
    ASSERT_FALSE(QFileInfo::exists(home.path(QStringLiteral("Library"))));
    EXPECT_EQ(AccessGuide::folderToOpen(), home.root());
    auto guide = makeGuide();
    EXPECT_EQ(guide->permissionsPicture()->folderName(), QFileInfo(home.root()).fileName());
    guide->settingsButton()->click();
    EXPECT_EQ(revealed, QStringList{home.root()});
}

TEST_F(AccessGuideTest, PressingSettingsStopsTheHighlightAndShowsTheFolder)
{
    auto guide = makeGuide();
    GradientButton* settings = guide->settingsButton();
    ASSERT_TRUE(Attention::of(settings));
    EXPECT_TRUE(Attention::of(settings)->isOn());
    EXPECT_TRUE(Attention::of(settings)->ring());

    settings->click();
    EXPECT_TRUE(guide->openedSettings());
    // No privacy setting to open: the folder to give read permission is shown instead.
    EXPECT_EQ(revealed, QStringList{AccessGuide::folderToOpen()});
    EXPECT_FALSE(Attention::of(settings)->isOn());
    EXPECT_FALSE(Attention::of(settings)->ring());

    // A new press starts the count over.
    guide->tick();
    guide->tick();
    settings->click();
    EXPECT_EQ(guide->waited(), 0);
    EXPECT_EQ(revealed.size(), 2);
}

// The picture is of the folder's permissions, flipping between no access and reading its files;
// nothing in the guide is a Mac switch or something to drag into a list.
TEST_F(AccessGuideTest, ThePermissionsPictureFlipsOnEveryTick)
{
    auto guide = makeGuide();
    ASSERT_NE(guide->permissionsPicture(), nullptr);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        guide->tick();
        seen.push_back(guide->toggleDemo());
        EXPECT_EQ(guide->permissionsPicture()->granted(), guide->toggleDemo());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(guide->findChildren<SwitchToggle*>().isEmpty());
    for (const QWidget* w : guide->findChildren<QWidget*>())
        EXPECT_NE(w->cursor().shape(), Qt::OpenHandCursor) << "nothing to drag";
}

TEST_F(AccessGuideTest, EscapeLeavesTheStepsAndReturnConfirms)
{
    auto guide = makeGuide();
    QSignalSpy dismissed(guide.get(), &AccessGuide::dismissRequested);
    QTest::keyClick(guide.get(), Qt::Key_Return); // no default button on the steps
    EXPECT_EQ(dismissed.count(), 0);
    QTest::keyClick(guide.get(), Qt::Key_Escape);
    EXPECT_EQ(dismissed.count(), 1);

    setAccess(true);
    guide->tick();
    ASSERT_TRUE(guide->isDone());
    QTest::keyClick(guide.get(), Qt::Key_Return);
    EXPECT_EQ(dismissed.count(), 2);
}

TEST_F(AccessGuideTest, LargeTextKeepsTheSheetWidth)
{
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    auto guide = makeGuide();
    guide->adjustSize();
    EXPECT_EQ(guide->width(), AccessGuide::kWidth);
}

} // namespace
