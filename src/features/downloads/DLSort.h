// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/downloads/DLItem.h"

#include <QList>
#include <QString>
#include <array>

namespace tidora {

/// The row order of the Downloads pane, kept under the user default "downloadsSort" as its raw value.
enum class DLSort { newest, largest };

namespace DLSorts {
inline constexpr std::array<DLSort, 2> allCases{DLSort::newest, DLSort::largest};

QString rawValue(DLSort sort);
/// `newest` for any text but the raw values.
DLSort fromRaw(const QString& text);
/// "최신순" or "용량순", in the interface language.
QString label(DLSort sort);

/// The stored order ("downloadsSort"); `newest` when none or another text is stored.
DLSort stored();
void store(DLSort sort);

/// `items` in `sort` order: by size, largest first; or by date added, newest first, items without
/// a date last. Stable: equal keys keep the given order.
QList<DLItem> sorted(QList<DLItem> items, DLSort sort);
} // namespace DLSorts

} // namespace tidora
