// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "core/AppInfo.h"
#include "core/AppPaths.h"
#include "core/SafetyGuard.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tidora;
using Action = CommandLine::Action;

// Checks how the command line is split between the program's own options and the toolkit's, and
// what choosing another home changes. Each case runs through parse, which yields an action, a home
// folder, the arguments to pass on and an error text. The second test applies a home with useHome
// and reads back the paths and environment variables that follow from it.
TEST(CommandLine, SortsOwnOptionsFromTheToolkitsAndRefusesTheRest)
{
    test::TestHome home;
    const QString sample = home.dir(QStringLiteral("sample"));
    // Built from the current directory so that the case holds wherever the tests are started;
    // parse must turn it back into the absolute path.
    const QString relative = QDir::current().relativeFilePath(sample);
    const struct {
        QStringList args;
        Action action;
        // Positions in the full argument list, where 0 is the program's name. In the mixed case
        // below, --home and its folder sit at 3 and 4 and are left out, which gives 0, 1, 2, 5, 6.
        QList<int> passOn;
        QString home;
        // Part of the expected error; null skips the error checks for that case.
        const char* errorHas;
    } cases[] = {
        {{}, Action::run, {0}, {}, nullptr},
        {{"--help"}, Action::help, {}, {}, nullptr},
        {{"-h", "--bogus"}, Action::help, {}, {}, nullptr},
        {{"--version"}, Action::version, {}, {}, nullptr},
        {{"-v"}, Action::version, {}, {}, nullptr},
        {{"--home", sample}, Action::run, {0}, sample, nullptr},
        {{"--home=" + sample}, Action::run, {0}, sample, nullptr},
        {{"--home", relative}, Action::run, {0}, sample, nullptr},
        {{"--home", sample + "/../sample/"}, Action::run, {0}, sample, nullptr},
        // The toolkit's options reach it with their values, in both spellings.
        {{"-platform", "offscreen", "--home", sample, "--style=fusion", "-reverse"},
         Action::run,
         {0, 1, 2, 5, 6},
         sample,
         nullptr},
        {{"--session", "1234_5678"}, Action::run, {0, 1, 2}, {}, nullptr},
        {{"--home"}, Action::error, {}, {}, "--home needs a folder"},
        {{"--home="}, Action::error, {}, {}, "--home needs a folder"},
        {{"--home", home.path("missing")}, Action::error, {}, {}, "no such folder"},
        {{"--home", home.file("plain.txt")}, Action::error, {}, {}, "no such folder"},
        {{"--bogus"}, Action::error, {}, {}, "unknown option '--bogus'"},
        {{"--reverse=yes"}, Action::error, {}, {}, "unknown option '--reverse=yes'"},
        {{"-platform"}, Action::error, {}, {}, "-platform needs a value"},
        {{"notes.txt"}, Action::error, {}, {}, "unexpected argument 'notes.txt'"},
        {{"--"}, Action::error, {}, {}, "unexpected argument '--'"},
    };
    for (const auto& c : cases) {
        // The program's name goes in front, as parse expects it at position 0.
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("/usr/bin/tidora")} + c.args);
        const std::string where = c.args.join(u' ').toStdString();
        EXPECT_EQ(line.action, c.action) << where;
        EXPECT_EQ(line.home, c.home) << where;
        // What is passed on is compared only for a run; the empty lists in the other cases are not
        // checked.
        if (c.action == Action::run) {
            EXPECT_EQ(line.passOn, c.passOn) << where;
        }
        if (c.errorHas) {
            EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.errorHas)))
                << where << ": " << line.error.toStdString();
            // The message must stay on one line, even when it quotes an argument.
            EXPECT_FALSE(line.error.contains(QLatin1Char('\n'))) << where;
        }
    }
}

TEST(CommandLine, HomeMovesEveryPlaceTidoraKeepsThings)
{
    test::TestHome home;
    // The space in the name shows that the paths are built without splitting or escaping it.
    const QString other = home.dir(QStringLiteral("other home"));
    CommandLine::useHome(other);
    EXPECT_EQ(AppPaths::home(), other);
    EXPECT_EQ(AppPaths::dataDir(), other + QStringLiteral("/.local/share/Tidora"));
    EXPECT_EQ(AppPaths::defaults()->fileName(), other + QStringLiteral("/.config/Tidora/Tidora.conf"));
    // Read from the process environment itself, which libraries and child processes also see.
    EXPECT_EQ(qEnvironmentVariable("XDG_CACHE_HOME"), other + QStringLiteral("/.cache"));
    EXPECT_EQ(qEnvironmentVariable("XDG_STATE_HOME"), other + QStringLiteral("/.local/state"));
}

// The guard refuses to move Tidora itself by the identifier the desktop knows it by.
TEST(CommandLine, DesktopIdentifierIsTheGuardsOwnBundleId)
{
    EXPECT_EQ(AppInfo::main().string(QStringLiteral("CFBundleIdentifier")), SafetyGuard::ownBundleId());
}
