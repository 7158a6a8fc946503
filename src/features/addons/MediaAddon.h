#pragma once

#include <QList>
#include <QString>

namespace tidora {

/// One installed motion template category or plug-in.
struct MediaAddon {
    QString name;
    QString vendor;
    /// What a removal moves, as absolute paths.
    QList<QString> targets;
    qint64 size = 0;

    bool operator==(const MediaAddon&) const = default;
};

/// One maker's add-ons.
struct AddonVendor {
    QString name;
    QList<MediaAddon> items;

    bool operator==(const AddonVendor&) const = default;
};

} // namespace tidora
