#pragma once

#include <QString>
#include <optional>

namespace tidora {

/// One installed application bundle.
struct InstalledApp {
    /// The bundle folder, as an absolute, cleaned path.
    QString url;
    QString name;
    QString bundleID;
    /// Allocated bytes; absent until measured.
    std::optional<qint64> size;

    bool operator==(const InstalledApp&) const = default;
};

} // namespace tidora
