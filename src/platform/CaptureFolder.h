// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

namespace tidora {

class LinuxPlaces;

/// Where this desktop keeps screenshots, so collected ones join them rather than a second folder
/// beside the desktop's own. Any thread.
namespace CaptureFolder {

/// The name GNOME Shell gives its screenshots folder in Pictures for `language`, a locale name as the
/// session sets it ("de_DE.UTF-8", "pt_BR", "sr@latin", "C"): its own translation, else the English one.
/// The shell's installed catalogues (`ShellCaptureWords`) come first, Tidora's table of its words after.
QString gnomeName(const QString& language);
/// The same with `installed` for the shell's catalogues (language → folder name).
QString gnomeName(const QString& language, const QHash<QString, QString>& installed);
/// The language of the desktop session's texts: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
/// that is set ("C" when none is).
QString sessionLanguage();
/// The folder to collect screenshots into, existing or not: Spectacle's save folder on a KDE desktop, or
/// wherever its settings name one; else a screenshots folder that is already in Pictures under a name
/// GNOME gives it (the session language's first); else Pictures plus the session language's name.
QString forCollecting(const LinuxPlaces& places, const QString& language, const QString& desktop);
/// The same for this session (XDG_CURRENT_DESKTOP, the session language).
QString forCollecting(const LinuxPlaces& places);

} // namespace CaptureFolder

} // namespace tidora
