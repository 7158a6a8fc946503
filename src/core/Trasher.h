#pragma once

#include "core/TrashResult.h"

#include "platform/Trash.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcTrash)

namespace tidora {

class Trash;

/// Moves items to the Trash and reports, per item, where it went or why it stayed.
/// Main thread; the work runs on the background pool. Never deletes in place.
namespace Trasher {

/// Moves items by the paths the safety guard judged (SafetyGuard::normalized: no link left in their
/// folders). Just before the batch each item is judged again: a path whose folders now resolve
/// elsewhere is refused as changed, one the guard now blocks stays; the rest move in one batch, each
/// opened without following links, so a folder that turns into a link meanwhile is refused, never
/// followed. `removingApps` are the bundle identifiers the request removes (the guard lets their own
/// data go). Duplicates are not removed: pass every item once (FS::outermost).
QCoro::Task<TrashResult> recycle(QStringList paths, QSet<QString> removingApps = {});
/// The same with another Trash; it must outlive the call.
QCoro::Task<TrashResult> recycle(QStringList paths, const Trash* trash, QSet<QString> removingApps = {});

/// The whole move, blocking. Any thread.
TrashResult recycleNow(const QStringList& paths, const Trash& trash, const QSet<QString>& removingApps);

/// The words a user reads for a move that did not happen.
QString reason(const TrashMove& move);

} // namespace Trasher

} // namespace tidora
