// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// Where a cache folder was found. The order is the order of the pane's sections and the first key
/// of the scan's sort; the numbers are fixed.
enum class CacheKind { app = 0, sandbox = 1, internalCache = 2, log = 3, mail = 4 };

namespace CacheKinds {
inline constexpr std::array<CacheKind, 5> allCases{CacheKind::app, CacheKind::sandbox, CacheKind::internalCache,
                                                   CacheKind::log, CacheKind::mail};
inline int raw(CacheKind kind)
{
    return static_cast<int>(kind);
}
inline std::optional<CacheKind> fromRaw(int raw)
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<CacheKind>(raw);
}
/// Section title and subtitle in the interface language, looked up on every call.
QString title(CacheKind kind);
QString subtitle(CacheKind kind);
} // namespace CacheKinds

} // namespace tidora
