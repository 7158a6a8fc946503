// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupsCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/backups/BackupLabels.h"

namespace tidora::BackupsCleaning {

// Picks the ticked backups and describes their removal as a request for the model. Nothing is
// moved here: the request carries the targets, the texts to show and the callback for what moved.
QList<DeviceBackup> chosen(const QList<DeviceBackup>& items)
{
    QList<DeviceBackup> out;
    for (const DeviceBackup& backup : items)
        if (backup.selected)
            out << backup;
    return out;
}

CleanRequest request(const QList<DeviceBackup>& chosen, std::function<void(const QSet<QString>&)> onComplete)
{
    CleanRequest r;
    // Summed for the message: backups of 3 GB and 2 GB give a title that counts 2 and a message
    // that names 5 GB.
    qint64 total = 0;
    QStringList names;
    for (const DeviceBackup& backup : chosen) {
        total += backup.size;
        names << backup.deviceName;
        Consequence gone;
        gone.risk = Risk::check;
        gone.text = L("%1$@: %2$@ 백업으로 복원할 수 없게 돼요.", backup.deviceName, BackupLabels::lastBackup(backup));
        r.consequences << gone;
        CleanTarget target;
        target.url = backup.url;
        target.size = backup.size;
        r.targets << target;
    }
    r.title = L("iPhone 백업 %1$@개를 지울까요?", Count(chosen.size()));
    r.message = L("총 %1$@를 휴지통으로 옮겨요. 휴지통을 비우기 전까지는 되돌릴 수 있어요.", Fmt::size(total));
    r.symbol = QStringLiteral("iphone");
    r.footnote = L("iPhone 자체와 iCloud 백업에는 아무 영향이 없어요.");
    r.historySymbol = QStringLiteral("iphone");
    r.setHistoryTitle(Lt("iPhone 백업 정리"));
    // Names are joined as they come, so two backups of a device called "A" read "A, A".
    r.historyDetail = names.join(QStringLiteral(", "));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::BackupsCleaning
