#pragma once

#include "core/Risk.h"

#include <QString>

namespace tidora {

/// One top-level entry of the Downloads folder; told apart by its path.
struct DLItem {
    /// The entry, as an absolute, cleaned path.
    QString url;
    qint64 size = 0;
    Risk risk = Risk::safe;
    bool selected = false;

    bool operator==(const DLItem&) const = default;
};

} // namespace tidora
