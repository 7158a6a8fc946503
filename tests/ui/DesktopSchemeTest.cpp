/*
 * Checks how the desktop's light or dark preference reaches DesktopScheme over D-Bus, without
 * touching the real session. PrivateBus runs a dbus-daemon of its own and hands out named
 * connections to it: a FakePortal answers on one, and the DesktopScheme under test listens on
 * another. The starting value comes from a call and later ones from signals, so the tests turn the
 * event loop until each has arrived. The portal must be registered before the DesktopScheme is
 * made. If the daemon cannot be started the address stays empty, and the tests that need a bus are
 * skipped.
 */
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/DesktopScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tidora;

namespace {

/// The desktop portal's settings, as the portal answers them.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Unsigned on purpose: the C++ type decides the D-Bus type that is sent, and the tests'
    // signals carry a uint as well. The starting 1 stands for dark.
    uint scheme = 1;

public Q_SLOTS:
    // `Read` answers with the value wrapped twice.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // Other settings get a text in the same double wrapping, not a D-Bus error.
        if (group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

/// A bus of the test's own, so no real desktop is asked.
class PrivateBus {
public:
    // Each failure returns early and leaves the address empty, which is the one sign of it the
    // tests look at.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // The daemon picks a socket name inside the temporary directory. The policy lets any
        // connection own any name; without that the fake could not register as the portal.
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                     "<listen>unix:dir=" +
                     QFile::encodeName(m_dir.path()) +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                     "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the text to disk before the daemon reads it.
        config.close();
        // Kept in the foreground, the daemon stays this process's own child, so kill() in the
        // destructor reaches it. It prints its address on standard output, where readLine() picks
        // it up.
        m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                QStringLiteral("--config-file=") + config.fileName()});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process. Two tests use the name "tidora", so
        // it has to be released before the next bus connects under it.
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // The name is Qt's local label, not a name on the bus. Two different labels give two separate
    // connections, so portal and client talk through the daemon as two programs would.
    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    // Declared before the process and so destroyed after it: the directory holds the daemon's
    // configuration and socket.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QStringList m_names;
};

class DesktopSchemeTest : public test::UiTest {};

} // namespace

TEST_F(DesktopSchemeTest, PortalNumbersName)
{
    struct Case {
        uint value;
        DesktopScheme::Scheme scheme;
    };
    for (const Case& c : {Case{0, DesktopScheme::Scheme::none}, Case{1, DesktopScheme::Scheme::dark},
                          Case{2, DesktopScheme::Scheme::light}, Case{7, DesktopScheme::Scheme::none}})
        EXPECT_EQ(DesktopScheme::fromPortal(c.value), c.scheme) << c.value;
}

// The desktop's preference is read when Tidora starts and followed when the user changes it.
TEST_F(DesktopSchemeTest, ReadsThePortalAndFollowsItsChanges)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    QDBusConnection portalSide = bus.connect(QStringLiteral("portal"));
    ASSERT_TRUE(portalSide.isConnected());
    FakePortal portal;
    ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(portalSide.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

    DesktopScheme scheme(bus.connect(QStringLiteral("tidora")));
    QList<DesktopScheme::Scheme> seen;
    // Connected before the event loop turns, because the first answer is announced too and has to
    // open the list.
    QObject::connect(&scheme, &DesktopScheme::schemeChanged, &scheme,
                     [&](DesktopScheme::Scheme s) { seen << s; });
    ASSERT_TRUE(test::spinUntil([&] { return scheme.answered(); }));
    EXPECT_EQ(scheme.scheme(), DesktopScheme::Scheme::dark);

    // The fake's own scheme stays 1, so light can only come from the value carried by the signal,
    // not from asking again.
    Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                                 QDBusVariant(uint(2)));
    ASSERT_TRUE(test::spinUntil([&] { return scheme.scheme() == DesktopScheme::Scheme::light; }));
    // Other settings are not the colour scheme.
    Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
                                 QDBusVariant(uint(1)));
    Q_EMIT portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"),
                                 QDBusVariant(uint(1)));
    // Signals from one sender arrive in order: once a real change that follows them is heard, the two
    // above have been heard and passed over.
    Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                                 QDBusVariant(uint(0)));
    ASSERT_TRUE(test::spinUntil([&] { return scheme.scheme() == DesktopScheme::Scheme::none; }));
    // The list shows what the last value cannot: had one of the two foreign settings been taken
    // for the scheme, a dark would stand between light and none.
    EXPECT_EQ(seen, (QList<DesktopScheme::Scheme>{DesktopScheme::Scheme::dark, DesktopScheme::Scheme::light,
                                                  DesktopScheme::Scheme::none}));
}

TEST_F(DesktopSchemeTest, WithoutAPortalTheDesktopSaysNothing)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    // Nobody owns the portal's name on this bus, so the call fails. A failure has to count as an
    // answer, or this wait would never be met.
    DesktopScheme scheme(bus.connect(QStringLiteral("alone")));
    ASSERT_TRUE(test::spinUntil([&] { return scheme.answered(); }));
    EXPECT_EQ(scheme.scheme(), DesktopScheme::Scheme::none);

    // With no connection there is no reply to wait for, so the answer must be there straight after
    // construction.
    DesktopScheme noBus{QDBusConnection(QString())};
    EXPECT_TRUE(noBus.answered());
    EXPECT_EQ(noBus.scheme(), DesktopScheme::Scheme::none);
}

#include "DesktopSchemeTest.moc"
