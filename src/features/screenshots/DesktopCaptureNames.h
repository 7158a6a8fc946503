// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tidora {

/// The names the Linux desktops give the captures they save: GNOME Shell's screenshot and screencast
/// names and GNOME Screenshot's, in every language they ship, and Spectacle's. A name counts only as a
/// whole: the desktop's words, then the date and time the desktop writes, then at most the counter it
/// adds to a name already taken, then the extension. Words alone ("Captura desde el dron.jpg") are no
/// capture name. Any thread; `matches` reads the installed catalogues once, on its first question.
namespace DesktopCaptureNames {

/// The names of the table kept here and, before them, those of GNOME Shell's installed catalogues:
/// `shellShots` and `shellCasts` are their "Screenshot from %s" and "Screencast from %d %t.webm". A
/// translation that could name no capture the shell writes (without the date or words besides it, a
/// placeholder repeated, too long to be a name) is passed over alone; the rest still count.
class Matcher {
public:
    explicit Matcher(const QStringList& shellShots = {}, const QStringList& shellCasts = {});
    /// Whether `fileName` is such a name, compared case-sensitively in composed form.
    bool matches(const QString& fileName) const;

private:
    QList<QRegularExpression> m_names;
};

/// The same with this machine's installed catalogues (`ShellCaptureWords`), built once.
bool matches(const QString& fileName);

} // namespace DesktopCaptureNames

} // namespace tidora
