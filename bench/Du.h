// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tidora::bench {

/// `du -s -l -B1 DIR…` as a whole process, as a user would run it: its wall time in nanoseconds
/// (-1 when it could not run) and, in `bytes`, the sum of the counts it printed.
qint64 runDu(const QStringList& dirs, qint64* bytes);

} // namespace tidora::bench
