// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LaunchCommand.h"

#include <QRegularExpression>
#include <QSet>

namespace tidora {

namespace {

using LaunchKind = LaunchCommand::Kind;

// Beyond this many wrappers in a row (`sh -c "sh -c '…'"`) the line is not one a launcher writes.
constexpr int kMaxWrapperDepth = 8;

// "/usr/bin/env" gives "env"; without a slash lastIndexOf is -1 and the whole word is returned.
QString commandBase(const QString& arg)
{
    return arg.mid(arg.lastIndexOf(QLatin1Char('/')) + 1);
}

// "LANG=C" and "A=" match; "--opt=1" and "/a=b" do not, as the name must start with a letter or
// underscore.
bool isEnvAssignment(const QString& word)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    return re.match(word).hasMatch();
}

bool isShellName(const QString& base)
{
    static const QSet<QString> shells = {QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("dash"),
                                         QStringLiteral("zsh"), QStringLiteral("ksh"),  QStringLiteral("mksh"),
                                         QStringLiteral("fish")};
    return shells.contains(base);
}

// The interpreter's family: its name without a version (`python3.11` → `python`).
QString interpreterFamily(const QString& base)
{
    // The version must run to the end of the name, so "python3-config" has no family and gives an
    // empty string. "wine64" gives "wine": that alternative is tried first and the digits pass as
    // its version.
    static const QRegularExpression re(
        QStringLiteral("^(python|pypy|perl|ruby|node|nodejs|php|lua|luajit|electron|tclsh|wish|Rscript|gjs|mono|wine|"
                       "wine64|java)(\\d+(\\.\\d+)*)?$"));
    const auto m = re.match(base);
    return m.hasMatch() ? m.captured(1) : QString();
}

// How each interpreter reads its options: which ones take the next argument as a value, which run
// inline code (nothing on disk names it), and which name a module instead of a file.
struct InterpreterOptions {
    // The options in these sets keep their dashes, since throughInterpreter looks them up as they
    // stand on the command line.
    QSet<QString> withValue;
    QSet<QString> inlineCode;
    QSet<QString> module;
    QSet<QString> script; // the next argument is the script (`php -f x`, `java -jar x`)
};

const InterpreterOptions& interpreterOptions(const QString& fam)
{
    static const QHash<QString, InterpreterOptions> table = [] {
        QHash<QString, InterpreterOptions> t;
        // The braces follow the field order: withValue, inlineCode, module, script. A set in the
        // wrong place compiles just as well but changes how the line is read.
        const InterpreterOptions python{{"-W", "-X", "-Q"}, {"-c"}, {"-m"}, {}};
        t.insert(QStringLiteral("python"), python);
        t.insert(QStringLiteral("pypy"), python);
        t.insert(QStringLiteral("perl"), {{}, {"-e", "-E"}, {}, {}});
        t.insert(QStringLiteral("ruby"), {{"-I", "-r", "-C"}, {"-e"}, {}, {}});
        const InterpreterOptions node{
            {"-r", "--require", "--import", "--loader"}, {"-e", "--eval", "-p", "--print"}, {}, {}};
        t.insert(QStringLiteral("node"), node);
        t.insert(QStringLiteral("nodejs"), node);
        t.insert(QStringLiteral("php"), {{"-c", "-d", "-z"}, {"-r", "-R", "-B", "-E"}, {}, {"-f"}});
        const InterpreterOptions lua{{"-l"}, {"-e"}, {}, {}};
        t.insert(QStringLiteral("lua"), lua);
        t.insert(QStringLiteral("luajit"), lua);
        t.insert(QStringLiteral("Rscript"), {{}, {"-e"}, {}, {}});
        t.insert(QStringLiteral("gjs"), {{"-I", "--include-path"}, {"-c", "--command"}, {}, {}});
        t.insert(QStringLiteral("java"), {{"-cp", "-classpath", "--class-path", "-p", "--module-path", "--add-modules"},
                                          {},
                                          {"-m", "--module"},
                                          {"-jar"}});
        return t;
    }();
    // Families without an entry, such as electron, mono and wine, get empty sets: each dash word
    // then counts as a lone flag and the first other word is taken as the script.
    static const InterpreterOptions none;
    const auto it = table.constFind(fam);
    return it == table.constEnd() ? none : *it;
}

// Runners that start the rest of the line unchanged, with the options of each that take a value.
const QHash<QString, QSet<QString>>& wrapperRunners()
{
    // Keyed by base name. A value option missing here would make ofFrom take its value for the
    // program: without "-n", `nice -n 5 foo` would launch "5".
    static const QHash<QString, QSet<QString>> table = {
        {QStringLiteral("nice"), {"-n", "--adjustment"}},
        {QStringLiteral("ionice"), {"-c", "-n", "--class", "--classdata"}},
        {QStringLiteral("stdbuf"), {"-i", "-o", "-e"}},
        {QStringLiteral("nohup"), {}},
        {QStringLiteral("setsid"), {}},
        {QStringLiteral("exec"), {"-a"}},
        {QStringLiteral("prime-run"), {}},
        {QStringLiteral("gamemoderun"), {}},
        {QStringLiteral("mangohud"), {}},
        {QStringLiteral("optirun"), {"-b", "-c"}},
        {QStringLiteral("primusrun"), {}},
        {QStringLiteral("torsocks"), {"-u", "-p", "-a", "-P"}},
        {QStringLiteral("firejail"), {}},
        // Administration tools start the program as another user: the program is the application.
        {QStringLiteral("pkexec"), {"--user"}},
        {QStringLiteral("sudo"), {"-u", "-g", "-C", "-D", "-h", "-p", "-r", "-t", "-U", "-T", "--user", "--group"}},
        {QStringLiteral("doas"), {"-u", "-C"}},
    };
    return table;
}

LaunchCommand launchOf(LaunchKind kind, QString name, QString interpreter = {})
{
    LaunchCommand c;
    c.kind = kind;
    c.name = std::move(name);
    c.interpreter = std::move(interpreter);
    return c;
}

// A default-constructed LaunchCommand stands for a line whose program cannot be told.
LaunchCommand unknownLaunch()
{
    return {};
}

// Declared ahead because the wrapper readers below call back into it. `i` is the first word not
// yet read and may lie past the end; `depth` counts the wrappers taken off so far.
LaunchCommand ofFrom(const QStringList& a, qsizetype i, int depth);

// `env [-i] [-u NAME] [-C DIR] [-S "line"] [NAME=VALUE]… program …`
LaunchCommand throughEnv(const QStringList& a, qsizetype i, int depth)
{
    while (i < a.size()) {
        const QString& s = a[i];
        if (s == QLatin1String("--")) {
            ++i;
            break;
        }
        if (s == QLatin1String("-u") || s == QLatin1String("--unset") || s == QLatin1String("-C") ||
            s == QLatin1String("--chdir")) {
            // May step past the end when the value is missing; ofFrom then answers unknown.
            i += 2;
            continue;
        }
        if (s == QLatin1String("-S") || s == QLatin1String("--split-string")) {
            if (i + 1 >= a.size())
                return unknownLaunch();
            // The split words take the place of the option and what follows is appended: `env -S
            // "python3 -u" x.py` is read on as python3, -u, x.py, from index 0 of the new list.
            QStringList rest = a.mid(i + 2);
            QStringList words = a[i + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return ofFrom(words + rest, 0, depth + 1);
        }
        // Other options are taken as single words, which also covers attached values such as
        // "--unset=NAME".
        if (s.startsWith(QLatin1Char('-')) || isEnvAssignment(s)) {
            ++i;
            continue;
        }
        break;
    }
    return ofFrom(a, i, depth + 1);
}

// `flatpak run [--option=value]… ID …` and `snap run [--option]… NAME …`
LaunchCommand throughSandbox(const QStringList& a, qsizetype i, LaunchKind kind)
{
    // The word before `start` is the sandbox tool itself, needed when the line turns out not to be
    // a "run".
    const qsizetype start = i;
    while (i < a.size() && a[i].startsWith(QLatin1Char('-')))
        ++i;
    // Another subcommand, as in `flatpak list`, launches no application, so the tool itself is the
    // program.
    if (i >= a.size() || a[i] != QLatin1String("run"))
        return launchOf(LaunchKind::Program, a[start - 1]);
    ++i;
    while (i < a.size() && a[i].startsWith(QLatin1Char('-')))
        ++i;
    if (i >= a.size())
        return unknownLaunch();
    QString name = a[i];
    // A snap command may be spelled snap.command; "foo.bar" is reduced to "foo", so the commands
    // of one snap share a name.
    if (kind == LaunchKind::Snap)
        name = name.section(QLatin1Char('.'), 0, 0);
    return name.isEmpty() ? unknownLaunch() : launchOf(kind, name);
}

// `sh [options] script …` or `sh [options] -c "line" …`
LaunchCommand throughShell(const QStringList& a, qsizetype i, int depth)
{
    // The caller passes the index after the shell, so this is the shell as written, path included.
    const QString shell = a[i - 1];
    bool command = false;
    while (i < a.size()) {
        const QString& s = a[i];
        if (s == QLatin1String("--")) {
            ++i;
            break;
        }
        if (s == QLatin1String("-o") || s == QLatin1String("+o") || s == QLatin1String("--rcfile") ||
            s == QLatin1String("--init-file") || s == QLatin1String("-C")) {
            i += 2;
            continue;
        }
        // Reading goes on after "-c" because more options may stand before the command line: `sh
        // -c -e "foo"` still reaches foo.
        if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
            // Short options come in clusters ("-lc"); "-c" makes the first operand the command line.
            if (!s.startsWith(QLatin1String("--")) && s.mid(1).contains(QLatin1Char('c')))
                command = true;
            else if (s == QLatin1String("--command"))
                command = true;
            ++i;
            continue;
        }
        break;
    }
    // `bash` alone starts the shell itself, but `bash -c` without a line says nothing about what
    // would run.
    if (i >= a.size())
        return command ? unknownLaunch() : launchOf(LaunchKind::Program, shell);
    if (!command)
        return launchOf(LaunchKind::Script, a[i], shell);
    // The words after the command line are its positional parameters and are dropped. A line
    // splitShell refuses comes back empty and ends as unknown.
    const QStringList words = LaunchCommand::splitShell(a[i]);
    if (words.isEmpty())
        return unknownLaunch();
    return ofFrom(words, 0, depth + 1);
}

// Skips the interpreter's options until one names a module or script, one carries inline code, or
// the first operand is reached. As in throughShell, the word before `i` is the interpreter.
LaunchCommand throughInterpreter(const QStringList& a, qsizetype i, const QString& fam)
{
    const QString interpreter = a[i - 1];
    const InterpreterOptions& o = interpreterOptions(fam);
    while (i < a.size()) {
        const QString& s = a[i];
        if (s == QLatin1String("--")) {
            ++i;
            break;
        }
        // A lone "-" stands for standard input, not an option; it leaves the loop here and is
        // answered as unknown further down.
        if (!s.startsWith(QLatin1Char('-')) || s == QLatin1String("-"))
            break;
        // Single-dash words are whole options where the interpreter has such ("java -jar"), else a
        // letter with its value maybe attached ("-mvenv").
        const bool known =
            o.withValue.contains(s) || o.inlineCode.contains(s) || o.module.contains(s) || o.script.contains(s);
        // For python, "-mvenv" is not a listed word, so it becomes option "-m" with "venv"
        // attached, while java's "-jar" is listed and stays whole. "--module=x" is cut at "=" to
        // "--module".
        const bool longForm = s.startsWith(QLatin1String("--"));
        const QString opt = longForm ? s.section(QLatin1Char('='), 0, 0) : known ? s : s.left(2);
        const bool attached = longForm ? s.contains(QLatin1Char('=')) : !known && s.size() > 2;
        if (o.inlineCode.contains(opt))
            return unknownLaunch();
        if (o.module.contains(opt) || o.script.contains(opt)) {
            const LaunchKind kind = o.module.contains(opt) ? LaunchKind::Module : LaunchKind::Script;
            // "-mvenv" loses its two-character option and gives "venv"; the long form below gives
            // what follows the first "=".
            if (attached && !longForm)
                return launchOf(kind, s.mid(2), interpreter);
            if (attached)
                return launchOf(kind, s.section(QLatin1Char('='), 1), interpreter);
            return i + 1 < a.size() ? launchOf(kind, a[i + 1], interpreter) : unknownLaunch();
        }
        // `python3 -W ignore x.py` must step over "ignore" too, or it would be taken for the
        // script; "-Wignore" holds its value and is one step.
        i += (o.withValue.contains(opt) && !attached) ? 2 : 1;
    }
    // `wine start /unix x.exe`
    if (fam.startsWith(QLatin1String("wine")) && i < a.size() && a[i] == QLatin1String("start")) {
        ++i;
        // Switches of `start` look like absolute paths; one without a dot is taken for a switch,
        // so "/unix" is passed and "/home/me/x.exe" stops the loop.
        while (i < a.size() && a[i].startsWith(QLatin1Char('/')) && !a[i].contains(QLatin1Char('.')))
            ++i;
    }
    // Nothing but options was given, so the interpreter itself is what starts.
    if (i >= a.size())
        return launchOf(LaunchKind::Program, interpreter);
    // `java Main`: a class name, not a file.
    if (fam == QLatin1String("java"))
        return launchOf(LaunchKind::Module, a[i], interpreter);
    if (a[i] == QLatin1String("-"))
        return unknownLaunch();
    return launchOf(LaunchKind::Script, a[i], interpreter);
}

// Central dispatch: names the program at `i`, or strips one wrapper and calls itself on the rest.
// The tests run from wrappers to sandboxes, shells and interpreters, and what matches none of them
// is a plain program.
LaunchCommand ofFrom(const QStringList& a, qsizetype i, int depth)
{
    // Each nested call through a wrapper adds one to the depth, so this check bounds the recursion
    // on a long chain of wrappers.
    if (depth > kMaxWrapperDepth)
        return unknownLaunch();
    // Leading assignments belong to the environment: `LANG=C foo` starts foo.
    while (i < a.size() && isEnvAssignment(a[i]) && !a[i].startsWith(QLatin1Char('/')))
        ++i;
    if (i >= a.size() || a[i].isEmpty())
        return unknownLaunch();
    const QString& arg = a[i];
    const QString base = commandBase(arg);

    if (base == QLatin1String("env"))
        return throughEnv(a, i + 1, depth);
    if (const auto runner = wrapperRunners().constFind(base); runner != wrapperRunners().constEnd()) {
        ++i;
        // `nice -n 5 foo` skips two words for "-n", while `nice -n5 foo` and `sudo --user=root
        // foo` skip one, the value being attached. Miscounting would take a value for the program
        // or jump over the program.
        while (i < a.size() && a[i].startsWith(QLatin1Char('-'))) {
            const QString opt = a[i].section(QLatin1Char('='), 0, 0);
            const bool attached =
                a[i].contains(QLatin1Char('=')) ||
                (!a[i].startsWith(QLatin1String("--")) && a[i].size() > 2 && runner->contains(a[i].left(2)));
            i += (runner->contains(opt) && !attached) ? 2 : 1;
        }
        return ofFrom(a, i, depth + 1);
    }
    if (base == QLatin1String("taskset")) {
        // In `taskset -c 0,3 foo` the loop passes "-c" and stops at "0,3"; one more step reaches
        // foo.
        ++i;
        while (i < a.size() && a[i].startsWith(QLatin1Char('-')))
            ++i;
        return ofFrom(a, i + 1, depth + 1); // past the CPU mask or list
    }
    if (base == QLatin1String("flatpak"))
        return throughSandbox(a, i + 1, LaunchKind::Flatpak);
    if (base == QLatin1String("snap"))
        return throughSandbox(a, i + 1, LaunchKind::Snap);
    // Tests the full path, since the base name alone does not show that it belongs to a snap;
    // "/snap/bin/foo.bar" gives "foo".
    if (arg.startsWith(QLatin1String("/snap/bin/")) || arg.startsWith(QLatin1String("/var/lib/snapd/snap/bin/")))
        return launchOf(LaunchKind::Snap, base.section(QLatin1Char('.'), 0, 0));
    if (base == QLatin1String("steam")) {
        for (qsizetype j = i + 1; j < a.size(); ++j)
            if (a[j].startsWith(QLatin1String("steam://")))
                return launchOf(LaunchKind::Steam, a[j], arg);
        return launchOf(LaunchKind::Program, arg);
    }
    if (isShellName(base))
        return throughShell(a, i + 1, depth);
    if (const QString fam = interpreterFamily(base); !fam.isEmpty())
        return throughInterpreter(a, i + 1, fam);
    // The word is kept as written, with any path it had; the base name served just for the tests
    // above.
    return launchOf(LaunchKind::Program, arg);
}

} // namespace

LaunchCommand LaunchCommand::of(const QStringList& argv)
{
    return ofFrom(argv, 0, 0);
}

// True for shells and the known interpreter families, with or without a path or version:
// "/usr/bin/python3" is one, while a wrapper such as "env" is not.
bool LaunchCommand::isInterpreter(const QString& program)
{
    const QString base = commandBase(program);
    return isShellName(base) || !interpreterFamily(base).isEmpty();
}

// Splits a line into words as a shell would, removing quotes and backslashes. An empty list means
// either a blank line or one that cannot be read as a plain command; a refusal returns no partial
// words, so a caller cannot act on half a line.
QStringList LaunchCommand::splitShell(const QString& line)
{
    QStringList words;
    QString word;
    // Kept apart from `word` because a quoted empty string ('') is a word too, though it adds no
    // characters.
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        // Anything that makes the line more than one plain command, or expands to what only the
        // running shell knows, leaves it unknown.
        if (QStringLiteral(";&|<>()`$\n*?[{}!#").contains(c))
            return {};
        // A tilde expands at the start of a word; in "a~b" it is an ordinary character.
        if (c == QLatin1Char('~') && !inWord)
            return {};
        inWord = true;
        if (c == QLatin1Char('\\')) {
            if (++i >= line.size())
                return {};
            word += line[i];
        } else if (c == QLatin1Char('\'')) {
            // Everything up to the closing quote is copied and `i` moves onto that quote, so the
            // special characters inside are never checked: 'a;b' gives a;b.
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                return {};
            word += line.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == QLatin1Char('"')) {
            // Within double quotes "$" and "`" still expand and refuse the line, while characters
            // such as ";" or "*" are plain. Running out of characters means the quote was never
            // closed.
            for (++i;; ++i) {
                if (i >= line.size())
                    return {};
                const QChar d = line[i];
                if (d == QLatin1Char('"'))
                    break;
                if (d == QLatin1Char('$') || d == QLatin1Char('`'))
                    return {};
                // A backslash disappears just before characters it can escape here: "\$5" gives
                // $5, but "a\b" keeps its backslash.
                if (d == QLatin1Char('\\') && i + 1 < line.size() && QStringLiteral("\"\\$`\n").contains(line[i + 1]))
                    word += line[++i];
                else
                    word += d;
            }
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to store it in the loop.
    if (inWord)
        words << word;
    return words;
}

} // namespace tidora
