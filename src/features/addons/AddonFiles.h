// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

class DirReader;

/// The small file questions the add-on scan asks, each answered without following a link unless
/// it says so. Any thread.
namespace AddonFiles {

const DirReader& readerOr(const DirReader* reader);
/// The visible names in the folder (a link to a folder is followed), in listing order, without names
/// that are not UTF-8; absent when it exists and cannot be listed, empty when it does not exist.
std::optional<QStringList> names(const QString& folder, const DirReader& reader);
/// The same with failure read as empty.
QStringList list(const QString& folder, const DirReader& reader);
/// Something is there (links followed).
bool exists(const QString& path);
/// A folder is there (links followed).
bool isDir(const QString& path);
/// A folder is there and the item itself is no link.
bool isRealDir(const QString& path);
/// The name without its extension ("Glow.fxplug" → "Glow"; a leading dot starts none).
QString stem(const QString& name);
/// The extension, as written; empty for none.
QString extension(const QString& name);
/// The path with every link resolved; empty when it does not resolve.
QString resolved(const QString& path);

} // namespace AddonFiles

} // namespace tidora
