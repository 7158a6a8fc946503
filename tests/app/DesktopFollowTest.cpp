// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTest.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "core/Loc.h"
#include "features/AppModel.h"
#include "features/trash/TrashCan.h"
#include "features/trash/TrashTone.h"
#include "support/PortalBus.h"
#include "support/Settled.h"
#include "support/Spin.h"
#include "ui/AppStyle.h"
#include "ui/BreathingGlow.h"
#include "ui/DesktopSettings.h"
#include "ui/Fonts.h"
#include "ui/Loop.h"
#include "ui/Palette.h"
#include "ui/ShimmerBand.h"
#include "ui/SystemColors.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tidora;

namespace {

const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");

/// A window that follows a desktop of the test's own, with motion on to begin with; the desktop's
/// settings are put back afterwards.
class DesktopFollowTest : public test::ShellTest {
protected:
    DesktopFollowTest() { Motion::setEnabled(true); }
    ~DesktopFollowTest() override
    {
        Motion::setReducedByDesktop(false);
        AppStyle::setHighContrast(false);
        AppStyle::setDesktopTextScale(1);
    }

    /// Animations of `root` and below that are running now.
    static int runningAnimations(const QObject& root)
    {
        int running = 0;
        for (const QAbstractAnimation* a : root.findChildren<QAbstractAnimation*>())
            running += a->state() == QAbstractAnimation::Running;
        return running;
    }

    test::PortalBus bus;
};

} // namespace

// With the desktop asking for reduced motion nothing moves on its own: the endless movements (the
// breathing glow, the shimmer, the pulsing search, the Trash's lid) stand still and whatever was on
// its way is at its end. They move again when the desktop allows it, without a restart.
TEST_F(DesktopFollowTest, WithReducedMotionNothingMovesOnItsOwn)
{
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    bus.portal().values[kGnomeInterface] = {{QStringLiteral("enable-animations"), true}};
    DesktopSettings desktop(bus.connect(QStringLiteral("tidora")), QString());
    ASSERT_TRUE(test::spinUntil([&] { return desktop.answered(); }));
    AppStyle::followDesktop(desktop);

    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window(model, delegate, &loc, false);
    window.show();
    model.setPane(Pane::review); // its search symbol pulses until a review is started
    test::settle(model);
    QWidget extras;
    auto* column = new QVBoxLayout(&extras);
    auto* button = new QPushButton(QStringLiteral("Tidora"));
    column->addWidget(button);
    BreathingGlow* glow = BreathingGlow::over(button);
    auto* shimmer = new ShimmerBand;
    shimmer->setMinimumSize(200, 20);
    column->addWidget(shimmer);
    auto* can = new TrashCan(0.5, TrashTone::violet(), 46, true);
    column->addWidget(can);
    extras.show();
    ASSERT_TRUE(test::spinUntil([&] { return Loop::tickingCount() >= 3; })) << Loop::tickingCount();
    ASSERT_TRUE(can->lidLoopRunning());

    bus.change(kGnomeInterface, QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(test::spinUntil([&] { return !Motion::enabled(); }));
    EXPECT_EQ(Loop::tickingCount(), 0) << "no endless movement goes on";
    EXPECT_EQ(runningAnimations(window) + runningAnimations(extras), 0) << "nothing is on its way";
    EXPECT_FALSE(can->lidLoopRunning());
    EXPECT_FALSE(can->lidOpen());
    EXPECT_DOUBLE_EQ(glow->glowOpacity(), 0.19) << "the glow rests in the middle of its breath";
    // Whatever starts now is at its end at once.
    model.setPane(Pane::caches);
    EXPECT_EQ(runningAnimations(window), 0);
    model.setPane(Pane::review);
    test::settle(model);
    EXPECT_EQ(Loop::tickingCount(), 0);

    bus.change(kGnomeInterface, QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(test::spinUntil([&] { return Motion::enabled(); }));
    EXPECT_GE(Loop::tickingCount(), 2) << "the glow and the shimmer go on";
    EXPECT_TRUE(can->lidLoopRunning());
}

// Higher contrast draws text and lines stronger, and the desktop's text-scaling factor makes the
// text larger (Qt does not apply it by itself off X11); the window is built anew for each.
TEST_F(DesktopFollowTest, ContrastAndTextScalingReachTheWindow)
{
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    DesktopSettings desktop(bus.connect(QStringLiteral("tidora")), QString());
    ASSERT_TRUE(test::spinUntil([&] { return desktop.answered(); }));
    AppStyle::followDesktop(desktop);
    AppModel model;
    AppDelegate delegate{[] {}};
    Loc loc;
    MainWindow window(model, delegate, &loc, false);
    window.show();
    const QString plain = window.contentIdentity();
    const qreal ordinaryInk = SystemColors::primary().alphaF();
    const qreal ordinaryLine = SystemColors::separator().alphaF();
    const int ordinaryPixels = QFontInfo(Fonts::body()).pixelSize();

    bus.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), uint(1));
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == plain + QStringLiteral("-contrast"); }));
    EXPECT_GT(SystemColors::primary().alphaF(), ordinaryInk);
    EXPECT_GT(SystemColors::separator().alphaF(), ordinaryLine * 3);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::black));

    ASSERT_FALSE(AppStyle::platformScalesText()) << "offscreen, as on Wayland";
    bus.change(kGnomeInterface, QStringLiteral("text-scaling-factor"), 1.25);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity().endsWith(QStringLiteral("-text1.25")); }));
    EXPECT_NEAR(QFontInfo(Fonts::body()).pixelSize(), ordinaryPixels * 1.25, 1);
    EXPECT_NEAR(QFontInfo(QApplication::font()).pixelSize(), ordinaryPixels * 1.25, 1);

    bus.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), uint(0));
    bus.change(kGnomeInterface, QStringLiteral("text-scaling-factor"), 1.0);
    ASSERT_TRUE(test::spinUntil([&] { return window.contentIdentity() == plain; }));
    EXPECT_DOUBLE_EQ(SystemColors::primary().alphaF(), ordinaryInk);
}
