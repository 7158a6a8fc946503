#pragma once

#include "core/TrashedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

namespace tidora {

/// One recorded clean-up. The writer composes `title` and `detail`; they are shown as stored.
struct HistoryEntry {
    QUuid id;
    QDateTime date;
    QString symbol;
    QString title;
    QString detail;
    /// In the order the items were moved.
    QList<TrashedFile> files;
    /// True when the most recent restore of this entry put every item back.
    bool restored = false;

    bool operator==(const HistoryEntry&) const = default;
};

} // namespace tidora

// Every member moves as plain bytes, so a growing list of a long history is moved with realloc
// rather than entry by entry.
Q_DECLARE_TYPEINFO(tidora::HistoryEntry, Q_RELOCATABLE_TYPE);
