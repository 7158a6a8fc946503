// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopEntry.h"

#include "platform/SafeRead.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace tidora {

QStringList DesktopEntry::localeKeys(const QString& language)
{
    QString lang = language.section(QLatin1Char('.'), 0, 0);
    QString modifier;
    if (const qsizetype at = language.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = language.mid(at + 1);
        lang = language.left(at).section(QLatin1Char('.'), 0, 0);
    }
    lang.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString base = lang.section(QLatin1Char('_'), 0, 0);
    const QString country = lang.section(QLatin1Char('_'), 1, 1);
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << base + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        keys << base + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        keys << base + QLatin1Char('@') + modifier;
    if (!base.isEmpty())
        keys << base;
    return keys;
}

namespace {

// A field code alone in an argument drops the argument; inside one it drops just itself.
bool isFieldCode(QChar c)
{
    return QStringLiteral("fFuUdDnNickvm").contains(c);
}

} // namespace

QString DesktopEntry::unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            // Not one of the string escapes: kept for the Exec quoting rules.
            out += c;
            out += next;
        }
    }
    return out;
}

QStringList DesktopEntry::splitExec(const QString& exec)
{
    QStringList raw;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                raw << current;
            current.clear();
            inArg = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return {};
    if (inArg)
        raw << current;

    QStringList args;
    for (const QString& arg : std::as_const(raw)) {
        if (arg.size() == 2 && arg[0] == QLatin1Char('%') && isFieldCode(arg[1]))
            continue;
        QString out;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg[i] == QLatin1Char('%') && i + 1 < arg.size()) {
                const QChar code = arg[++i];
                if (code == QLatin1Char('%'))
                    out += QLatin1Char('%');
                else if (!isFieldCode(code))
                    out += QLatin1Char('%') + QString(code);
                continue;
            }
            out += arg[i];
        }
        args << out;
    }
    return args;
}

QStringList DesktopEntry::arguments() const
{
    return splitExec(exec);
}

QString DesktopEntry::program() const
{
    const QStringList args = arguments();
    qsizetype i = 0;
    if (i < args.size() && (args[i] == QLatin1String("env") || args[i] == QLatin1String("/usr/bin/env"))) {
        ++i;
        while (i < args.size() && (args[i].contains(QLatin1Char('=')) || args[i].startsWith(QLatin1Char('-'))))
            ++i;
    }
    return i < args.size() ? args[i] : QString();
}

QString DesktopEntry::resolveProgram(const QString& program, const QStringList& searchPath)
{
    if (program.isEmpty())
        return {};
    if (program.startsWith(QLatin1Char('/')))
        return program;
    if (program.contains(QLatin1Char('/')))
        return {};
    for (const QString& dir : searchPath) {
        const QFileInfo candidate(dir + QLatin1Char('/') + program);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString DesktopEntry::fileId(const QString& applicationsDir, const QString& path)
{
    QString rel = path.mid(applicationsDir.size());
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel.replace(QLatin1Char('/'), QLatin1Char('-'));
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path, const QString& language)
{
    const auto text = SafeRead::file(path, kSizeLimit);
    if (!text)
        return std::nullopt;
    auto entry = parse(*text, language);
    if (entry)
        entry->path = path;
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& text, const QString& language)
{
    // Binary data is no entry; neither is text that is not UTF-8.
    if (text.contains('\0'))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decode(text);
    if (decode.hasError())
        return std::nullopt;

    DesktopEntry entry;
    bool inMain = false;
    bool sawMain = false;
    for (QStringView line : QStringView(decoded).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return std::nullopt;
            const QStringView group = line.mid(1, line.size() - 2);
            // The main group comes first; a second one of that name is malformed.
            if (group == QLatin1String("Desktop Entry")) {
                if (sawMain)
                    return std::nullopt;
                sawMain = inMain = true;
            } else {
                inMain = false;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return std::nullopt;
        if (!inMain)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (!entry.keys.contains(key))
            entry.keys.insert(key, unescape(line.mid(eq + 1).trimmed()));
    }
    if (!sawMain)
        return std::nullopt;
    entry.type = entry.value(QStringLiteral("Type"));
    entry.name = entry.value(QStringLiteral("Name"));
    if (entry.type.isEmpty() || entry.name.isEmpty())
        return std::nullopt;
    for (const QString& locale : localeKeys(language)) {
        const QString localised = entry.value(QStringLiteral("Name[") + locale + QLatin1Char(']'));
        if (!localised.isEmpty()) {
            entry.name = localised;
            break;
        }
    }
    entry.exec = entry.value(QStringLiteral("Exec"));
    entry.tryExec = entry.value(QStringLiteral("TryExec"));
    entry.icon = entry.value(QStringLiteral("Icon"));
    entry.noDisplay = entry.value(QStringLiteral("NoDisplay")) == QLatin1String("true");
    entry.hidden = entry.value(QStringLiteral("Hidden")) == QLatin1String("true");
    return entry;
}

} // namespace tidora
