// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Background.h"

#include "core/FS.h"

#include <QCoreApplication>
#include <QThread>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace tidora::Background {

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
    // Linux keeps a nice value per thread; the main thread is never lowered.
    thread_local bool lowered = false;
    const QCoreApplication* app = QCoreApplication::instance();
    if (lowered || !app || QThread::currentThread() == app->thread())
        return;
    lowered = true;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
}

QFuture<qint64> size(const QString& path)
{
    return QtConcurrent::run(sizePool(), [path] { return FS::size(path); });
}

} // namespace tidora::Background
