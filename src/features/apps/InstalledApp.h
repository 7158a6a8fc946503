#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace tidora {

/// One installed application bundle. Every field but `size` is fixed when the record is read.
struct InstalledApp {
    /// The bundle folder, as an absolute, cleaned path; the record's identity.
    QString url;
    /// The bundle's name without ".app".
    QString name;
    QString bundleID;
    /// CFBundleShortVersionString, or "" when the bundle has none.
    QString version;
    /// Whether the bundle holds a store receipt (Contents/_MASReceipt).
    bool fromAppStore = false;
    std::optional<QDateTime> installed;
    /// When its main executable was last read, i.e. started; absent when unknown.
    std::optional<QDateTime> lastUsed;
    /// Allocated bytes; absent until measured.
    std::optional<qint64> size;

    /// The same bundle with the same measured size; names, versions and dates are not compared. A
    /// record before and after its size is measured is unequal, yet both hash alike.
    bool operator==(const InstalledApp& other) const { return url == other.url && size == other.size; }
};

inline size_t qHash(const InstalledApp& app, size_t seed = 0) noexcept
{
    return qHash(app.url, seed);
}

} // namespace tidora
