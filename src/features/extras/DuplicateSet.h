#pragma once

#include <QList>
#include <QString>

namespace tidora {

/// One group of identical files: the copy that stays and the loose copies offered for removal.
struct DuplicateSet {
    QString keep;
    /// Never empty while the set is listed.
    QList<QString> extras;
    /// Logical bytes of one copy.
    qint64 size = 0;

    /// Every loose copy lies in the home's Downloads folder (true for a set without copies).
    bool extrasOnlyInDownloads() const;

    bool operator==(const DuplicateSet&) const = default;
};

} // namespace tidora
