// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace tidora {

/// The icon of a file, folder or application bundle as the lists show it. Every icon is kept for
/// the rest of the process once asked for, so a list that redraws never looks a path up twice; a
/// later change on disk is not noticed. Main thread (the cache has no lock).
namespace Icons {
QIcon of(const QString& path);
/// Whether the icon of `path` is kept already.
bool isKept(const QString& path);
/// Looks the icons of `paths` up ahead of need, one per turn of the event loop, so a list built
/// later finds them kept instead of reading and decoding them all in one turn. Paths kept already
/// are skipped; a later call queues behind the earlier ones.
void prefetch(const QStringList& paths);
} // namespace Icons

} // namespace tidora
