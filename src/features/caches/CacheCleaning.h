// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/caches/CacheItem.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the caches pane derives from the store's items: the chosen items, the state of a section's
/// select-all box and its rule, and the clean request for the choice. Pure; main thread (the
/// texts are looked up in the interface language).
namespace CacheCleaning {

/// Selected items whose application was not running, in list order.
QList<CacheItem> chosen(const QList<CacheItem>& items);

struct SectionState {
    /// At least one item could be chosen and every such item is.
    bool allChosen = false;
    bool anyChosen = false;
};
SectionState sectionState(const QList<CacheItem>& section);

/// The select-all box of a section pressed: clears the section when it was all chosen, else
/// chooses every safe item of no running application and keeps what was chosen. Applied to
/// `items` (the whole store list); items outside the section stay as they are.
QList<CacheItem> pressSelectAll(QList<CacheItem> items, const QList<CacheItem>& section);

/// The request that moves the chosen folders to the Trash. `onComplete` receives the moved paths.
CleanRequest request(const QList<CacheItem>& chosen, std::function<void(const QSet<QString>&)> onComplete);

} // namespace CacheCleaning
} // namespace tidora
