// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/AddonKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// One installed motion template category, FxFactory product, FxPlug bundle, registered FxPlug
/// extension, Adobe plug-in or Adobe motion graphics template.
struct MediaAddon {
    QString name;
    /// The maker's display name, or the name of a generic group.
    QString vendor;
    AddonKind kind;
    /// What a removal moves, as absolute paths; never empty as the scan builds it.
    QStringList targets;
    /// Allocated bytes; for an extension inside an application, that application's.
    qint64 size = 0;
    /// Each target's own allocated bytes, in target order (what a removal records per file).
    QList<qint64> targetSizes;
    /// Template files of a template category; 0 for every other kind.
    int count = 0;
    /// Installed for all users.
    bool system = false;
    /// The application that holds a registered extension.
    std::optional<QString> appURL;

    /// The path of the first target, or the name when there is none.
    QString id() const { return targets.isEmpty() ? name : targets.first(); }
    /// Where it lives, in the interface language.
    QString locationLabel() const;

    /// A re-measured add-on counts as changed.
    bool operator==(const MediaAddon& other) const { return id() == other.id() && size == other.size; }
};

/// One maker's add-ons, largest first.
struct AddonVendor {
    QString name;
    QList<MediaAddon> items;

    /// The name lower-cased.
    QString id() const { return name.toLower(); }
    /// The distinct kind labels of its items, in plain text order.
    QStringList kinds() const;

    bool operator==(const AddonVendor&) const = default;
};

} // namespace tidora
