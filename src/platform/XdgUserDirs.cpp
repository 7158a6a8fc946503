// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XdgUserDirs.h"

#include "platform/FileIo.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace tidora::XdgUserDirs {

namespace {

// The value between the double quotes, with the shell's backslash escapes undone.
std::optional<QString> quoted(const QByteArray& value)
{
    // The size check rejects a lone quote, which would pass as both the opening and the closing
    // one.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return std::nullopt;
    QByteArray out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // The bound keeps the closing quote out of the value: in "a\" the backslash has only that
        // quote after it and is kept as a plain character.
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out.append(value[i]);
    }
    return QString::fromUtf8(out);
}

} // namespace

QList<std::pair<QString, QString>> parseNamed(const QByteArray& text, const QString& home)
{
    QList<std::pair<QString, QString>> dirs;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Is -1 for a line without "="; such a line is dropped before its value is cut out.
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq).trimmed();
        if (eq < 0 || !key.startsWith("XDG_") || !key.endsWith("_DIR"))
            continue;
        const auto value = quoted(line.mid(eq + 1).trimmed());
        if (!value)
            continue;
        QString path;
        // The name must end there or go on with a slash, so "$HOMES/a" is not taken for the home
        // folder. With home "/home/u", "$HOME/Music" loses its first 5 characters and becomes
        // "/home/u/Music".
        if (*value == QLatin1String("$HOME") || value->startsWith(QLatin1String("$HOME/")))
            path = home + value->mid(5);
        else if (value->startsWith(QLatin1Char('/')))
            path = *value;
        else
            continue; // the format allows only these two forms
        // 8 is the length of "XDG_" and "_DIR" together: XDG_MUSIC_DIR has 13 characters, so 5 are
        // taken from position 4, "MUSIC".
        dirs.append({QString::fromLatin1(key.mid(4, key.size() - 8)), QDir::cleanPath(path)});
    }
    return dirs;
}

QStringList parse(const QByteArray& text, const QString& home)
{
    QStringList dirs;
    // Keys that share a folder give one entry, at the place of the first; the paths are already
    // cleaned, so plain comparison finds them.
    for (const auto& [name, path] : parseNamed(text, home))
        if (!dirs.contains(path))
            dirs << path;
    return dirs;
}

QByteArray readText(const QString& home)
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over just like an unset one.
    const QString base = !config.isEmpty() && QDir::isAbsolutePath(config) ? config : home + QStringLiteral("/.config");
    // A few hundred bytes; anything far larger is not this file.
    const auto text =
        FileIo::readRegular(QFile::encodeName(QDir::cleanPath(base + QStringLiteral("/user-dirs.dirs"))), 64 * 1024);
    return text.value_or(QByteArray());
}

QStringList read(const QString& home)
{
    return parse(readText(home), home);
}

} // namespace tidora::XdgUserDirs
