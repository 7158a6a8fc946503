// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PortalBus.h"

#include <QDBusMetaType>
#include <QFile>
#include <QStandardPaths>

namespace tidora::test {

// Gives tests a private session bus: the constructor writes a configuration into a temporary
// folder, starts dbus-daemon on it and reads the bus address from its output. Unless told
// otherwise, it then puts the settings object on that bus over a connection of its own. Code under
// test joins through connect(), its queries are answered from `values` and counted in `reads`, and
// change() updates the same map before signalling.
QMap<QString, QVariantMap> FakePortalSettings::ReadAll(const QStringList& groups)
{
    ++reads;
    QMap<QString, QVariantMap> out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (groups.isEmpty() || groups.contains(it.key()))
            out.insert(it.key(), it.value());
    return out;
}

QDBusVariant FakePortalSettings::Read(const QString& group, const QString& key)
{
    ++reads;
    // A missing group or key falls back to a QString, since an invalid QVariant cannot be sent
    // over D-Bus.
    const QVariant value = values.value(group).value(key, QString());
    return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
}

PortalBus::PortalBus(bool withPortal)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !m_dir.isValid())
        return;
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                 "<listen>unix:dir=" +
                 QFile::encodeName(m_dir.path()) +
                 "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                 "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--config-file=") + config.fileName()});
    // The address line on standard output is awaited for up to 10 seconds; on failure m_address
    // stays empty and ok() is false.
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (!withPortal) {
        // With no portal wanted, ok() depends on the address alone.
        m_portalUp = true;
        return;
    }
    // QtDBus can only marshal ReadAll's nested map once its type is registered.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    QDBusConnection side = connect(QStringLiteral("portal"));
    m_portalUp = side.isConnected() && side.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                 side.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

PortalBus::~PortalBus()
{
    // Qt keeps named connections process-wide, so they must be dropped by name; the daemon is then
    // reaped before its folder is removed.
    for (const QString& name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QDBusConnection PortalBus::connect(const QString& name)
{
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}

void PortalBus::change(const QString& group, const QString& key, const QVariant& value)
{
    // Stored before the signal, so a listener that reads back at once gets the new value.
    m_portal.values[group].insert(key, value);
    Q_EMIT m_portal.SettingChanged(group, key, QDBusVariant(value));
}

} // namespace tidora::test
