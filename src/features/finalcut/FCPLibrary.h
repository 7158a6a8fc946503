#pragma once

#include "core/CleanRequest.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace tidora {

/// The kinds of cache media a Final Cut Pro library holds.
enum class FCPKind { render, analysis, proxy, optimized };

inline size_t qHash(FCPKind kind, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(kind));
}

/// One Final Cut Pro library found by the scan; told apart by its path.
struct FCPLibrary {
    /// The library bundle, as an absolute path.
    QString url;
    /// Bytes per kind; a kind without an entry reads as 0.
    QHash<FCPKind, qint64> sizes;
    /// What cleaning each kind moves; only kinds with at least one item have an entry.
    QHash<FCPKind, QList<CleanTarget>> targets;
    bool selected = true;

    qint64 total(const QSet<FCPKind>& kinds) const
    {
        qint64 sum = 0;
        for (FCPKind k : kinds)
            sum += sizes.value(k, 0);
        return sum;
    }

    bool operator==(const FCPLibrary&) const = default;
};

} // namespace tidora
