// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LaunchCommand.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// One desktop entry (a ".desktop" file) as freedesktop.org's Desktop Entry rules (version 1.5) read
/// it: the keys of its [Desktop Entry] group, string values unescaped, the name in the interface
/// language. Other products' files: read through the safe reader (regular files only, a size cap), so
/// a huge, binary or special file, or a link loop, in its place reads as no entry. Value type; any
/// thread.
struct DesktopEntry {
    /// Past this an entry is not what it claims to be (real ones stay below 100 KB).
    static constexpr qint64 kSizeLimit = 512 * 1024;

    QString path;
    QString type;
    /// Name, localised when the entry has a translation for the language asked for.
    QString name;
    QString exec;
    QString tryExec;
    QString icon;
    bool noDisplay = false;
    bool hidden = false;
    /// Every key of the main group (localised ones with their "[…]"), values unescaped.
    QHash<QString, QString> keys;

    /// The value of `key` in the main group; empty when missing.
    QString value(const QString& key) const { return keys.value(key); }
    /// Exec split into its arguments by the Desktop Entry quoting rules, field codes (%f, %U, …)
    /// dropped and "%%" made "%"; empty when Exec is missing or malformed (an unclosed quote).
    QStringList arguments() const;
    /// The program Exec starts: its first argument, past a leading `env` and its assignments.
    QString program() const;
    /// What Exec really starts, looked through env, shells, interpreters and sandbox runners.
    LaunchCommand launch() const { return LaunchCommand::of(arguments()); }

    /// The entry at `path`; nothing when it cannot be read safely, is not UTF-8 text, has no
    /// [Desktop Entry] group or lacks Type or Name. `language` is the interface's locale name
    /// ("pt_BR", "ko"), used for the localised name.
    static std::optional<DesktopEntry> read(const QString& path, const QString& language = {});
    static std::optional<DesktopEntry> parse(const QByteArray& text, const QString& language = {});
    /// A string value with the Desktop Entry escapes (\s \n \t \r \\) resolved.
    static QString unescape(QStringView value);
    /// Exec's arguments (see `arguments`); empty when malformed.
    static QStringList splitExec(const QString& exec);
    /// `program` as an absolute path: itself when absolute, else the first executable file of that
    /// name in `searchPath`; empty when none is found.
    static QString resolveProgram(const QString& program, const QStringList& searchPath);
    /// The desktop file ID of `path` found below `applicationsDir`: the relative path with "/" made "-".
    static QString fileId(const QString& applicationsDir, const QString& path);
    /// The locale keys a translation of `language` ("pt_BR.UTF-8", "sr@latin", "ko") is looked up
    /// by, most specific first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
    static QStringList localeKeys(const QString& language);
};

} // namespace tidora
