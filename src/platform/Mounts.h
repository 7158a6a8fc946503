// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

namespace tidora {

/// The mount table of this process (/proc/self/mountinfo). Any thread; read afresh on every call.
namespace Mounts {

struct Mount {
    QByteArray point;  ///< where it is mounted, unescaped
    QByteArray fsType; ///< e.g. "ext4", "proc", "tmpfs"
};

QList<Mount> read();
/// Parses mountinfo text; lines it cannot read are skipped.
QList<Mount> parse(const QByteArray& mountinfo);
/// The mount points an fstab text names (swap left out), unescaped, each once.
QList<QByteArray> fstabPoints(const QByteArray& fstab);
/// Whether the type names a kernel pseudo file system that holds no user files.
bool isPseudo(const QByteArray& fsType);
/// The mount point holding `resolvedPath` (a path without links): the longest one that equals it or
/// is a folder above it. "/" when nothing else matches.
QByteArray pointOf(const QList<Mount>& mounts, const QByteArray& resolvedPath);

} // namespace Mounts

} // namespace tidora
