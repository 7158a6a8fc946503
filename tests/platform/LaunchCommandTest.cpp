// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LaunchCommand.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Turns a kind into the word used in the table, so that a failed check prints "script" and not a
// number. A new enumerator needs a case here, or it comes out as "?".
const char* kindName(LaunchCommand::Kind k)
{
    switch (k) {
    case LaunchCommand::Kind::Program:
        return "program";
    case LaunchCommand::Kind::Script:
        return "script";
    case LaunchCommand::Kind::Module:
        return "module";
    case LaunchCommand::Kind::Flatpak:
        return "flatpak";
    case LaunchCommand::Kind::Snap:
        return "snap";
    case LaunchCommand::Kind::Steam:
        return "steam";
    case LaunchCommand::Kind::Unknown:
        return "unknown";
    }
    return "?";
}
} // namespace

// A launcher or a process is known by what it really starts: never by the interpreter, shell or
// runner in front of it, and "cannot tell" where the line is more than one plain command.
TEST(LaunchCommand, LooksThroughWrappers)
{
    const struct {
        // The arguments as already split, except where a row hands a whole command line to env -S
        // or to a shell's -c; that string has to be split again.
        QStringList argv;
        const char* kind;
        // The name keeps the path as it was written, for example /usr/sbin/synaptic. For a Flatpak
        // it is the application ID, for a snap the snap's name without the part after the dot:
        // firefox.geckodriver gives firefox.
        const char* name;
        // Filled where something else runs the named item, such as python3 or steam; wrappers like
        // env, nice, sudo or a shell with -c leave no trace here.
        const char* interpreter;
    } cases[] = {
        {{"/usr/bin/gimp", "%U"}, "program", "/usr/bin/gimp", ""},
        {{"fdisk", "-l"}, "program", "fdisk", ""},
        {{"env", "GDK_BACKEND=x11", "LANG=C", "slack"}, "program", "slack", ""},
        {{"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-i", "--", "code"}, "program", "code", ""},
        {{"env", "-S", "nice -n 5 krita"}, "program", "krita", ""},
        {{"nice", "-n", "10", "ionice", "-c", "3", "blender"}, "program", "blender", ""},
        {{"taskset", "-c", "0,1", "game"}, "program", "game", ""},
        {{"prime-run", "gamemoderun", "blender"}, "program", "blender", ""},
        {{"pkexec", "--user", "root", "/usr/sbin/synaptic"}, "program", "/usr/sbin/synaptic", ""},
        {{"sudo", "-u", "bob", "-E", "gparted"}, "program", "gparted", ""},
        {{"python3", "/opt/mytool/x.py"}, "script", "/opt/mytool/x.py", "python3"},
        {{"/usr/bin/python3.11", "-u", "-W", "ignore", "notes.py", "--flag"},
         "script",
         "notes.py",
         "/usr/bin/python3.11"},
        {{"python3", "-m", "http.server"}, "module", "http.server", "python3"},
        {{"python3", "-mvenv"}, "module", "venv", "python3"},
        {{"python3", "-c", "import x"}, "unknown", "", ""},
        {{"python3"}, "program", "python3", ""},
        {{"perl", "-w", "tool.pl"}, "script", "tool.pl", "perl"},
        {{"node", "--require", "hook.js", "server.js"}, "script", "server.js", "node"},
        {{"node", "--eval", "1"}, "unknown", "", ""},
        {{"java", "-Xmx2g", "-jar", "/opt/app/app.jar"}, "script", "/opt/app/app.jar", "java"},
        {{"java", "-cp", "lib/*", "org.example.Main"}, "module", "org.example.Main", "java"},
        {{"php", "-d", "x=1", "-f", "run.php"}, "script", "run.php", "php"},
        {{"electron25", "/usr/lib/code/out/cli.js"}, "script", "/usr/lib/code/out/cli.js", "electron25"},
        {{"wine", "start", "/unix", "/home/u/Game.exe"}, "script", "/home/u/Game.exe", "wine"},
        {{"bash", "/home/u/bin/sync.sh"}, "script", "/home/u/bin/sync.sh", "bash"},
        {{"sh", "-c", "exec /opt/tool/run --x"}, "program", "/opt/tool/run", ""},
        {{"bash", "-lc", "FOO=1 python3 '/opt/my tool/x.py'"}, "script", "/opt/my tool/x.py", "python3"},
        {{"sh", "-c", "cd ~/x && ./run"}, "unknown", "", ""},
        {{"sh", "-c", "$HOME/bin/tool"}, "unknown", "", ""},
        {{"sh", "-c", "\"unclosed"}, "unknown", "", ""},
        {{"sh", "-c"}, "unknown", "", ""},
        {{"sh", "-c", "sh -c 'sh -c \"sh -c x\"'"}, "program", "x", ""},
        {{"bash"}, "program", "bash", ""},
        {{"/usr/bin/flatpak", "run", "--branch=stable", "--arch=x86_64", "--command=discord", "com.discordapp.Discord",
          "@@u", "%U", "@@"},
         "flatpak",
         "com.discordapp.Discord",
         ""},
        {{"flatpak", "update"}, "program", "flatpak", ""},
        {{"snap", "run", "--shell", "firefox.geckodriver"}, "snap", "firefox", ""},
        {{"env", "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop",
          "/snap/bin/firefox", "%u"},
         "snap",
         "firefox",
         ""},
        {{"/var/lib/snapd/snap/bin/spotify"}, "snap", "spotify", ""},
        {{"steam", "steam://rungameid/620"}, "steam", "steam://rungameid/620", "steam"},
        {{"/usr/games/steam", "-silent"}, "program", "/usr/games/steam", ""},
        {{}, "unknown", "", ""},
        {{"", "x"}, "unknown", "", ""},
    };
    // Options that take a value must be skipped together with it: in "nice -n 10 ionice -c 3
    // blender", 10 or 3 would otherwise pass for the program. The same goes for "-W ignore" before
    // notes.py and "--require hook.js" before server.js.
    for (const auto& c : cases) {
        // Unwrapping repeats: the nested row passes through four shells before it reaches x. It
        // stops at "unknown" for a line with &&, a variable or an unclosed quote, and for inline
        // code such as python3 -c, while a bare python3 is itself the program.
        const LaunchCommand got = LaunchCommand::of(c.argv);
        // Adds the command line to the failures of this round, as the checks below print just the
        // differing values.
        SCOPED_TRACE(c.argv.join(QLatin1Char(' ')).toStdString());
        // Compares the text; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(kindName(got.kind), c.kind);
        EXPECT_EQ(got.name, QString::fromUtf8(c.name));
        EXPECT_EQ(got.interpreter, QString::fromUtf8(c.interpreter));
    }
}

// Two launchers that both run python3 are two applications.
TEST(LaunchCommand, SharedInterpreterIsNotOneApplication)
{
    const LaunchCommand tool = LaunchCommand::of({"python3", "/opt/mytool/x.py"});
    const LaunchCommand notes = LaunchCommand::of({"python3", "/opt/notes/notes.py"});
    // Kind and interpreter are the same for both, so the script's name is what has to keep them
    // apart.
    EXPECT_NE(tool, notes);
    // The folder and the version number do not matter to the match, but the rest of the name does:
    // python3.12 counts, pythonista does not, although it begins the same way.
    EXPECT_TRUE(LaunchCommand::isInterpreter(QStringLiteral("/usr/bin/python3.12")));
    EXPECT_TRUE(LaunchCommand::isInterpreter(QStringLiteral("sh")));
    EXPECT_FALSE(LaunchCommand::isInterpreter(QStringLiteral("/usr/bin/pythonista")));
    EXPECT_FALSE(LaunchCommand::isInterpreter(QStringLiteral("gimp")));
}
