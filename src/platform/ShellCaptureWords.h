// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tidora {

/// GNOME Shell's own words for screen captures, as the translation catalogues installed with it
/// (gnome-shell.mo) give them in every language: the folders it saves captures to and the names it
/// gives them. They come before Tidora's built-in tables of the same words, which stand in where the
/// shell is not installed or its catalogue lacks a word.
struct ShellCaptureWords {
    /// Catalogue language ("de", "pt_BR", "sr@latin") → its name of the Screenshots folder in Pictures.
    QHash<QString, QString> screenshotFolders;
    /// The same for the Screencasts folder in Videos.
    QHash<QString, QString> screencastFolders;
    /// Every language's "Screenshot from %s" ("%s" the date and time), either spelling of "from".
    QStringList screenshotNames;
    /// Every language's "Screencast from %d %t.webm" ("%d" the date, "%t" the time), either spelling.
    QStringList screencastNames;

    /// Read from the catalogues under `localeRoot` (see `MoCatalog::installed`). Blocking.
    static ShellCaptureWords read(const QString& localeRoot);
    /// This machine's, read once for the process. Any thread.
    static const ShellCaptureWords& installed();
};

} // namespace tidora
