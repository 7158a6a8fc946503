// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The smallest size the large-file scan lists, in decimal bytes; not persisted.
enum class SizeThreshold : qint64 { half = 500'000'000, one = 1'000'000'000, five = 5'000'000'000 };

namespace SizeThresholds {
/// In the order the pane offers them.
inline constexpr std::array<SizeThreshold, 3> allCases{SizeThreshold::half, SizeThreshold::one, SizeThreshold::five};

inline qint64 raw(SizeThreshold t)
{
    return static_cast<qint64>(t);
}
/// Only the three byte counts above make a threshold.
std::optional<SizeThreshold> fromRaw(qint64 bytes);
/// "500MB 이상" and its kin, in the interface language.
QString label(SizeThreshold t);
} // namespace SizeThresholds

} // namespace tidora
