// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "core/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace tidora {

namespace {
// The toolkit's own options: those followed by a value, and those that stand alone. Both the
// one-dash and the two-dash spellings reach it.
constexpr std::array kToolkitValued{
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry",   "qwindowtitle",
    "title",    "qwindowicon",        "icon",          "session", "style",           "stylesheet", "display",
    "name",     "qmljsdebugger"};
constexpr std::array kToolkitFlags{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// Matches the whole name, case included, so the caller must strip the dashes and any "=value"
// first.
template <size_t N> bool among(const std::array<const char*, N>& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == QLatin1String(n); });
}

// Starts from a fresh CommandLine, so a failure carries no home folder or pass-on indexes gathered
// before it.
CommandLine failed(const QString& why)
{
    CommandLine line;
    line.action = CommandLine::Action::error;
    line.error = why;
    return line;
}
} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    if (!arguments.isEmpty())
        line.passOn.append(0);
    const QString seeHelp = QStringLiteral(" (see tidora --help)");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Arguments are judged left to right and the first decisive one wins: "--help --bogus"
        // shows the help, "--bogus --help" is an error.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help"))
            return CommandLine{Action::help, {}, {}, {}};
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version"))
            return CommandLine{Action::version, {}, {}, {}};
        if (arg == QLatin1String("--home") || arg.startsWith(QLatin1String("--home="))) {
            QString dir;
            // Cuts at the first equals sign only, so "--home=/tmp/a=b" names the folder /tmp/a=b.
            // In the two-word form the index moves on, which keeps the folder from being read as
            // an argument of its own.
            if (arg.contains(QLatin1Char('=')))
                dir = arg.mid(arg.indexOf(QLatin1Char('=')) + 1);
            else if (i + 1 < arguments.size())
                dir = arguments[++i];
            // Catches both "--home=" and a "--home" that ends the line.
            if (dir.isEmpty())
                return failed(QStringLiteral("--home needs a folder") + seeHelp);
            const QFileInfo info(dir);
            if (!info.isDir())
                return failed(QStringLiteral("--home: no such folder: ") + dir);
            // A relative folder is fixed against the current directory now, so a later change of
            // directory cannot move it. If --home is repeated, the last one counts.
            line.home = QDir::cleanPath(info.absoluteFilePath());
            continue;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") || arg == QLatin1String("--"))
            return failed(QStringLiteral("unexpected argument '") + arg + QLatin1Char('\'') + seeHelp);
        // "--platform=xcb" becomes the name "platform" with an inline value; "-platform xcb" gives
        // the same name without one.
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool inlineValue = name.contains(QLatin1Char('='));
        if (inlineValue)
            name.truncate(name.indexOf(QLatin1Char('=')));
        if (among(kToolkitValued, name)) {
            if (!inlineValue && i + 1 >= arguments.size())
                return failed(arg + QStringLiteral(" needs a value") + seeHelp);
            line.passOn.append(i);
            // Takes the value whatever it looks like: in "tidora -platform --help" the indexes
            // passed on are 0, 1 and 2, and no help is shown.
            if (!inlineValue)
                line.passOn.append(++i);
            continue;
        }
        // A flag written with a value, such as "-sync=1", falls through to the unknown option
        // error.
        if (among(kToolkitFlags, name) && !inlineValue) {
            line.passOn.append(i);
            continue;
        }
        return failed(QStringLiteral("unknown option '") + arg + QLatin1Char('\'') + seeHelp);
    }
    return line;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: tidora [--home DIR]\n"
        "Finds space you can reclaim, grades every item, and moves only what you confirm to the Trash.\n"
        "\n"
        "Options:\n"
        "  --home DIR     use DIR as the home folder: HOME and the XDG folders (settings, history,\n"
        "                 Trash) point inside it, so your own files are never looked at\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "The toolkit's own options (-platform, -style, -display, ...) are passed on to Qt.\n");
}

QString CommandLine::versionText()
{
    return QStringLiteral("Tidora ") +
           AppInfo::main().string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("?"));
}

void CommandLine::useHome(const QString& home)
{
    // The paths go into the environment as bytes in the encoding used for file names. For /tmp/t,
    // XDG_DATA_HOME becomes /tmp/t/.local/share. This changes the whole process and the programs
    // it starts, so it has to come before anything looks these variables up; the folders
    // themselves are not created here.
    const QByteArray h = QFile::encodeName(home);
    qputenv("HOME", h);
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
}

} // namespace tidora
