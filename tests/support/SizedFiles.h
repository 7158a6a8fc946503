// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora::test {

/// A file of `bytes` whose blocks are really allocated (fallocate: instant, however large), parents
/// made on demand. False when the file system refuses.
bool allocatedFile(const QString& path, qint64 bytes);
/// A file `bytes` long with no blocks behind it (a hole): its length passes a size test, its
/// allocation does not.
bool sparseFile(const QString& path, qint64 bytes);
/// Bytes free for an unprivileged user on the volume that holds `path`; -1 when unknown.
qint64 freeBytes(const QString& path);

} // namespace tidora::test
