// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Months.h"

#include "core/IcuWallTime.h"

#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace tidora::Months {

namespace {
// One calendar per thread, in GMT: it is handed the wall times Qt shows.
icu::Calendar* calendar()
{
    thread_local std::unique_ptr<icu::Calendar> cached;
    if (!cached) {
        UErrorCode status = U_ZERO_ERROR;
        cached = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
        if (U_FAILURE(status))
            cached.reset();
    }
    return cached.get();
}
} // namespace

int between(const QDateTime& from, const QDateTime& to)
{
    icu::Calendar* cal = calendar();
    if (!cal || !from.isValid() || !to.isValid())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(wallTimeForIcu(from), status);
    const int32_t months = cal->fieldDifference(wallTimeForIcu(to), UCAL_MONTH, status);
    return U_FAILURE(status) ? 0 : int(months);
}

} // namespace tidora::Months
