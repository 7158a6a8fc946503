// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace tidora {

/// The application bundle's information keys (version, web site, update feed, signing key, check
/// schedule), read from an INI file: the embedded ":/resources/Info.ini" for the running program.
/// An immutable value; any thread may read it.
class AppInfo {
public:
    AppInfo() = default;
    /// Reads `path`; a missing or unreadable file gives a bundle without keys.
    static AppInfo fromFile(const QString& path);
    static AppInfo fromValues(QHash<QString, QString> values);
    /// The embedded info of this program, read once.
    static const AppInfo& main();

    /// The text under `key`, or nothing when the key is absent or holds an empty text.
    std::optional<QString> string(const QString& key) const;
    /// `fallback` when the key is absent or does not read as a whole number.
    qint64 integer(const QString& key, qint64 fallback) const;
    /// "true"/"yes"/"1" and "false"/"no"/"0" (any case); `fallback` otherwise.
    bool boolean(const QString& key, bool fallback) const;

private:
    QHash<QString, QString> m_values;
};

} // namespace tidora
