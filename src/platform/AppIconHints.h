// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tidora {

/// The icon each Linux application's desktop entry names, by the application's path, as the
/// installed-application scan found it: so every list that shows an application by its path alone
/// (a review row, a confirmation sheet) can draw its icon. Process-wide; any thread (one lock).
namespace AppIconHints {
/// Records the icon (a theme name or a file; may be empty) of the application at `path`.
void set(const QString& path, const QString& icon);
/// The icon recorded for `path`; nothing when no application was recorded there.
std::optional<QString> of(const QString& path);
} // namespace AppIconHints

} // namespace tidora
