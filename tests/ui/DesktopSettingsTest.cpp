// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/PortalBus.h"
#include "support/Spin.h"
#include "support/TestHome.h"
#include "ui/DesktopSettings.h"

#include <QDBusConnection>
#include <optional>

using namespace tidora;
using test::PortalBus;

namespace {

// A key counts only in its own group: the steps below send "color-scheme" under the GNOME group
// and expect nothing to change.
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

class DesktopSettingsTest : public test::UiTest {};

/// What the settings say, in one value to compare.
struct Seen {
    DesktopSettings::Scheme scheme;
    bool contrast;
    bool reduced;
    qreal scaling;
    // Compares field by field, the scaling exactly. That works because 1.0 and 1.25 have exact
    // binary forms.
    bool operator==(const Seen&) const = default;
};

Seen seen(const DesktopSettings& s)
{
    return {s.scheme(), s.highContrast(), s.reducedMotion(), s.textScaling()};
}

// Lets GoogleTest print the fields when a comparison fails. It has to share a namespace with Seen,
// since that is where the lookup searches.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "scheme " << int(s.scheme) << " contrast " << s.contrast << " reduced " << s.reduced << " scaling "
               << s.scaling;
}

} // namespace

TEST_F(DesktopSettingsTest, PortalNumbersName)
{
    struct Case {
        uint value;
        DesktopSettings::Scheme scheme;
    };
    for (const Case& c : {Case{0, DesktopSettings::Scheme::none}, Case{1, DesktopSettings::Scheme::dark},
                          Case{2, DesktopSettings::Scheme::light}, Case{7, DesktopSettings::Scheme::none}})
        EXPECT_EQ(DesktopSettings::fromPortal(c.value), c.scheme) << c.value;
}

// Everything the desktop says at start is read in one go, and each change is followed as it comes.
TEST_F(DesktopSettingsTest, ReadsThePortalAndFollowsEachChange)
{
    PortalBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    // Filled in before the settings object exists, because its one read at the start takes
    // whatever is there by then. The theme name is an extra that the reader has to pass over.
    bus.portal().values[kAppearance] = {{QStringLiteral("color-scheme"), uint(1)},
                                        {QStringLiteral("contrast"), uint(0)}};
    bus.portal().values[kGnome] = {{QStringLiteral("enable-animations"), true},
                                   {QStringLiteral("text-scaling-factor"), 1.25},
                                   {QStringLiteral("gtk-theme"), QStringLiteral("Adwaita")}};
    bus.portal().values[kGnomeA11y] = {{QStringLiteral("high-contrast"), false}};

    // The second argument is the path of KDE's settings file, which plays no part here.
    DesktopSettings settings(bus.connect(QStringLiteral("tidora")), QString());
    ASSERT_TRUE(test::spinUntil([&] { return settings.answered(); }));
    // Animations being enabled means motion is not reduced: the GNOME setting has the opposite
    // sense of the field.
    EXPECT_EQ(seen(settings), (Seen{DesktopSettings::Scheme::dark, false, false, 1.25}));
    EXPECT_EQ(bus.portal().reads, 1) << "one call reads every setting";

    using S = DesktopSettings::Scheme;
    // The last field is the whole state after the step, not just the part that changed, so a
    // change that spills over into another field fails as well.
    struct Step {
        QString group;
        const char* key;
        QVariant value;
        Seen after;
    };
    // The rows build on each other. Reduced motion has three sources here, and each is switched on
    // and back off before the next, so every switch is seen on its own. High contrast has two: the
    // first is taken back, while the second stays on to the end, which is why the later rows all
    // carry it.
    const Step steps[] = {
        {kGnome, "enable-animations", false, {S::dark, false, true, 1.25}},
        {kGnome, "enable-animations", true, {S::dark, false, false, 1.25}},
        // KDE sends its settings as their text; a speed of 0 means no animations at all.
        {kKde, "AnimationDurationFactor", QStringLiteral("0"), {S::dark, false, true, 1.25}},
        {kKde, "AnimationDurationFactor", QStringLiteral("0.5"), {S::dark, false, false, 1.25}},
        {kAppearance, "reduced-motion", uint(1), {S::dark, false, true, 1.25}},
        {kAppearance, "reduced-motion", uint(0), {S::dark, false, false, 1.25}},
        {kGnomeA11y, "high-contrast", true, {S::dark, true, false, 1.25}},
        {kGnomeA11y, "high-contrast", false, {S::dark, false, false, 1.25}},
        {kAppearance, "contrast", uint(1), {S::dark, true, false, 1.25}},
        {kAppearance, "color-scheme", uint(2), {S::light, true, false, 1.25}},
        {kGnome, "text-scaling-factor", 1.0, {S::light, true, false, 1.0}},
        // Settings that are not these, or the same names in other groups, change nothing.
        {kAppearance, "accent-color", uint(1), {S::light, true, false, 1.0}},
        {kGnome, "color-scheme", uint(1), {S::light, true, false, 1.0}},
        {kAppearance, "color-scheme", uint(0), {S::none, true, false, 1.0}},
    };
    for (const Step& step : steps) {
        // A single change signal for one key; the settings have to fold it into what they already
        // know.
        bus.change(step.group, QString::fromLatin1(step.key), step.value);
        // Signals from one sender arrive in order: each step waits for its own result.
        EXPECT_TRUE(test::spinUntil([&] { return seen(settings) == step.after; }))
            << step.group.toStdString() << " " << step.key << " → " << seen(settings);
    }
}

TEST_F(DesktopSettingsTest, ChangesAreAnnouncedOnceEach)
{
    PortalBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    DesktopSettings settings(bus.connect(QStringLiteral("tidora")), QString());
    ASSERT_TRUE(test::spinUntil([&] { return settings.answered(); }));
    QList<bool> reduced;
    // Connected after the first answer, so only the changes sent below are counted.
    QObject::connect(&settings, &DesktopSettings::reducedMotionChanged, &settings, [&](bool on) { reduced << on; });
    bus.change(kGnome, QStringLiteral("enable-animations"), false);
    // Sent as a number here and as text in the steps above, so both forms have to be understood.
    bus.change(kKde, QStringLiteral("AnimationDurationFactor"), 0.0); // reduced already
    bus.change(kGnome, QStringLiteral("enable-animations"), true);
    bus.change(kKde, QStringLiteral("AnimationDurationFactor"), 1.0);
    ASSERT_TRUE(test::spinUntil([&] { return reduced.size() == 2; }));
    // Four changes, two announcements: the first turns reduction on, the second finds it on
    // already, and of the last two only one can turn it off.
    EXPECT_EQ(reduced, (QList<bool>{true, false}));
}

// No portal (or no bus at all): KDE's own settings file still tells its animation speed.
TEST_F(DesktopSettingsTest, WithoutAPortalKdesFileSpeaksForItsAnimations)
{
    test::TestHome home;
    // The same key stands first under another group with the value 1. A reader that took the first
    // match would find animations running; the right one goes on to the 0 under [KDE].
    const QString still = home.file(QStringLiteral("still/kdeglobals"), "[General]\nAnimationDurationFactor=1\n"
                                                                        "[KDE]\nSingleClick=false\n"
                                                                        "AnimationDurationFactor=0\n");
    // A quarter of the usual duration is quick but still animated, so it must not count as
    // reduced.
    const QString lively = home.file(QStringLiteral("lively/kdeglobals"), "[KDE]\nAnimationDurationFactor=0.25\n");

    DesktopSettings noBus(QDBusConnection(QString()), still);
    ASSERT_TRUE(test::spinUntil([&] { return noBus.answered(); }));
    EXPECT_TRUE(noBus.reducedMotion());
    // The file speaks for the animations only; the scheme stays unset.
    EXPECT_EQ(noBus.scheme(), DesktopSettings::Scheme::none);

    DesktopSettings none(QDBusConnection(QString()), home.path(QStringLiteral("nowhere/kdeglobals")));
    ASSERT_TRUE(test::spinUntil([&] { return none.answered(); }));
    // With neither bus nor file the neutral values apply, and for the text scaling that is 1.0,
    // not 0.
    EXPECT_EQ(seen(none), (Seen{DesktopSettings::Scheme::none, false, false, 1.0}));

    // Started only now, so the checks above, which need no bus, still run where the daemon is
    // missing.
    PortalBus bus(false);
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    DesktopSettings alone(bus.connect(QStringLiteral("alone")), lively);
    ASSERT_TRUE(test::spinUntil([&] { return alone.answered(); }));
    EXPECT_FALSE(alone.reducedMotion());
    // Not reduced is also what a missing file gives, so the check before this proves little alone.
    // Together with this file's 0 it shows that the file is read when the portal does not answer.
    DesktopSettings aloneStill(bus.connect(QStringLiteral("alone-still")), still);
    ASSERT_TRUE(test::spinUntil([&] { return aloneStill.answered(); }));
    EXPECT_TRUE(aloneStill.reducedMotion());
}

// The portal's word on KDE's speed counts over the file, which it may have outlived.
TEST_F(DesktopSettingsTest, ThePortalOutranksKdesFile)
{
    PortalBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    test::TestHome home;
    const QString still = home.file(QStringLiteral("kdeglobals"), "[KDE]\nAnimationDurationFactor=0\n");
    // File and portal disagree on purpose, 0 against 1, so the result tells which of them was
    // followed.
    bus.portal().values[kKde] = {{QStringLiteral("AnimationDurationFactor"), QStringLiteral("1")}};
    DesktopSettings settings(bus.connect(QStringLiteral("tidora")), still);
    ASSERT_TRUE(test::spinUntil([&] { return settings.answered(); }));
    EXPECT_FALSE(settings.reducedMotion());
}

TEST(DesktopSettingsKde, AnimationFactorIsReadFromItsGroupOnly)
{
    // An empty factor means the text says nothing usable. It must stay distinct from 0.0, which
    // switches the animations off.
    struct Case {
        const char* text;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", 0.0},
        {"[KDE]\nAnimationDurationFactor=0.5\n", 0.5},
        {"[KDE]\nAnimationDurationFactor[$i]=0\n", 0.0}, // locked by the administrator
        {" [KDE]\n  AnimationDurationFactor = 2 \n", 2.0},
        {"[General]\nAnimationDurationFactor=0\n", std::nullopt},
        {"[KDE][Extra]\nAnimationDurationFactor=0\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=fast\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactorX=0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopSettings::kdeAnimationFactor(QByteArray(c.text)), c.factor) << c.text;
}
