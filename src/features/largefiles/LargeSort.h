// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/largefiles/LargeFile.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The orders of the pane's own-file list. Its text is the case name.
enum class LargeSort { largest, smallest, unused };

/// Files of one owner for the card of application-owned files.
struct OwnerGroup {
    QString owner;
    /// Largest first; equal sizes keep list order.
    QList<LargeFile> files;
    qint64 total = 0;
};

namespace LargeSorts {
inline constexpr std::array<LargeSort, 3> allCases{LargeSort::largest, LargeSort::smallest, LargeSort::unused};

QString rawValue(LargeSort sort);
/// None for any text but the three case names.
std::optional<LargeSort> fromRaw(const QString& text);
/// "큰 순" and its kin, in the interface language.
QString label(LargeSort sort);

/// `files` in `sort` order; stable, so files that compare equal keep their order. `unused` orders by
/// the last use (else the date added, else the distant past) with the least recently used first.
QList<LargeFile> sorted(QList<LargeFile> files, LargeSort sort);
/// The files grouped by owner (none counts as the empty text), groups by total size descending;
/// equal totals keep the order in which their owner first occurs.
QList<OwnerGroup> ownerGroups(const QList<LargeFile>& owned);
} // namespace LargeSorts

} // namespace tidora
