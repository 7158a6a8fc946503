// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/largefiles/LargeFile.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the large files pane hands to the model when the user moves files to the Trash.
namespace LargeFilesCleaning {

/// The chosen files in store order, read off the list.
QList<LargeFile> chosen(const QList<LargeFile>& files);
/// The clean request for `chosen` (in store order): one target per file, one consequence at the
/// highest grade among them, the history texts naming at most two files. `onComplete` receives the
/// paths that moved. Main thread.
CleanRequest request(const QList<LargeFile>& chosen, std::function<void(const QSet<QString>&)> onComplete);

} // namespace LargeFilesCleaning

} // namespace tidora
