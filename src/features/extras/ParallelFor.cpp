// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ParallelFor.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tidora {

namespace {

// Spreads indexed calls over the calling thread and free pool threads. Each thread takes the next
// index from one atomic counter until it reaches the count, so no index is handed out twice and a
// slow item does not hold up the rest. The caller drains too, then waits for the helper count,
// guarded by the lock, to reach zero.
struct Shared {
    std::atomic<qsizetype> next{0};
    qsizetype count = 0;
    const std::function<void(qsizetype)>* work = nullptr;
    std::mutex lock;
    std::condition_variable idle;
    int helpers = 0;

    void drain()
    {
        for (qsizetype i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            (*work)(i);
    }
};

} // namespace

void parallelFor(qsizetype count, const std::function<void(qsizetype)>& work, QThreadPool* pool, int maxThreads)
{
    if (count <= 0)
        return;
    auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->work = &work;
    const int threads = maxThreads > 0 ? maxThreads : QThread::idealThreadCount();
    // The caller is one of the threads: 8 threads and 3 items want 2 helpers, and a single item
    // wants none.
    const qsizetype wanted = std::min<qsizetype>(threads, count) - 1;
    for (qsizetype h = 0; pool && h < wanted; ++h) {
        {
            std::lock_guard guard(shared->lock);
            // Counted before the start, since a helper may finish before tryStart() returns.
            ++shared->helpers;
        }
        const bool started = pool->tryStart([shared] {
            shared->drain();
            std::lock_guard guard(shared->lock);
            if (--shared->helpers == 0)
                shared->idle.notify_all();
        });
        if (!started) {
            std::lock_guard guard(shared->lock);
            --shared->helpers;
            break;
        }
    }
    shared->drain();
    // `work` lives on this caller's stack: no helper may still be inside it on return.
    std::unique_lock guard(shared->lock);
    shared->idle.wait(guard, [&] { return shared->helpers == 0; });
}

} // namespace tidora
