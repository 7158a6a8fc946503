// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The three kinds of entries the Downloads folder is sorted into, in the order the pane shows them.
enum class DLGroup { installer, archive, old };

/// The colour a badge is drawn in; the pane turns it into the interface colour.
enum class DLTone { green, secondary, amber, rose };

namespace DLGroups {
inline constexpr std::array<DLGroup, 3> allCases{DLGroup::installer, DLGroup::archive, DLGroup::old};
} // namespace DLGroups

/// One top-level entry of the Downloads folder; told apart by its path.
struct DLItem {
    /// The entry (file, package or folder), as an absolute, cleaned path.
    QString url;
    DLGroup group = DLGroup::old;
    /// Allocated bytes of the entry, its whole tree for a folder.
    qint64 size = 0;
    /// When the entry arrived in the folder; absent when unknown.
    std::optional<QDateTime> added;
    /// Short status, already translated.
    QString badge;
    DLTone badgeTone = DLTone::secondary;
    Risk risk = Risk::check;
    /// What the clean request says about an item that is not safe; empty for safe items.
    QString warn;
    bool selected = false;
    /// `requires`: only for a completely extracted archive, its extracted folder, which must still be
    /// there when the archive moves.
    std::optional<QString> requiresPath;

    bool operator==(const DLItem&) const = default;
};

} // namespace tidora
