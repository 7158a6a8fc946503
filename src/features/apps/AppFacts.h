// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidora {

/// The texts of the application detail's date tiles, worked out from the two dates alone so they
/// can be checked without a view. Any thread (the texts go through the translation tables).
namespace AppFacts {

/// Months without use from which an application is marked as not used for long.
inline constexpr int kLongUnusedMonths = 6;

/// A date as the short numeric date of the interface language, or "기록 없음" for none.
QString date(const std::optional<QDateTime>& when);

struct LastUse {
    QString sub;
    std::optional<QString> badge;
};
/// The note under the last-use date and the badge beside it. Equal or missing dates read as no
/// record of use; a last use at least six calendar months before `now` is counted in months and
/// badged (the badge also when the two dates are equal); a more recent one reads as a relative date.
LastUse lastUse(const std::optional<QDateTime>& installed, const std::optional<QDateTime>& lastUsed,
                const QDateTime& now = QDateTime::currentDateTime());

} // namespace AppFacts

} // namespace tidora
