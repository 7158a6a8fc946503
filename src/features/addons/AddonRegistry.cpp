// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in registry's FxPlug extensions, as its command-line tool lists them.
#include "features/addons/AddonScan.h"

#include "platform/ToolRunner.h"

namespace tidora::AddonScan {

namespace {

QString trimmed(const QString& line)
{
    qsizetype from = 0;
    qsizetype to = line.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(line[from]))
        ++from;
    while (to > from && blank(line[to - 1]))
        --to;
    return line.mid(from, to - from);
}

} // namespace

QList<PluginKitEntry> parsePluginKit(const QString& text)
{
    QList<PluginKitEntry> out;
    std::optional<QString> id;
    PluginKitEntry current;
    std::optional<QString> path;
    auto close = [&] {
        if (id && path)
            out.append({*id, *path, current.parent, current.parentName});
    };
    for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = trimmed(raw);
        if (line.contains(QLatin1Char('(')) && line.endsWith(QLatin1Char(')')) &&
            !line.contains(QLatin1String(" = "))) {
            close();
            // Leading flags ("+", "-", "!") and the version in parentheses are not part of the name.
            const QStringList words =
                line.left(line.indexOf(QLatin1Char('('))).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            id = words.isEmpty() ? std::nullopt : std::optional(words.last());
            path.reset();
            current = {};
        } else if (line.startsWith(QLatin1String("Path = "))) {
            path = line.mid(7);
        } else if (line.startsWith(QLatin1String("Parent Bundle = "))) {
            current.parent = line.mid(16);
        } else if (line.startsWith(QLatin1String("Parent Name = "))) {
            current.parentName = line.mid(14);
        }
    }
    close();
    return out;
}

Registry pluginKitFxPlugs(std::chrono::milliseconds limit)
{
    const QString tool = QStringLiteral("/usr/bin/pluginkit");
    if (!ToolRunner::locate(tool)) {
        // Where the registry does not exist, nothing is registered in it; a tool that is there but
        // cannot be run proves nothing.
        Registry registry;
        registry.known = !ToolRunner::present(tool);
        return registry;
    }
    const auto result =
        ToolRunner::run(tool, {QStringLiteral("-mAvvv"), QStringLiteral("-p"), QStringLiteral("FxPlug")}, limit);
    Registry registry;
    // A tool that did not answer proves nothing either way: what it lists stays, but it is not the
    // whole registry.
    registry.known = result && result->status == 0;
    if (!result)
        return registry;
    for (const PluginKitEntry& entry : parsePluginKit(QString::fromUtf8(result->output)))
        if (!entry.id.startsWith(QLatin1String("com.apple.")))
            registry.entries << entry;
    return registry;
}

} // namespace tidora::AddonScan
