// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace tidora {

/// Reads the Info.plist of a bundle folder (Contents/Info.plist, or Info.plist at the top as in flat
/// bundles), XML or binary, through the safe property-list reader: a special file or an oversized
/// one in its place reads as missing, at once. Any thread.
namespace BundleInfo {
/// The information dictionary; absent when the bundle, its Info.plist or a dictionary in it is missing.
std::optional<QVariantMap> read(const QString& bundlePath);
/// The value of a text key; absent when the bundle, its Info.plist or the key is missing or malformed.
std::optional<QString> string(const QString& bundlePath, const char* key);
/// CFBundleIdentifier.
std::optional<QString> identifier(const QString& bundlePath);
/// The main executable named by CFBundleExecutable in `info`: Contents/MacOS/<name>, or <name> at the
/// top of a flat bundle. Absent when the key is missing or is not a plain file name; whether the file
/// exists is not checked.
std::optional<QString> executable(const QString& bundlePath, const QVariantMap& info);
} // namespace BundleInfo

} // namespace tidora
