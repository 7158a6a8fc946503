// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LinkFree.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Which item a path led to when it was looked at, so that a later move can tell whether the path
/// still leads to that very item: every folder and link on the way (walked as LinkFree walks, taking
/// only the user's own and the system's links) and the item itself (a link is itself, never what it
/// points to), each by device, inode and birth time. Value type.
struct ItemIdentity {
    QList<LinkFree::Step> way;
    /// Absent when nothing was there or the way could not be walked.
    std::optional<LinkFree::Step> item;
    /// Where the item was, its folders spelled without links; empty when it was not found.
    QString where;

    bool operator==(const ItemIdentity&) const = default;

    /// What `path` (absolute, cleaned) leads to now. Blocking; any thread.
    static ItemIdentity of(const QString& path);
    /// The same for many paths; those in one folder after another share its walk.
    static QList<ItemIdentity> of(const QStringList& paths);
};

} // namespace tidora
