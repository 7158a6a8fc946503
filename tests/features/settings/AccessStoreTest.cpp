// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessStore.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// A probe whose answer the test sets; counts how often it was asked.
struct FakeProbe {
    std::shared_ptr<bool> answer = std::make_shared<bool>(false);
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    AccessStore::Probe probe() const
    {
        return [a = answer, c = calls] {
            ++*c;
            return *a;
        };
    }
};
} // namespace

TEST(AccessStore, RefreshReportsOnlyTheMomentAccessIsGained)
{
    struct Case {
        const char* what;
        bool atStart;
        std::vector<bool> answers;          // what the probe says at each refresh
        std::vector<bool> results;          // what each refresh returns
        int changes;                        // grantedChanged signals over all refreshes
    };
    const std::vector<Case> cases = {
        {"present from the start", true, {true}, {false}, 0},
        {"granted later: true once, then false", false, {true, true}, {true, false}, 1},
        {"still missing", false, {false, false}, {false, false}, 0},
        {"revoked while running", true, {false}, {false}, 1},
        {"revoked, then granted again", true, {false, true}, {false, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProbe fake;
        *fake.answer = c.atStart;
        AccessStore store(fake.probe());
        EXPECT_EQ(store.granted(), c.atStart);
        store.setShowGuide(true);
        QSignalSpy changed(&store, &AccessStore::grantedChanged);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            *fake.answer = c.answers[i];
            EXPECT_EQ(store.refresh(), c.results[i]) << "refresh " << i;
            EXPECT_EQ(store.granted(), c.answers[i]);
        }
        EXPECT_EQ(changed.count(), c.changes);
        EXPECT_TRUE(store.showGuide()); // the store never touches the guide flag
    }
}

TEST(AccessStore, BecomingActiveProbesAgainAfterTheNotification)
{
    FakeProbe fake;
    AccessStore store(fake.probe());
    ASSERT_EQ(*fake.calls, 1);
    *fake.answer = true;

    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(store.granted()); // not in the middle of the notification
    ASSERT_TRUE(test::spinUntil([&] { return store.granted(); }));
    EXPECT_EQ(*fake.calls, 2); // the inactive change asked nothing
}

TEST(AccessStore, ActivationAfterTheStoreIsGoneDoesNothing)
{
    FakeProbe fake;
    {
        AccessStore store(fake.probe());
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
    QCoreApplication::processEvents();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    EXPECT_EQ(*fake.calls, 1);
}

// The relauncher must wait for the old process to end and must hand the program path over as one
// argument, whatever characters it holds.
TEST(AccessStore, RelauncherStartsTheProgramOnlyAfterTheProcessEnded)
{
    test::TestHome home;
    const QString marker = home.path(QStringLiteral("started"));
    const QString program = home.file(QStringLiteral("Tidora Apps/티도라 \"new\"; $(boom)/run me"),
                                      QByteArray("#!/bin/sh\nprintf '%s' \"$0\" > '") + marker.toUtf8() +
                                          "'.part && mv '" + marker.toUtf8() + ".part' '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess old; // stands in for the quitting application
    old.start(QStringLiteral("cat"), {});
    ASSERT_TRUE(old.waitForStarted());

    ASSERT_TRUE(AccessStore::startRelauncher(program, old.processId()));
    // While the old process lives nothing starts.
    EXPECT_FALSE(test::spinUntil([&] { return QFile::exists(marker); }, 700));

    old.closeWriteChannel();
    ASSERT_TRUE(old.waitForFinished());
    ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(marker); }, 20000));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(started.readAll()), program);
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("boom"))));
}
