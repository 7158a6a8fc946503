// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QList>
#include <QString>

namespace tidora {

/// One file or folder left behind by a plug-in manager that is no longer installed; told apart by
/// its path.
struct AddonLeftover {
    QString url;
    /// Allocated bytes of the item (its whole tree for a folder).
    qint64 size = 0;
    Risk risk = Risk::safe;
    /// What the item is, in the language of the scan that found it.
    QString note;
    /// Ticked for cleaning.
    bool selected = false;

    bool operator==(const AddonLeftover&) const = default;
};

/// The leftovers of one plug-in manager; `manager` is the group's identity.
struct ManagerLeftovers {
    QString manager;
    QList<AddonLeftover> files;

    bool operator==(const ManagerLeftovers&) const = default;
};

} // namespace tidora
