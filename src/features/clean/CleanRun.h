// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "core/Guarded.h"
#include "core/HistoryEntry.h"
#include "core/TrashedFile.h"

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class AppModel;
class RunningApps;
class Trash;

/// Carries one clean request from confirmation to its result, and holds what the confirmation sheet
/// shows of it: runs the request's pre-flight, leaves the targets of running applications in place,
/// re-checks every target off the main thread, moves the rest to the Trash in chunks, records each
/// chunk in the history, then tells the request and the model what moved and ends with a notice.
/// The only caller of the move to the Trash for a request.
///
/// What each target's path leads to is recorded off the main thread as soon as the run is made (when
/// the sheet opens), so that only those very items move, whatever takes their place meanwhile.
///
/// Main thread. Held by a shared_ptr: the sheet keeps one, and a started run keeps itself alive until
/// its end, so closing the sheet never stops it. The model is not owned; when it goes away the run
/// skips what it would have told it.
class CleanRun : public QObject, public std::enable_shared_from_this<CleanRun> {
    Q_OBJECT

public:
    /// Where the run is. `done` carries the bytes moved and the number of targets left in place;
    /// `failed` the message of a run that moved nothing because it could not start.
    struct Phase {
        enum class Kind { confirm, working, done, failed };
        Kind kind = Kind::confirm;
        qint64 bytes = 0;
        int notMoved = 0;
        QString message;

        static Phase confirm() { return {}; }
        static Phase working() { return {Kind::working, 0, 0, {}}; }
        static Phase done(qint64 bytes, int notMoved) { return {Kind::done, bytes, notMoved, {}}; }
        static Phase failed(QString message) { return {Kind::failed, 0, 0, std::move(message)}; }
        bool operator==(const Phase&) const = default;
    };

    /// One target left in place: its name and why, both ready to show.
    struct Failure {
        QString name;
        QString reason;
        bool operator==(const Failure&) const = default;
    };

    /// The warning notice owed after a partial result, shown once the sheet closes.
    struct PendingNotice {
        int count = 0;
        qint64 bytes = 0;
        std::optional<QUuid> undoEntry;
        bool operator==(const PendingNotice&) const = default;
    };

    /// The pauses before the success notice; tests hand in one that returns at once.
    using Wait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    /// What the run reaches outside itself; every empty field means the real thing.
    struct Environment {
        /// The Trash to move into; must outlive the run.
        const Trash* trash = nullptr;
        /// One look at the running applications, taken once per run.
        std::function<RunningApps()> runningApps;
        Wait wait;
        /// Awaited as each chunk is about to move, with its index: where tests hold a run half-way
        /// whatever the guard keeps. Empty: the run goes straight on.
        std::function<QCoro::Task<>(qsizetype chunk)> beforeChunk;
    };

    CleanRun(CleanRequest request, AppModel* model, QObject* parent = nullptr);
    CleanRun(CleanRequest request, AppModel* model, Environment environment, QObject* parent = nullptr);
    ~CleanRun() override;

    const CleanRequest& request() const { return m_request; }
    const Phase& phase() const { return m_phase; }
    /// Share of the targets settled, 0 to 1.
    double progress() const { return m_progress; }
    /// What the run is doing, translated.
    const QString& step() const { return m_step; }
    /// Every target left in place, set once when the run reaches its result.
    const QList<Failure>& failures() const { return m_failures; }
    /// True once any move of the run was refused for lack of permission.
    bool permissionDenied() const { return m_permissionDenied; }
    const std::optional<PendingNotice>& pendingToast() const { return m_pendingToast; }
    /// Whether a sheet still shows this run.
    bool sheetOpen() const { return m_sheetOpen; }
    /// The request's targets with what each led to when the run was made; finishes soon after.
    QFuture<QList<CleanTarget>> reviewedTargets() const { return m_reviewed; }

    /// The confirm button: starts the run as a task of its own. Does nothing once it has started.
    void confirm();
    /// The run itself; returns at once unless the phase is `confirm`.
    QCoro::Task<> run();
    /// The sheet's close button after a partial result: asks the sheet to close, then shows the
    /// warning notice with undo when anything moved.
    void closeAfterFailure();
    /// Told by the sheet when it leaves the screen, whichever way. A partial result whose sheet is
    /// gone still gets its warning notice, now or when the run ends.
    void sheetClosed();

    /// Targets per move: one each below 40 targets, else a twentieth of them (rounded down).
    static qsizetype chunkSize(qsizetype toMove);

Q_SIGNALS:
    void phaseChanged();
    void progressChanged(double progress);
    void stepChanged();
    void failuresChanged();
    void permissionDeniedChanged(bool denied);
    void pendingToastChanged();
    /// The sheet showing this run should close (the environment's dismiss action).
    void dismissRequested();

private:
    void setPhase(const Phase& phase);
    void setProgress(double progress);
    void setStep(const QString& step);
    void setFailures(const QList<Failure>& failures);
    void setPermissionDenied(bool denied);
    void setPendingToast(const std::optional<PendingNotice>& notice);

    /// Target path → why it stays while its applications run; read on the pool.
    QCoro::Task<QHash<QString, QString>> blockedByRunningApps() const;
    /// Moves one chunk and records it; returns after the history knows.
    QCoro::Task<> moveChunk(QList<CleanTarget> chunk);
    void noteLeft(const CleanTarget& target, const QString& reason);
    QCoro::Task<> finish();
    QCoro::Task<> wait(std::chrono::milliseconds duration);
    void showPendingOnce();

    CleanRequest m_request;
    /// Checked after every resume: the run holds itself alive, the model it reports to may go.
    Guarded<AppModel> m_model;
    Environment m_environment;

    Phase m_phase;
    double m_progress = 0;
    QString m_step;
    QList<Failure> m_failures;
    bool m_permissionDenied = false;
    std::optional<PendingNotice> m_pendingToast;
    bool m_sheetOpen = true;
    bool m_pendingShown = false;

    QFuture<QList<CleanTarget>> m_reviewed;

    // Working values of the run.
    HistoryEntry m_entry;
    QList<TrashedFile> m_moved;
    QList<Failure> m_left;
    int m_total = 0;
    QSet<QString> m_removingApps;
};

} // namespace tidora
