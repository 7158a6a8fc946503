#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidora {

/// One installed application bundle.
struct InstalledApp {
    /// The bundle folder, as an absolute, cleaned path.
    QString url;
    QString name;
    QString bundleID;
    QString version;
    bool fromAppStore = false;
    std::optional<QDateTime> installed;
    std::optional<QDateTime> lastUsed;
    /// Allocated bytes; absent until measured.
    std::optional<qint64> size;

    /// The same bundle with the same measured size; names, versions and dates are not compared.
    bool operator==(const InstalledApp& other) const { return url == other.url && size == other.size; }
};

} // namespace tidora
