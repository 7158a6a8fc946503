// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RunningOwner.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace tidora::test {

/// The bundle identifiers of skip-map owners, one per owner (empty for an owner recognised by other
/// means), so that expectations about bundles read as lists of identifiers.
inline QStringList bundleIdsOf(const QList<RunningOwner>& owners)
{
    QStringList ids;
    for (const RunningOwner& owner : owners)
        ids << owner.match.bundleId;
    return ids;
}

inline QHash<QString, QStringList> bundleIdsOf(const QHash<QString, QList<RunningOwner>>& map)
{
    QHash<QString, QStringList> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), bundleIdsOf(it.value()));
    return out;
}

} // namespace tidora::test
