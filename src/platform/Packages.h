// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string_view>

namespace tidora {

/// Folders that macOS shows as one file ("packages"), told apart on Linux by their extension alone.
namespace Packages {
/// Whether a name ends in one of the package extensions (case-insensitive), e.g. "Foo.app".
bool isPackageName(std::string_view name);
bool isPackageName(const QString& name);
/// Whether `path` is a folder (links followed, as the path would be opened) with a package extension.
bool isPackage(const QString& path);
} // namespace Packages

} // namespace tidora
