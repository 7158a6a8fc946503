#pragma once

#include <QString>

namespace tidora {

/// File-system helpers shared by every scan. Safe to call from any thread.
namespace FS {
/// Allocated bytes (blocks × 512) of a file or a whole folder tree, links not followed.
/// Unreadable parts count as empty; never fails.
qint64 size(const QString& path);
} // namespace FS

} // namespace tidora
