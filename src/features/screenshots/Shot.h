#pragma once

#include <QString>

namespace tidora {

/// One screenshot or screen recording; told apart by its path.
struct Shot {
    /// The file, as an absolute, cleaned path.
    QString url;
    qint64 size = 0;
    bool selected = false;

    bool operator==(const Shot&) const = default;
};

} // namespace tidora
