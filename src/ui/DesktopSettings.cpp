// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DesktopSettings.h"

#include "core/Background.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tidora {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

// The settings followed, each as the portal names it.
const QString kColorScheme = kAppearance + QStringLiteral("/color-scheme");
const QString kContrast = kAppearance + QStringLiteral("/contrast");
const QString kReducedMotion = kAppearance + QStringLiteral("/reduced-motion");
const QString kAnimations = kGnomeInterface + QStringLiteral("/enable-animations");
const QString kTextScaling = kGnomeInterface + QStringLiteral("/text-scaling-factor");
const QString kGnomeHighContrast = kGnomeA11y + QStringLiteral("/high-contrast");
const QString kKdeAnimationFactor = kKde + QStringLiteral("/AnimationDurationFactor");

// The portal may have to be started first; the interface does not wait for it meanwhile.
constexpr int kReadTimeoutMs = 5000;
// Far more than a settings file of a desktop holds.
constexpr qint64 kKdeGlobalsLimit = 1 << 20;

using PortalSettings = QMap<QString, QVariantMap>;

// Values come wrapped in one variant or more, depending on the call.
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Without an address and without the user bus's socket, asking for the session bus would make
// libdbus launch one of its own.
bool sessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// A number the portal may send as a number or, for KDE's settings, as its text.
std::optional<double> number(const QVariant& value)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
} // namespace

DesktopSettings::DesktopSettings(const QDBusConnection& bus, QString kdeGlobals, QObject* parent)
    : QObject(parent), m_bus(bus), m_kdeGlobals(std::move(kdeGlobals))
{
    if (!m_bus.isConnected()) {
        readKdeGlobals();
        return;
    }
    // QtDBus finds the slot's parameter types by name, which Qt 6 knows only once registered.
    qRegisterMetaType<QDBusVariant>();
    qDBusRegisterMetaType<PortalSettings>();
    // Any sender: only the portal speaks on its path and interface, and a portal that starts later
    // is heard too.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString,QString,QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadAll"));
    read << QStringList{kAppearance, kGnomeInterface, kGnomeA11y, kKde};
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(read, kReadTimeoutMs), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // No portal, or an error: the desktop says nothing (beyond what a change may tell later).
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const auto groups = qdbus_cast<PortalSettings>(reply.arguments().constFirst());
            for (auto group = groups.cbegin(); group != groups.cend(); ++group)
                for (auto key = group->cbegin(); key != group->cend(); ++key)
                    m_values.insert(group.key() + QLatin1Char('/') + key.key(), unwrapped(key.value()));
        }
        if (m_values.contains(kKdeAnimationFactor)) {
            m_answered = true;
            recompute();
        } else {
            readKdeGlobals();
        }
    });
}

DesktopSettings& DesktopSettings::shared()
{
    static auto* settings =
        new DesktopSettings(sessionBusExists() ? QDBusConnection::sessionBus() : QDBusConnection(QString()));
    return *settings;
}

QString DesktopSettings::defaultKdeGlobals()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
}

DesktopSettings::Scheme DesktopSettings::fromPortal(uint value)
{
    switch (value) {
    case 1:
        return Scheme::dark;
    case 2:
        return Scheme::light;
    default:
        return Scheme::none;
    }
}

std::optional<double> DesktopSettings::kdeAnimationFactor(const QByteArray& kdeglobals)
{
    bool inKde = false;
    std::optional<double> factor;
    for (QByteArray line : kdeglobals.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inKde = line == "[KDE]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inKde || eq < 0)
            continue;
        QByteArray key = line.left(eq).trimmed();
        // A key may carry flags such as [$i] (immutable).
        if (const qsizetype flags = key.indexOf("[$"); flags >= 0)
            key.truncate(flags);
        if (key.trimmed() != "AnimationDurationFactor")
            continue;
        bool ok = false;
        const double n = line.mid(eq + 1).trimmed().toDouble(&ok);
        factor = ok ? std::optional(n) : std::nullopt;
    }
    return factor;
}

void DesktopSettings::readKdeGlobals()
{
    const QString path = m_kdeGlobals;
    if (path.isEmpty()) {
        m_answered = true;
        recompute();
        return;
    }
    Background::run([path]() -> std::optional<double> {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return kdeAnimationFactor(file.read(kKdeGlobalsLimit));
    }).then(this, [this](std::optional<double> factor) {
        m_kdeFileFactor = factor;
        m_answered = true;
        recompute();
    });
}

void DesktopSettings::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    m_values.insert(group + QLatin1Char('/') + key, unwrapped(value.variant()));
    recompute();
}

void DesktopSettings::recompute()
{
    const auto value = [this](const QString& key) { return m_values.value(key); };

    const Scheme scheme = fromPortal(value(kColorScheme).toUInt());
    const bool contrast = value(kContrast).toUInt() == 1 || value(kGnomeHighContrast).toBool();
    // The portal's word on KDE's speed counts over the file, which may be older.
    const std::optional<double> kdeFactor =
        m_values.contains(kKdeAnimationFactor) ? number(value(kKdeAnimationFactor)) : m_kdeFileFactor;
    const QVariant animations = value(kAnimations);
    const bool reduced = (animations.isValid() && !animations.toBool()) || (kdeFactor && *kdeFactor <= 0) ||
                         value(kReducedMotion).toUInt() == 1;
    const qreal scaling = number(value(kTextScaling)).value_or(1.0);

    if (scheme != m_scheme) {
        m_scheme = scheme;
        Q_EMIT schemeChanged(scheme);
    }
    if (contrast != m_highContrast) {
        m_highContrast = contrast;
        Q_EMIT highContrastChanged(contrast);
    }
    if (reduced != m_reducedMotion) {
        m_reducedMotion = reduced;
        Q_EMIT reducedMotionChanged(reduced);
    }
    if (scaling > 0 && !qFuzzyCompare(scaling, m_textScaling)) {
        m_textScaling = scaling;
        Q_EMIT textScalingChanged(scaling);
    }
}

} // namespace tidora
