// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/downloads/DLItem.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the Downloads pane works out from the store's items: the section box's state and press,
/// the bar's text and the clean request. UI-free; main thread.
namespace DownloadsCleaning {

/// The chosen items, in store order.
QList<DLItem> chosen(const QList<DLItem>& items);

/// The header box of one group's section, which works on the group's safe items only.
struct SectionBox {
    bool isOn = false;
    bool isPartial = false;
    /// The choice a press makes: these paths set to `selectOnPress`.
    QSet<QString> pressPaths;
    bool selectOnPress = true;
};
SectionBox sectionBox(const QList<DLItem>& group);

/// The bottom bar's summary of `chosen`.
QString barText(const QList<DLItem>& chosen);

/// The clean request for `items` (in the order given): the safe installers and extracted archives
/// summed up in one line each, one line per item that is not safe, one target per item carrying
/// its `requires`. `onComplete` receives the paths that moved.
CleanRequest request(const QList<DLItem>& items, std::function<void(const QSet<QString>&)> onComplete);

} // namespace DownloadsCleaning

} // namespace tidora
