// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// What a command line really starts once the wrappers in front of it are looked through: `env` and
/// its assignments, `nice`-like runners, `sh -c "…"`, an interpreter running a script (`python3 x.py`
/// starts x.py), `flatpak run ID`, `snap run NAME` and `/snap/bin/NAME`, `steam steam://…`.
/// Launchers (a desktop entry's Exec) and processes (/proc/PID/cmdline) are both known by this, so
/// two launchers that share an interpreter are never taken for one application. Value type; any
/// thread; touches no file.
struct LaunchCommand {
    enum class Kind {
        /// `name` is the program, a path or a name to look up on PATH.
        Program,
        /// `name` is the script `interpreter` runs, as written (relative paths stay relative).
        Script,
        /// `python3 -m name`, `java -cp … Main`: nothing on disk names it.
        Module,
        /// `name` is a Flatpak application id.
        Flatpak,
        /// `name` is the snap's name.
        Snap,
        /// `name` is the steam:// address; `interpreter` is Steam's program as written.
        Steam,
        /// Empty, inline code (`python3 -c`), or a shell line too complex to tell.
        Unknown,
    };

    Kind kind = Kind::Unknown;
    QString name;
    /// The interpreter or runner in front of `name` (python3, sh, steam), as written; empty for a
    /// program started directly.
    QString interpreter;

    static LaunchCommand of(const QStringList& argv);

    /// Whether `name` is the file name of a script interpreter (`python3.11`, `/usr/bin/node`).
    static bool isInterpreter(const QString& program);
    /// A shell command string split into words by the shell's quoting rules; empty when it holds
    /// more than one simple command, a substitution or a redirection (it cannot be told then).
    static QStringList splitShell(const QString& line);

    bool operator==(const LaunchCommand&) const = default;
};

} // namespace tidora
