// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// AppImages: single-file applications the user keeps in ~/Applications or ~/.local/bin. An AppImage
/// is only ever looked at, never run or mounted: its kind by the mark in its ELF header, its name and
/// version by its file name. Stateless; any thread.
namespace AppImages {

struct Named {
    QString name;
    QString version;
    bool operator==(const Named&) const = default;
};

/// Name and version from a file name as AppImages are published ("Kdenlive-24.02.1-x86_64.AppImage"
/// gives "Kdenlive" and "24.02.1"): the extension goes, the architecture goes, the version is the
/// first part that starts with a digit (or "v" and a digit) and runs to the end; "-" and "_" in the
/// name become spaces. No version part gives an empty version.
Named fromFileName(const QString& fileName);

/// Whether the file carries the AppImage mark ("AI" and the type 1 or 2 at byte 8 of an ELF file).
/// Regular files only, opened without blocking and without moving their access time.
bool hasMark(const QString& path);

/// Whether a file name ends in ".AppImage", in any letter case.
bool hasAppImageName(const QString& fileName);

/// The AppImages directly in `folders`: regular files (links followed) named "*.AppImage" or
/// carrying the mark, in folder order and by name within a folder. Hidden files are skipped.
QStringList findIn(const QStringList& folders);

} // namespace AppImages

} // namespace tidora
