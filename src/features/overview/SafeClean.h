// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/caches/CacheItem.h"
#include "features/downloads/DLItem.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

class AppModel;

/// The overview's one-step clean: the safe items the quick scan found and chose, and the clean
/// request that moves them. Pure apart from `of(model)`; main thread (texts are looked up).
namespace SafeClean {

struct Choice {
    /// Chosen cache items graded safe whose application was not running, in store order.
    QList<CacheItem> caches;
    /// Chosen download items graded safe, in store order.
    QList<DLItem> downloads;

    /// The sizes as stored, summed (an item inside another counts twice, as the card shows it).
    qint64 total() const;
    bool isEmpty() const { return caches.isEmpty() && downloads.isEmpty(); }
};

/// The chosen items of `cleanable` caches and of `safe` downloads.
Choice chosen(const QList<CacheItem>& cleanable, const QList<DLItem>& safe);
/// The same from the model's cache and Downloads stores.
Choice of(const AppModel& model);

/// Target path → the applications whose running keeps it in place: every cache item is keyed on the
/// target that holds it (itself, or an outer target that swallowed it), so a running application's
/// folder inside another target still protects that target. Owners are kept in item order, each once.
QHash<QString, QList<RunningOwner>> skipMap(const QList<CacheItem>& caches, const QList<CleanTarget>& targets);

/// The request for `choice`; `onComplete` receives the moved paths.
CleanRequest request(const Choice& choice, std::function<void(const QSet<QString>&)> onComplete);

} // namespace SafeClean
} // namespace tidora
