// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"
#include "platform/AppSources.h"
#include "platform/DesktopEntry.h"

#include <QList>
#include <QString>

namespace tidora {

/// The related files of a Linux application in the home, the counterparts of the Library's folders:
/// its folders in the XDG cache, config, data and state folders (by its id and, when that cannot be
/// another application's, its name), a Flatpak's ~/.var/app/<id>, a snap's ~/snap/<name>, its
/// autostart entries and its launchers in ~/.local/share/applications. As conservative as the
/// bundles' search: nothing while another installed application has the same id, names that belong
/// to another application passed over, the desktop's shared folders never taken for an
/// application's. Stateless and blocking; run it on the background pool.
namespace LinuxRelated {

/// Another installed application, as the ownership tests see it.
struct Other {
    QString name;
    QString id;
};

/// The installed applications of `sources` other than `app` (desktop entries, Flatpaks, snaps,
/// AppImages): their ids and names. Reads the entries; runs no tool.
QList<Other> others(const InstalledApp& app, const AppSources& sources, const QString& language = {});

/// The related files of `app`, largest first. `others` are the other installed applications.
QList<Leftover> find(const InstalledApp& app, const AppSources& sources, const QList<Other>& others);

/// The launchers and autostart entries in `folder` that start `app` (by desktop file ID, by the
/// program or script they start; never because they share an interpreter).
QStringList entriesStarting(const InstalledApp& app, const QString& folder, const AppSources& sources);
/// Whether a desktop entry starts `app`: its file (an AppImage, a launcher), or the same program,
/// script, Flatpak or snap as the application's own launcher.
bool startsApp(const InstalledApp& app, const DesktopEntry& entry, const AppSources& sources);
/// The icon files named `iconName` in the user's icon theme folders and pixmaps.
QStringList iconsOf(const QString& iconName, const AppSources& sources);
/// An AppImage's integration in the home: the launchers and autostart entries that start it, and the
/// icons they alone name. All that goes with an AppImage that is a link.
QList<Leftover> integrationOf(const InstalledApp& app, const AppSources& sources);
/// The icons of its launchers alone.
QList<Leftover> integrationIcons(const InstalledApp& app, const AppSources& sources);

/// Whether a folder or file name is one the desktop shares between applications (~/.config/autostart,
/// ~/.local/share/fonts, …), compared without case.
bool isSharedName(const QString& name);

} // namespace LinuxRelated

} // namespace tidora
