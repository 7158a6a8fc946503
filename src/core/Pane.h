// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The destinations of the sidebar, in declaration order. The raw value (case name) is stored in the
/// settings and must never change.
enum class Pane {
    overview,
    review,
    apps,
    caches,
    downloads,
    screenshots,
    largeFiles,
    finalCut,
    videoAddons,
    backups,
    history,
    developer,
    settings,
};

namespace Panes {
const std::array<Pane, 13>& all();
QString rawValue(Pane pane);
std::optional<Pane> fromRaw(const QString& raw);
/// Translated on every call, so a language change shows at once; "Final Cut Pro" is never translated.
QString title(Pane pane);
/// System symbol name, mapped to an icon by the interface layer.
QString symbol(Pane pane);
} // namespace Panes

inline size_t qHash(Pane pane, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(pane));
}

} // namespace tidora
