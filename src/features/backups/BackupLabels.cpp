// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupLabels.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/Months.h"

namespace tidora::BackupLabels {

// Turns one backup into the texts, symbol name and age mark that its row and the clean request
// show; details() ends with the text of lastBackup(), so a missing date is worded alike in both.
QString lastBackup(const DeviceBackup& backup)
{
    return backup.lastBackup ? Fmt::formatters().date(*backup.lastBackup) : L("기록 없음");
}

QString details(const DeviceBackup& backup)
{
    const QString version = backup.osVersion.isEmpty() ? QString() : QStringLiteral(" · iOS ") + backup.osVersion;
    return L("%1$@%2$@ · 마지막 백업 %3$@", backup.productType, version, lastBackup(backup));
}

bool isStale(const DeviceBackup& backup, const QDateTime& now)
{
    // The missing date is tested first because the dereference after it needs a value.
    return !backup.lastBackup || Months::between(*backup.lastBackup, now) >= kStaleMonths;
}

QString symbol(const DeviceBackup& backup)
{
    // Matches the whole text, which works because collect() stores the name from prettyProduct():
    // a raw "iPad13,4" arrives here as "iPad".
    return backup.productType == QLatin1String("iPad") ? QStringLiteral("ipad") : QStringLiteral("iphone");
}

} // namespace tidora::BackupLabels
