// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/BackupFixtures.h"

#include <QDateTime>

// Device backups for the backups pane: an iPhone backed up last week, an iPad last backed up eight
// months ago (marked as old) and a backup whose info list is gone; a half-written hidden folder and
// a stray file beside them, which are never listed.
using tidora::test::TestHome;

namespace {
using tidora::test::MB;
} // namespace

static tidora::demo::Register backupsPart("backups", [](TestHome& h) {
    using namespace tidora::test;
    const QDateTime now = QDateTime::currentDateTime();
    deviceBackup(h, QStringLiteral("00008110-001A2C3E0E38801E"),
                 backupInfo(QStringLiteral("민지의 iPhone"), QStringLiteral("iPhone15,2"), QStringLiteral("17.5.1"),
                            now.addDays(-7)),
                 6 * MB);
    deviceBackup(h, QStringLiteral("00008027-000B2D4A1E90402E"),
                 backupInfo(QStringLiteral("민지의 iPad"), QStringLiteral("iPad13,4"), QStringLiteral("16.7.2"),
                            now.addMonths(-8)),
                 4 * MB, true);
    const QString rel = QString::fromUtf8(kBackupRoot) + QStringLiteral("/4f1c9e2ab7d03568c1e2f9a0b3d4c5e6f7a8b9c0");
    deviceBackup(h, rel.section(QLatin1Char('/'), -1), std::nullopt, 3 * MB);
    h.setTimes(rel, now.addDays(-400));
    deviceBackup(h, QStringLiteral(".00008110-001A2C3E0E38801E.tmp"), std::nullopt, 2 * MB);
    h.file(QString::fromUtf8(kBackupRoot) + QStringLiteral("/Backup.log"), 64 * 1024);
});
