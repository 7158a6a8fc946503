// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace tidora {

/// The way blocking disk work leaves the main thread. `run` uses a concurrent pool; `size` a serial,
/// low-priority one. Both return a QFuture that a coroutine `co_await`s (QCoro resumes it on the
/// thread that awaits, the main thread for stores and views). No cancellation, no time-out.
namespace Background {

QThreadPool* workPool();
QThreadPool* sizePool();

/// Gives the calling pool thread a lower share of the processor than the window's thread (its nice
/// value plus 5, at most 19), whatever that thread's is: scans that keep every core busy must not keep
/// the window from drawing, and a worker never outranks the window.
void yieldToWindow();

/// The work must not touch main-thread state: hand it copies, apply its result on return.
template <typename Work>
auto run(Work&& work) -> QFuture<std::invoke_result_t<std::decay_t<Work>>>
{
    return QtConcurrent::run(workPool(), [work = std::forward<Work>(work)]() mutable {
        yieldToWindow();
        return work();
    });
}

/// Allocated size of `path`, measured one request at a time in the order queued.
QFuture<qint64> size(const QString& path);

} // namespace Background
} // namespace tidora
