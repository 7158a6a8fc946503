// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/backups/DeviceBackup.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the backups pane hands to the model when the user moves backups to the Trash.
namespace BackupsCleaning {

/// The chosen backups in store order.
QList<DeviceBackup> chosen(const QList<DeviceBackup>& items);
/// The clean request for `chosen` (in this order): one target and one check consequence per backup
/// (which restore point goes), the device names as the history detail. `onComplete` receives the
/// paths that moved. Main thread.
CleanRequest request(const QList<DeviceBackup>& chosen, std::function<void(const QSet<QString>&)> onComplete);

} // namespace BackupsCleaning

} // namespace tidora
