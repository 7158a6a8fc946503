#include "core/Months.h"

#include <QTimeZone>
#include <chrono>
#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace tidora::Months {

namespace {
// One calendar per thread. The local zone takes microseconds to look up, so it is looked at again
// only every few seconds: enough for a change of zone to show.
icu::Calendar* calendar()
{
    thread_local std::unique_ptr<icu::Calendar> cached;
    thread_local QByteArray zoneId;
    thread_local std::chrono::steady_clock::time_point checked;
    const auto now = std::chrono::steady_clock::now();
    if (cached && now - checked < std::chrono::seconds(10))
        return cached.get();
    checked = now;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!cached || zone != zoneId) {
        UErrorCode status = U_ZERO_ERROR;
        icu::TimeZone* tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData()));
        cached = std::make_unique<icu::GregorianCalendar>(tz, status);
        if (U_FAILURE(status)) {
            cached.reset();
            return nullptr;
        }
        zoneId = zone;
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
    cal->setTime(UDate(from.toMSecsSinceEpoch()), status);
    const int32_t months = cal->fieldDifference(UDate(to.toMSecsSinceEpoch()), UCAL_MONTH, status);
    return U_FAILURE(status) ? 0 : int(months);
}

} // namespace tidora::Months
