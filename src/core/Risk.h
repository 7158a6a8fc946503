// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <optional>

namespace tidora {

/// The grade of an item or of a consequence; the number is what gets stored.
enum class Risk { safe = 1, check = 2, danger = 3 };

namespace Risks {
inline std::optional<Risk> fromNumber(int n)
{
    if (n >= 1 && n <= 3)
        return static_cast<Risk>(n);
    return std::nullopt;
}
inline int number(Risk r)
{
    return static_cast<int>(r);
}
} // namespace Risks

inline size_t qHash(Risk r, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(r));
}

} // namespace tidora
