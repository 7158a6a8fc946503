// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/caches/CacheItem.h"

#include <QList>
#include <QString>

namespace tidora {

/// Finds the throw-away folders of applications in one home's Library: per-application caches,
/// sandbox container caches, caches inside application-support folders, logs and Mail's caches and
/// attachments. Attributes each to an installed application where it can, grades it and measures
/// it. Pure over the home and the application list; blocking, any thread (the cache store calls it
/// on the background pool); reports no errors: what cannot be read yields no items.
class ScanSizes;

namespace CacheScan {

/// Folders smaller than this many allocated bytes are not listed.
inline constexpr qint64 minimumSize = 1'000'000;

/// The items of `home`, ordered by kind, then largest first; `selected` and `running` are false.
/// `sizes`: what the scan under way already measured (FS::size).
QList<CacheItem> collect(const QString& home, const QList<InstalledApp>& apps, ScanSizes* sizes = nullptr);

} // namespace CacheScan
} // namespace tidora
