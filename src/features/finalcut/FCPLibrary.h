// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/finalcut/FCPKind.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tidora {

/// One Final Cut Pro library found by the scan, with its cache media measured per kind. Told apart
/// by the path of `url`. Plain value.
struct FCPLibrary {
    /// The library bundle as it was found (spelled under the home as $HOME gives it).
    QString url;
    /// Where it lies, for display: "~/Movies", or "외장 · Media › Projects" on another volume.
    QString location;
    /// The bundle folder's modification time; none when it cannot be read.
    std::optional<QDateTime> modified;
    /// Bytes per kind, the sum of that kind's targets; a kind without an entry reads as 0.
    QHash<FCPKind, qint64> sizes;
    /// What cleaning each kind moves; only kinds with at least one item have an entry.
    QHash<FCPKind, QList<CleanTarget>> targets;
    /// Folders (the library and its events) in which an item was skipped for want of its source.
    int offlineEvents = 0;
    /// Chosen by the user; a newly found library starts chosen.
    bool selected = true;

    /// The library's name: the bundle's last path component without its extension.
    QString name() const;
    /// Bytes of `kinds`.
    template <typename Kinds> qint64 total(const Kinds& kinds) const
    {
        qint64 sum = 0;
        for (FCPKind k : kinds)
            sum += sizes.value(k, 0);
        return sum;
    }
    /// Bytes of all four kinds.
    qint64 totalAll() const { return total(FCPKinds::allCases); }

    bool operator==(const FCPLibrary&) const = default;
};

} // namespace tidora
