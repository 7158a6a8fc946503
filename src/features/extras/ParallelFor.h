// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

class QThreadPool;

namespace tidora {

/// Calls `work(i)` for every i in [0, count), spread over the calling thread and whatever threads
/// of `pool` are idle (at most `maxThreads` in all; 0 means one per core); returns once every call
/// has returned. Helpers are only taken when free, never queued, so a call made from a pool thread
/// cannot starve. `work` is called from several threads at once and guards its own state.
void parallelFor(qsizetype count, const std::function<void(qsizetype)>& work, QThreadPool* pool, int maxThreads = 0);

} // namespace tidora
