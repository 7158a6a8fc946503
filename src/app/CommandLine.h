// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

/// What the program was started with, read before the application object exists: the toolkit
/// connects to the display while it is made, and --help or --version must answer without one.
/// Tidora's own options are taken out; the toolkit's own (-platform, -style, -session, …) are
/// passed on, since a session manager restarts the program with some of them.
struct CommandLine {
    enum class Action { run, help, version, error };

    Action action = Action::run;
    /// The folder given with --home, absolute and cleaned; empty for the user's own home.
    QString home;
    /// One line saying what is wrong, for `Action::error`.
    QString error;
    /// Indexes of the arguments the toolkit gets, the program's name first.
    QList<int> passOn;

    /// `arguments` as the program received them, its own name first. A --home folder must exist.
    static CommandLine parse(const QStringList& arguments);

    /// English, like the toolkit's own messages: the terminal is read before any setting is.
    static QString helpText();
    /// "Tidora 1.2.3", from the bundle information.
    static QString versionText();

    /// Points HOME and the XDG base folders into `home`, so settings, history and Trash live there.
    static void useHome(const QString& home);
};

} // namespace tidora
