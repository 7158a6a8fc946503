#pragma once

#include "platform/AppSources.h"
#include "platform/PackageDatabase.h"

#include <QString>
#include <optional>

namespace tidora {

/// The version of a Linux application already installed under a name, for telling whether an
/// installer in Downloads is older, the same or newer: a Debian package by its package name, or an
/// AppImage in the AppImage folders by the name its file name gives. Stateless and blocking; any
/// thread.
namespace InstalledVersions {

/// The installed version of `name`: the package of that name when `packages` has it, else the
/// AppImage whose name (AppImages::fromFileName) equals `name` without regard to case, spaces, "-"
/// and "_"; nothing when neither is installed or the AppImage's name carries no version.
std::optional<QString> of(const QString& name, const std::optional<PackageDatabase>& packages,
                          const AppSources& sources = AppSources::current());

} // namespace InstalledVersions

} // namespace tidora
