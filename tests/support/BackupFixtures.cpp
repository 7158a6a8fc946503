// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupFixtures.h"

namespace tidora::test {

// Builds made-up device backups inside a test home. One function composes the property map, the
// other lays out the folder and writes whatever map it is handed, so a test can pass an incomplete
// map or none.
QVariantMap backupInfo(const std::optional<QString>& name, const std::optional<QString>& productType,
                       const std::optional<QString>& version, const std::optional<QDateTime>& lastBackup)
{
    QVariantMap info{{QStringLiteral("Build Version"), QStringLiteral("21F90")},
                     {QStringLiteral("iTunes Version"), QStringLiteral("12.13")}};
    // An absent optional leaves its key out, whereas an empty string still adds the key with an
    // empty value.
    if (name)
        info.insert(QStringLiteral("Device Name"), *name);
    if (productType)
        info.insert(QStringLiteral("Product Type"), *productType);
    if (version)
        info.insert(QStringLiteral("Product Version"), *version);
    if (lastBackup)
        info.insert(QStringLiteral("Last Backup Date"), *lastBackup);
    return info;
}

QString deviceBackup(TestHome& home, const QString& id, const std::optional<QVariantMap>& info, qint64 bytes,
                     bool binary)
{
    const QString rel = QString::fromUtf8(kBackupRoot) + QLatin1Char('/') + id;
    home.dir(rel);
    // A real backup keeps its files under two-letter folders named after their hashes.
    const char* const parts[] = {"00/0064f1b5c2a3e7d8", "3a/3a9c1e0f7b6d5a42", "b7/b71f2c9a8e3d4c60",
                                 "f2/f20d6a4b9c1e8735"};
    // The integer division drops a remainder of up to three bytes, and the manifest comes on top:
    // 1000000 bytes become four files of 250000 plus 4096.
    const qint64 share = bytes / qint64(std::size(parts));
    for (const char* part : parts)
        home.file(rel + QLatin1Char('/') + QLatin1String(part), share);
    home.file(rel + QStringLiteral("/Manifest.db"), 4096);
    if (info)
        home.plist(rel + QStringLiteral("/Info.plist"), *info, binary);
    return home.path(rel);
}

} // namespace tidora::test
