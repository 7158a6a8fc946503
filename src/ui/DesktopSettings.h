// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <optional>

class QDBusVariant;

namespace tidora {

/// The desktop's own settings that the interface follows, read from the XDG desktop portal's
/// Settings interface (one `ReadAll` at start) and followed through its `SettingChanged` signal. Qt 6.4
/// takes none of them on Linux by itself:
/// - light or dark: `org.freedesktop.appearance` `color-scheme` (1 prefers dark, 2 light, 0 says nothing);
/// - higher contrast: `org.freedesktop.appearance` `contrast` 1, or GNOME's
///   `org.gnome.desktop.a11y.interface` `high-contrast`;
/// - reduced motion: GNOME's `org.gnome.desktop.interface` `enable-animations` false, KDE's animation
///   speed 0 (`org.kde.kdeglobals.KDE` `AnimationDurationFactor`, else the kdeglobals file), or
///   `org.freedesktop.appearance` `reduced-motion` 1;
/// - text scaling: GNOME's `org.gnome.desktop.interface` `text-scaling-factor`.
/// The answers come asynchronously: nothing waits for the portal. Main thread.
class DesktopSettings : public QObject {
    Q_OBJECT
public:
    enum class Scheme { none, dark, light };

    /// Watches the portal on `bus`; `kdeGlobals` is KDE's settings file, read (off the main thread)
    /// only when the portal has no animation speed of KDE's to tell.
    explicit DesktopSettings(const QDBusConnection& bus, QString kdeGlobals = defaultKdeGlobals(),
                             QObject* parent = nullptr);

    /// The one that follows the session bus, made on first use.
    static DesktopSettings& shared();
    /// $XDG_CONFIG_HOME/kdeglobals.
    static QString defaultKdeGlobals();

    Scheme scheme() const { return m_scheme; }
    bool highContrast() const { return m_highContrast; }
    bool reducedMotion() const { return m_reducedMotion; }
    /// 1 when the desktop says nothing.
    qreal textScaling() const { return m_textScaling; }
    /// Everything there is to read has been read (the portal answered, or there is none).
    bool answered() const { return m_answered; }

    /// The portal's number for a scheme; anything else is none.
    static Scheme fromPortal(uint value);
    /// KDE's animation speed in a kdeglobals file's text ([KDE] AnimationDurationFactor), if it is set.
    static std::optional<double> kdeAnimationFactor(const QByteArray& kdeglobals);

Q_SIGNALS:
    void schemeChanged(tidora::DesktopSettings::Scheme scheme);
    void highContrastChanged(bool on);
    void reducedMotionChanged(bool reduced);
    void textScalingChanged(qreal factor);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void readKdeGlobals();
    void recompute();

    QDBusConnection m_bus;
    QString m_kdeGlobals;
    /// The settings heard so far, by "group/key".
    QHash<QString, QVariant> m_values;
    std::optional<double> m_kdeFileFactor;
    Scheme m_scheme = Scheme::none;
    bool m_highContrast = false;
    bool m_reducedMotion = false;
    qreal m_textScaling = 1;
    bool m_answered = false;
};

} // namespace tidora
