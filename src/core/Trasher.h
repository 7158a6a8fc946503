// SPDX-License-Identifier: GPL-3.0-or-later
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

/// Moves items to the Trash in one batch. Just before it each item is judged again and one the guard
/// now blocks stays. A reviewed item (TrashItem::reviewed) is judged where the review found it and
/// moves only while its path still leads to that very item (Trash::putReviewed). Any other path must
/// be the one the guard judged (SafetyGuard::normalized: no link left in its folders): one whose
/// folders resolve elsewhere now is refused as changed, and it is opened without following links.
/// `removingApps` are the bundle identifiers the request removes (the guard lets their own data go).
/// Results are keyed by each item's cleaned path. Duplicates are not removed: pass every item once
/// (FS::outermost).
QCoro::Task<TrashResult> recycle(QList<TrashItem> items, const Trash* trash, QSet<QString> removingApps = {});
/// Paths judged just now, in the home Trash or another one, which must outlive the call.
QCoro::Task<TrashResult> recycle(QStringList paths, QSet<QString> removingApps = {});
QCoro::Task<TrashResult> recycle(QStringList paths, const Trash* trash, QSet<QString> removingApps = {});

/// The whole move, blocking. Any thread.
TrashResult recycleNow(const QList<TrashItem>& items, const Trash& trash, const QSet<QString>& removingApps);

/// The words a user reads for a move that did not happen.
QString reason(const TrashMove& move);
/// A system error a move can meet, in the interface language; one it has no words for reads as a
/// general failure with its number.
QString errorWords(int error);

} // namespace Trasher

} // namespace tidora
