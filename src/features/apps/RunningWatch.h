// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/RunningApps.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

namespace tidora {

/// The running applications as the applications pane shows them: one snapshot taken on the
/// background pool when the watch starts and every 2 s while it runs, so nothing on screen reads
/// /proc while it is drawn. Main thread; the snapshot is taken elsewhere and applied here.
class RunningWatch : public QObject {
    Q_OBJECT

public:
    /// Takes one snapshot; called on the background pool.
    using Source = std::function<RunningApps()>;
    static constexpr int kPollMs = 2000;

    explicit RunningWatch(QObject* parent = nullptr);

    /// The newest snapshot; empty until the first one arrived.
    const RunningApps& current() const { return m_current; }
    bool isRunning(const QString& bundleId) const { return m_ids.contains(bundleId.toLower()); }
    /// Whether the newest snapshot has a process of the application `match` describes.
    bool runs(const RunningApps::Match& match) const { return m_current.runs(match); }

    /// Takes a snapshot now and then one per poll; a second start only takes one now.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    /// RunningApps::snapshot unless a test hands in its own.
    void setSource(Source source);

Q_SIGNALS:
    /// Another set of applications runs than before.
    void changed();

private:
    QCoro::Task<> take();

    Source m_source;
    RunningApps m_current;
    QSet<QString> m_ids;
    /// What tells one set of running applications from another: bundles, AppImages, Flatpaks, snaps,
    /// programs and what their command lines start.
    QSet<QString> m_seen;
    QTimer m_timer;
    bool m_taking = false;
};

} // namespace tidora
