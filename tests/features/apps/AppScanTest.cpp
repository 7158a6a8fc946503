// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppScan.h"
#include "platform/LinuxMetadata.h"

#include "AppsFixture.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {
const QString kOwnId = QStringLiteral("com.tidora.Tidora");

QStringList scannedNames(const QList<InstalledApp>& apps)
{
    QStringList out;
    for (const InstalledApp& a : apps)
        out << a.name;
    return out;
}

const InstalledApp* appNamed(const QList<InstalledApp>& apps, const QString& name)
{
    for (const InstalledApp& a : apps)
        if (a.name == name)
            return &a;
    return nullptr;
}
} // namespace

// What counts as an installed application, over a computer folder ("sys") and the home's folder.
TEST(AppScan, FindsBundlesOneFolderDeepInRootOrder)
{
    test::TestHome h;
    const QString sys = h.dir(QStringLiteral("sys/Applications"));
    h.app(QStringLiteral("sys/Applications/Beta.app"), QStringLiteral("com.example.beta"));
    h.app(QStringLiteral("sys/Applications/Alpha.app"), QStringLiteral("com.example.alpha"));
    h.app(QStringLiteral("sys/Applications/Utilities/Terminal.app"), QStringLiteral("com.example.terminal"));
    h.app(QStringLiteral("sys/Applications/Utilities/Deeper/Inner.app"), QStringLiteral("com.example.inner"));
    h.app(QStringLiteral("sys/Applications/.Hidden.app"), QStringLiteral("com.example.hidden"));
    h.app(QStringLiteral("sys/Applications/.folder/Secret.app"), QStringLiteral("com.example.secret"));
    h.app(QStringLiteral("sys/Applications/Caps.APP"), QStringLiteral("com.example.caps"));
    h.dir(QStringLiteral("sys/Applications/Empty.app"));
    h.plist(QStringLiteral("sys/Applications/NoId.app/Contents/Info.plist"), {{QStringLiteral("CFBundleName"), "x"}});
    h.file(QStringLiteral("sys/Applications/File.app"), 10);
    h.app(QStringLiteral("sys/Applications/Tidora.app"), kOwnId);
    h.app(QStringLiteral("sys/Applications/Safari.app"), QStringLiteral("com.apple.Safari"));
    h.app(QStringLiteral("sys/Applications/My.app Tools.app"), QStringLiteral("com.example.tools"));
    // Special files where the Info.plist should be: no record, and at once.
    const QString fifo = h.dir(QStringLiteral("sys/Applications/Fifo.app/Contents"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo + QStringLiteral("/Info.plist")).constData(), 0600), 0);
    h.dir(QStringLiteral("sys/Applications/Zero.app/Contents"));
    h.symlink(QStringLiteral("sys/Applications/Zero.app/Contents/Info.plist"), QStringLiteral("/dev/zero"));
    const QString real = h.app(QStringLiteral("elsewhere/Real.app"), QStringLiteral("com.example.real"));
    h.symlink(QStringLiteral("Applications/Linked.app"), real);
    h.app(QStringLiteral("Applications/Gamma.app"), QStringLiteral("com.example.gamma"));

    const QList<InstalledApp> apps =
        AppScan::enumerate({sys, h.path(QStringLiteral("Applications"))}, LinuxMetadata::instance(), kOwnId);
    EXPECT_EQ(scannedNames(apps), (QStringList{"Alpha", "Beta", "My Tools", "Terminal", "Gamma", "Linked"}));
    const InstalledApp* terminal = appNamed(apps, QStringLiteral("Terminal"));
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->url, sys + QStringLiteral("/Utilities/Terminal.app"));
    EXPECT_EQ(terminal->bundleID, QStringLiteral("com.example.terminal"));
    EXPECT_FALSE(terminal->size);
    const InstalledApp* linked = appNamed(apps, QStringLiteral("Linked"));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->url, h.path(QStringLiteral("Applications/Linked.app")));
    EXPECT_EQ(linked->bundleID, QStringLiteral("com.example.real"));
}

TEST(AppScan, RecordFields)
{
    test::TestHome h;
    const QString store = h.app(QStringLiteral("Applications/Store.app"), QStringLiteral("com.example.store"),
                                QStringLiteral("Store"), QStringLiteral("2.4.1"));
    h.file(QStringLiteral("Applications/Store.app/Contents/_MASReceipt/receipt"), 100);
    const QString plain = h.app(QStringLiteral("Applications/Plain.app"), QStringLiteral("com.example.plain"));
    h.plist(QStringLiteral("Applications/Numbered.app/Contents/Info.plist"),
            {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.numbered")},
             {QStringLiteral("CFBundleShortVersionString"), 3}});
    h.plist(QStringLiteral("Applications/Bare.app/Contents/Info.plist"),
            {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.bare")}});

    test::FakeMetadata meta;
    const QDateTime added = QDateTime::fromSecsSinceEpoch(1700000000);
    const QDateTime started = QDateTime::fromSecsSinceEpoch(1750000000);
    meta.added.insert(store, added);
    meta.used.insert(store + QStringLiteral("/Contents/MacOS/Store"), started);
    meta.used.insert(store, QDateTime::fromSecsSinceEpoch(1760000000)); // the folder's own: not what counts

    const QList<InstalledApp> apps = AppScan::enumerate({h.path(QStringLiteral("Applications"))}, meta, kOwnId);
    ASSERT_EQ(scannedNames(apps), (QStringList{"Bare", "Numbered", "Plain", "Store"}));
    const InstalledApp& s = apps[3];
    EXPECT_EQ(s.version, QStringLiteral("2.4.1"));
    EXPECT_TRUE(s.fromAppStore);
    EXPECT_EQ(s.installed, added);
    EXPECT_EQ(s.lastUsed, started);
    EXPECT_EQ(apps[0].version, QString()); // no version key
    EXPECT_EQ(apps[1].version, QString()); // a number, not text
    EXPECT_FALSE(apps[0].lastUsed);        // no executable named
    EXPECT_FALSE(apps[2].fromAppStore);
    EXPECT_EQ(apps[2].url, plain);
}

// Last use is when the executable was last read (started), whatever happened to the folder.
TEST(AppScan, LastUseIsTheExecutablesAccessTime)
{
    test::TestHome h;
    h.app(QStringLiteral("Applications/Old.app"), QStringLiteral("com.example.old"));
    const QDateTime eightMonths = QDateTime::currentDateTime().addMonths(-8);
    h.setTimes(QStringLiteral("Applications/Old.app/Contents/MacOS/Old"), eightMonths.addDays(-10), eightMonths);
    const QList<InstalledApp> apps =
        AppScan::enumerate({h.path(QStringLiteral("Applications"))}, LinuxMetadata::instance(), kOwnId);
    ASSERT_EQ(apps.size(), 1);
    ASSERT_TRUE(apps[0].lastUsed);
    EXPECT_EQ(apps[0].lastUsed->toSecsSinceEpoch(), eightMonths.toSecsSinceEpoch());
}
