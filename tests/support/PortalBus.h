// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace tidora::test {

/// The desktop portal's Settings interface as the portal serves it: `ReadAll` answers from `values`
/// (group → key → value), `Read` one value wrapped twice, and `SettingChanged` is sent by `change`.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QMap<QString, QVariantMap> values;
    int reads = 0;

public Q_SLOTS:
    QMap<QString, QVariantMap> ReadAll(const QStringList& groups);
    QDBusVariant Read(const QString& group, const QString& key);

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

/// A D-Bus session bus of the test's own, with the stand-in portal on it unless asked not to, so no
/// real desktop is asked. Without dbus-daemon it is not `ok()` and the test skips.
class PortalBus {
public:
    explicit PortalBus(bool withPortal = true);
    ~PortalBus();
    PortalBus(const PortalBus&) = delete;
    PortalBus& operator=(const PortalBus&) = delete;

    bool ok() const { return !m_address.isEmpty() && m_portalUp; }
    /// A connection of the code under test to this bus, named `name`.
    QDBusConnection connect(const QString& name);
    FakePortalSettings& portal() { return m_portal; }
    /// Stores `value` and tells every listener, as the portal does when a setting changes.
    void change(const QString& group, const QString& key, const QVariant& value);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
    FakePortalSettings m_portal;
    bool m_portalUp = false;
};

} // namespace tidora::test
