// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The cache media a Final Cut Pro library holds that the application can make again. The order is
/// the order of every list, column and text.
enum class FCPKind { render, analysis, proxy, optimized };

inline size_t qHash(FCPKind kind, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(kind));
}

namespace FCPKinds {
inline constexpr std::array<FCPKind, 4> allCases{FCPKind::render, FCPKind::analysis, FCPKind::proxy,
                                                 FCPKind::optimized};
/// "render", "analysis", "proxy", "optimized": the case names.
QString raw(FCPKind kind);
/// The kind whose raw value is `raw`; nothing for any other text.
std::optional<FCPKind> fromRaw(const QString& raw);
/// The kind's folder inside a library or event folder, e.g. "Transcoded Media/Proxy Media".
QString folder(FCPKind kind);
/// Whether an item of the kind is made from a source file that must still be there.
bool needsSource(FCPKind kind);

/// Texts in the interface language, looked up on every call.
QString label(FCPKind kind);
QString desc(FCPKind kind);
/// What the confirmation sheet says cleaning the kind does.
QString consequence(FCPKind kind);
} // namespace FCPKinds

} // namespace tidora
