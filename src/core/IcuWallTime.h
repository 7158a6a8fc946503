// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <unicode/timezone.h>
#include <unicode/utypes.h>

namespace tidora {

/// The time of day Qt shows for `when`, as an ICU date to be read in GMT. ICU keeps its own idea of the
/// local zone, which can differ from Qt's (a POSIX `TZ` rule it cannot read is GMT to it): formatters
/// and calendars that are handed this and set to `icu::TimeZone::getGMT()` show the day Qt shows.
inline UDate wallTimeForIcu(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    return UDate(QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch());
}

} // namespace tidora
