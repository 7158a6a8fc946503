// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Background.h"

#include "core/FS.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace tidora::Background {

namespace {
// How far below the window's thread pool work runs, and the lowest share Linux has.
constexpr int kYield = 5;
constexpr int kLowest = 19;
} // namespace

QThreadPool* workPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("tidora.io"));
        // Disk work waits on I/O as much as on the processor: allow more threads than cores.
        p->setMaxThreadCount(std::max(4, int(std::thread::hardware_concurrency()) * 2));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return pool;
}

QThreadPool* sizePool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("tidora.sizes"));
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return pool;
}

void yieldToWindow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return;
    // Linux keeps a nice value per thread, and `nice` or `renice` set the window's thread's (the
    // process's first, whose id is the process id). Workers sit five below it, at most at the lowest
    // share, and never above it: asked each time, so they follow it when it changes.
    errno = 0;
    const int window = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (errno != 0)
        return;
    const int wanted = std::min(window + kYield, kLowest);
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    // Raising a thread's share again needs privilege: without it the worker stays lower still.
    if (errno == 0 && now != wanted)
        ::setpriority(PRIO_PROCESS, self, wanted);
}

QFuture<qint64> size(const QString& path)
{
    return QtConcurrent::run(sizePool(), [path] { return FS::size(path); });
}

} // namespace tidora::Background
