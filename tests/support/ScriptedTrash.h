// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LinuxTrash.h"

#include <QDir>
#include <QMap>
#include <QMutex>
#include <QWaitCondition>
#include <cerrno>
#include <functional>
#include <optional>

namespace tidora::test {

/// The real Trash of the test home with chosen refusals, remembering every batch it was given.
/// It can also hold batches back: after `holdAfter` batches, the next one waits (on its background
/// thread) until `release()`, so a run can be seen half-way. Any thread.
class ScriptedTrash : public LinuxTrash {
public:
    ~ScriptedTrash() override { release(); }

    /// Path → errno, for the batch and the one-by-one pass alike.
    QMap<QString, int> refuse;
    /// Called on the batch's thread once a batch has moved, with the number of batches so far.
    std::function<void(qsizetype)> afterBatch;

    void holdAfter(int batches)
    {
        QMutexLocker lock(&m_lock);
        m_holdAfter = batches;
    }
    void release()
    {
        QMutexLocker lock(&m_lock);
        m_holdAfter.reset();
        m_released.wakeAll();
    }

    TrashMove put(const QString& path) const override
    {
        if (const auto refusal = scripted(path))
            return *refusal;
        return LinuxTrash::put(path);
    }
    TrashMove putReviewed(const QString& path, const ItemIdentity& reviewed) const override
    {
        if (const auto refusal = scripted(path))
            return *refusal;
        return LinuxTrash::putReviewed(path, reviewed);
    }
    QList<TrashMove> recycle(const QList<TrashItem>& items) const override
    {
        qsizetype count = 0;
        {
            QMutexLocker lock(&m_lock);
            while (m_holdAfter && m_batches.size() >= *m_holdAfter)
                m_released.wait(&m_lock);
            QStringList paths;
            for (const TrashItem& item : items)
                paths << item.path;
            m_batches << paths;
            count = m_batches.size();
        }
        const QList<TrashMove> moves = Trash::recycle(items);
        if (afterBatch)
            afterBatch(count);
        return moves;
    }
    QList<QStringList> batches() const
    {
        QMutexLocker lock(&m_lock);
        return m_batches;
    }

private:
    std::optional<TrashMove> scripted(const QString& path) const
    {
        const auto it = refuse.constFind(QDir::cleanPath(path));
        if (it == refuse.constEnd())
            return std::nullopt;
        return TrashMove::refused(*it == EACCES || *it == EPERM ? TrashMove::Kind::denied : TrashMove::Kind::other,
                                  *it, QStringLiteral("scripted refusal"));
    }

    mutable QMutex m_lock;
    mutable QWaitCondition m_released;
    mutable QList<QStringList> m_batches;
    std::optional<int> m_holdAfter;
};

} // namespace tidora::test
