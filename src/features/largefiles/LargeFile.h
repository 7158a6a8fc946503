#pragma once

#include <QString>

namespace tidora {

/// One large file; told apart by its path.
struct LargeFile {
    /// The file, as an absolute, cleaned path.
    QString url;
    qint64 size = 0;
    bool selected = false;

    bool operator==(const LargeFile&) const = default;
};

} // namespace tidora
