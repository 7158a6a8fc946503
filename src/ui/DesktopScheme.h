#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusVariant;

namespace tidora {

/// The desktop's light or dark preference, read from the XDG desktop portal's appearance setting
/// (`org.freedesktop.appearance` `color-scheme`: 1 prefers dark, 2 light, 0 or no portal says
/// nothing) and followed through the portal's change signal. Qt 6.4 takes no such hint on Linux,
/// so without this the interface stayed light on a dark desktop. The answer comes asynchronously:
/// nothing waits for the portal. Main thread.
class DesktopScheme : public QObject {
    Q_OBJECT
public:
    enum class Scheme { none, dark, light };

    /// Watches the portal on `bus`.
    explicit DesktopScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    /// The one that follows the session bus, made on first use.
    static DesktopScheme& shared();

    Scheme scheme() const { return m_scheme; }
    /// The portal has answered (or said it has no answer).
    bool answered() const { return m_answered; }
    /// The portal's number for a scheme; anything else is none.
    static Scheme fromPortal(uint value);

Q_SIGNALS:
    void schemeChanged(tidora::DesktopScheme::Scheme scheme);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setScheme(Scheme scheme);

    QDBusConnection m_bus;
    Scheme m_scheme = Scheme::none;
    bool m_answered = false;
};

} // namespace tidora
