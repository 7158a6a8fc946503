#pragma once

#include <QString>
#include <optional>

namespace tidora {

/// Reads the Info.plist of a bundle folder (Contents/Info.plist, or Info.plist at the top as in flat
/// bundles), XML or binary. Any thread.
namespace BundleInfo {
/// The value of a text key; absent when the bundle, its Info.plist or the key is missing or malformed.
std::optional<QString> string(const QString& bundlePath, const char* key);
/// CFBundleIdentifier.
std::optional<QString> identifier(const QString& bundlePath);
} // namespace BundleInfo

} // namespace tidora
