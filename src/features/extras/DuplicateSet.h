// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"

#include <QList>
#include <QString>

namespace tidora {

/// One group of identical files: the copy that stays and the loose copies offered for removal.
struct DuplicateSet {
    QString keep;
    /// Never empty while the set is listed; in keep order.
    QList<QString> extras;
    /// Logical bytes of one copy.
    qint64 size = 0;

    /// What removing every extra gives back.
    qint64 reclaimable() const { return size * extras.size(); }
    /// Whether every extra lies below the user's Downloads folder (true without extras).
    bool extrasOnlyInDownloads() const;
    /// The same with the Downloads folder given.
    bool extrasOnlyIn(const QString& downloads) const;
    /// One clean target per extra, each bound to the kept copy, so the move re-checks the pair first.
    QList<CleanTarget> cleanTargets() const;

    bool operator==(const DuplicateSet&) const = default;
};

} // namespace tidora
