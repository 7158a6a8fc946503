// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppFacts.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/Months.h"

namespace tidora::AppFacts {

QString date(const std::optional<QDateTime>& when)
{
    return when ? Fmt::formatters().date(*when) : L("기록 없음");
}

LastUse lastUse(const std::optional<QDateTime>& installed, const std::optional<QDateTime>& lastUsed,
                const QDateTime& now)
{
    const std::optional<int> months = lastUsed ? std::optional(Months::between(*lastUsed, now)) : std::nullopt;
    const bool longUnused = months && *months >= kLongUnusedMonths;
    LastUse out;
    if (longUnused)
        out.badge = L("오래 안 씀");
    if (installed.has_value() == lastUsed.has_value() && (!installed || *installed == *lastUsed))
        out.sub = L("사용 기록이 없어요");
    else if (!lastUsed)
        out.sub = Fmt::ago(std::nullopt);
    else if (!longUnused)
        out.sub = Fmt::ago(lastUsed);
    else
        out.sub = L("%1$@개월 동안 안 열었어요", Count(*months));
    return out;
}

} // namespace tidora::AppFacts
