// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace tidora {

/// The desktop's own record of when each application was last used, by desktop file ID: GNOME Shell's
/// application usage file ($XDG_DATA_HOME/gnome-shell/application_state) and KDE Plasma's activity
/// manager database ($XDG_DATA_HOME/kactivitymanagerd/resources/database). Read once per scan through
/// the safe reader; value type, any thread.
class AppUsage {
public:
    /// Which desktop keeps the record.
    enum class Source { none, gnomeShell, kde };

    struct Seen {
        QDateTime when;
        Source source = Source::none;
    };

    static constexpr qint64 kSizeLimit = 4 * 1024 * 1024;
    /// The activity manager's database also holds every document opened; past this it is not read.
    static constexpr qint64 kKdeSizeLimit = 64 * 1024 * 1024;

    /// The records under `dataHome`, both desktops' together (the later date wins); empty when no
    /// desktop keeps any there.
    static AppUsage read(const QString& dataHome);
    /// GNOME Shell's application_state text: each <application id="x.desktop" last-seen="seconds">,
    /// the latest of its contexts.
    static AppUsage parseGnome(const QByteArray& xml);
    /// The activity manager's SQLite database, as bytes: each "applications:<id>" resource's latest
    /// update over every activity. Opened in memory, read-only; a damaged or foreign file gives none.
    static AppUsage parseKde(QByteArray database);

    /// When the application with desktop file ID `desktopId` ("org.gnome.Nautilus.desktop") was last
    /// seen, and by which desktop; nothing when no desktop has a record of it.
    std::optional<Seen> lastUsed(const QString& desktopId) const;
    bool isEmpty() const { return m_seen.isEmpty(); }

private:
    void note(const QString& desktopId, qint64 seconds, Source source);

    struct Record {
        qint64 seconds = 0;
        Source source = Source::none;
    };
    QHash<QString, Record> m_seen;
};

} // namespace tidora
