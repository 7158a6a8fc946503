// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace tidora {

/// Calendar arithmetic in whole months, as the quiet-application rule, the application detail and
/// the old-backup mark count them. Any thread.
namespace Months {

/// Whole calendar months from `from` to `to` in the Gregorian calendar of the local time zone: the
/// largest n with `from` + n months ≤ `to` (15 January 10:00 → 15 July 10:00 is 6, one minute less
/// is 5; a month that is too short ends on its last day). Negative when `to` lies before `from`.
int between(const QDateTime& from, const QDateTime& to);

} // namespace Months

} // namespace tidora
