#pragma once

#include "core/Risk.h"

#include <QString>

namespace tidora {

/// One cache folder found by the caches scan; told apart by its path.
struct CacheItem {
    /// The folder, as an absolute, cleaned path; cleaning moves the whole folder.
    QString url;
    QString appName;
    Risk risk = Risk::safe;
    /// Allocated bytes of the folder tree at scan time.
    qint64 size = 0;
    bool selected = false;
    /// An owning application was running when the scan finished.
    bool running = false;

    bool operator==(const CacheItem&) const = default;
};

} // namespace tidora
