#pragma once

#include <QIcon>
#include <QString>

namespace tidora {

/// The icon of a file, folder or application bundle as the lists show it. Every icon is kept for
/// the rest of the process once asked for, so a list that redraws never looks a path up twice; a
/// later change on disk is not noticed. Main thread (the cache has no lock).
namespace Icons {
QIcon of(const QString& path);
} // namespace Icons

} // namespace tidora
