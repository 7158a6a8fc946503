// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LocText.h"
#include "core/TrashedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace tidora {

/// One recorded clean-up. The writer composes `title` and `detail`; with their key and values kept
/// as well, they are shown in the language of the day, otherwise as stored.
struct HistoryEntry {
    QUuid id;
    QDateTime date;
    QString symbol;
    QString title;
    QString detail;
    std::optional<LocText> titleText;
    std::optional<LocText> detailText;
    /// In the order the items were moved.
    QList<TrashedFile> files;
    /// True when the most recent restore of this entry put every item back.
    bool restored = false;

    QString shownTitle() const { return titleText ? titleText->render() : title; }
    QString shownDetail() const { return detailText ? detailText->render() : detail; }

    bool operator==(const HistoryEntry&) const = default;
};

} // namespace tidora

// Every member moves as plain bytes, so a growing list of a long history is moved with realloc
// rather than entry by entry.
Q_DECLARE_TYPEINFO(tidora::HistoryEntry, Q_RELOCATABLE_TYPE);
