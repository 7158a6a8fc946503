// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

/// The desktop entries of a set of applications folders as the desktop sees them: each desktop file
/// ID once, from the first folder that has it. Stateless and blocking; any thread.
namespace DesktopEntries {

struct File {
    /// The desktop file ID ("org.gnome.Nautilus.desktop", "kde4-foo.desktop").
    QString id;
    QString path;
    /// The applications folder it was found in.
    QString folder;
};

/// The ".desktop" files of `folders` (sub-folders too, never through a linked folder, a few levels
/// deep), the first file of each ID only, in folder order and by name within a folder.
QList<File> files(const QStringList& folders);

/// Every ".desktop" file of one folder, the same way.
QList<File> filesIn(const QString& folder);

} // namespace DesktopEntries

} // namespace tidora
