// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/trash/TrashInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tidora {

class DirReader;
class Trash;
class TrashSizeCache;

/// Measuring the Trash folders: the home Trash and this user's Trash on every mounted volume, top-level
/// items only, sizes through the cache. Blocking; runs on the background pool.
namespace TrashScan {

/// Measures the Trash folders that `trash` lists. The home Trash is `LinuxTrash::homeTrash()`; the
/// volumes are looked at only when the home Trash could be listed. Afterwards the cache keeps only
/// the items seen now.
TrashInfo scan(TrashSizeCache& cache, const Trash& trash, const DirReader& reader);

/// Names in the folder at `path`, opened without following a last link; empty when the folder does
/// not exist (`missing` set), absent when it exists but cannot be read.
std::optional<QList<QByteArray>> list(const QByteArray& path, const DirReader& reader, bool* missing = nullptr);

/// When the item at `filesDir/name` went into the Trash: the deletion date of its .trashinfo, else its
/// modification time; absent when neither can be read.
std::optional<QDateTime> trashedAt(const QByteArray& trashDir, const QByteArray& name);

} // namespace TrashScan

} // namespace tidora
