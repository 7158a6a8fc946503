#pragma once

#include "core/TrashResult.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcTrash)

namespace tidora {

class Trash;

/// Moves items to the Trash and reports, per item, where it went or why it stayed.
/// Main thread; both stages run on the background pool. Never deletes in place.
namespace Trasher {

/// First one batch over every item, then, for what the batch left behind, one item at a time so each
/// failure gets its reason. Duplicates are not removed: pass every item once (FS::outermost).
QCoro::Task<TrashResult> recycle(QStringList paths);
/// The same with another Trash; it must outlive the call.
QCoro::Task<TrashResult> recycle(QStringList paths, const Trash* trash);

/// The per-item stage on its own, blocking: for items that are gone it says so, for the rest it asks
/// the Trash again and keeps the reason of a refusal.
TrashResult fallback(const QStringList& paths, const Trash& trash);

} // namespace Trasher

} // namespace tidora
