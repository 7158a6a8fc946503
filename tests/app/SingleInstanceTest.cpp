#include "app/SingleInstance.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
// A session bus of the test's own, so nothing is published on the desktop's.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead())
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    /// Another process's connection to the bus.
    QDBusConnection connect(const QString& name)
    {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
} // namespace

TEST(SingleInstance, SecondStartIsRefusedAndBringsTheFirstForward)
{
    test::TestHome home;
    SingleInstance first;
    ASSERT_TRUE(first.acquire());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.contacted());
    EXPECT_TRUE(test::spinUntil([&] { return asked.count() == 1; }));
}

TEST(SingleInstance, LockIsFreeAgainOnceTheHolderIsGone)
{
    test::TestHome home;
    {
        SingleInstance first;
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next;
    EXPECT_TRUE(next.acquire());
}

TEST(SingleInstance, LockLeftByAnEndedProcessIsTakenOver)
{
    test::TestHome home;
    SingleInstance probe;
    // A lock file naming a process that no longer exists, as a crash leaves it.
    home.file(QDir(home.root()).relativeFilePath(probe.lockPath()),
              QByteArray("999999999\nTidora\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(probe.acquire());
}

TEST(SingleInstance, HolderAnswersOnTheSessionBusByItsDesktopId)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    test::TestHome home;
    PrivateBus bus;
    const QString id = QStringLiteral("com.tidora.Tidora");
    {
        SingleInstance first;
        EXPECT_FALSE(first.publish(bus.connect(QStringLiteral("early")), id)) << "only the lock's holder answers";
        ASSERT_TRUE(first.acquire());
        const QDBusConnection own = bus.connect(QStringLiteral("first"));
        ASSERT_TRUE(own.isConnected());
        ASSERT_TRUE(first.publish(own, id));
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QDBusMessage activate =
            QDBusMessage::createMethodCall(id, QStringLiteral("/com/tidora/Tidora"),
                                           QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
        activate << QVariantMap{};
        QDBusPendingCallWatcher reply(bus.connect(QStringLiteral("desktop")).asyncCall(activate));
        ASSERT_TRUE(test::spinUntil([&] { return reply.isFinished(); }));
        EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
        EXPECT_EQ(asked.count(), 1);

        // A Tidora on another home has a lock of its own, but the name stays with the first.
        SingleInstance other(home.path(QStringLiteral("other/.local/share/Tidora")));
        ASSERT_TRUE(other.acquire());
        EXPECT_FALSE(other.publish(bus.connect(QStringLiteral("other")), id));
    }
    SingleInstance next;
    ASSERT_TRUE(next.acquire());
    EXPECT_TRUE(next.publish(bus.connect(QStringLiteral("next")), id)) << "the name went with its holder";
}
