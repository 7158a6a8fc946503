#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace tidora {

/// The desktop's own record of when each application was last used, by desktop file ID: GNOME Shell's
/// application usage file ($XDG_DATA_HOME/gnome-shell/application_state). Read once per scan
/// through the safe reader; value type, any thread.
class AppUsage {
public:
    /// Where an application's last-used date came from.
    enum class Source { none, gnomeShell, accessTime };

    static constexpr qint64 kSizeLimit = 4 * 1024 * 1024;

    /// The records under `dataHome`; empty when the desktop keeps none there.
    static AppUsage read(const QString& dataHome);
    /// GNOME Shell's application_state text: each <application id="x.desktop" last-seen="seconds">,
    /// the latest of its contexts.
    static AppUsage parseGnome(const QByteArray& xml);

    /// When the application with desktop file ID `desktopId` ("org.gnome.Nautilus.desktop") was last
    /// seen; nothing when the desktop has no record of it.
    std::optional<QDateTime> lastUsed(const QString& desktopId) const;
    bool isEmpty() const { return m_seen.isEmpty(); }

private:
    QHash<QString, qint64> m_seen;
};

} // namespace tidora
