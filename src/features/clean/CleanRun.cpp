// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRun.h"

#include "core/Background.h"
#include "core/Chunked.h"
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/HistoryJournal.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "core/Preflight.h"
#include "core/Toast.h"
#include "core/Trasher.h"
#include "features/AppModel.h"
#include "features/clean/Revalidation.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace tidora {

using namespace std::chrono_literals;

namespace {

QString nameOf(const QString& path)
{
    return QDir::cleanPath(path).section(QLatin1Char('/'), -1);
}

QSet<QString> originals(const QList<TrashedFile>& files)
{
    QSet<QString> paths;
    for (const TrashedFile& f : files)
        paths.insert(f.original);
    return paths;
}

QString movedMessage(qsizetype count, qint64 bytes)
{
    return L("%1$@개 항목, %2$@를 휴지통으로 옮겼어요", Count(count), Fmt::size(bytes));
}

// Keeps the busy count raised for as long as it lives; lowering it is the last thing a run does.
class BusyHold {
public:
    explicit BusyHold(Guarded<AppModel> model) : m_model(std::move(model))
    {
        if (!m_model.lost())
            m_model->setCleaningCount(m_model->cleaningCount() + 1);
    }
    ~BusyHold()
    {
        if (!m_model.lost())
            m_model->setCleaningCount(m_model->cleaningCount() - 1);
    }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    Guarded<AppModel> m_model;
};

} // namespace

CleanRun::CleanRun(CleanRequest request, AppModel* model, Environment environment, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_model(model), m_environment(std::move(environment)),
      m_reviewed(Background::run([targets = m_request.targets] { return CleanRequest::recordReviewed(targets); }))
{
}

CleanRun::CleanRun(CleanRequest request, AppModel* model, QObject* parent)
    : CleanRun(std::move(request), model, Environment{}, parent)
{
}

CleanRun::~CleanRun() = default;

qsizetype CleanRun::chunkSize(qsizetype toMove)
{
    return toMove < 20 ? 1 : toMove / 20;
}

void CleanRun::confirm()
{
    if (m_phase.kind != Phase::Kind::confirm)
        return;
    // Not awaited: the run is a task of its own and holds itself alive until it ends.
    run();
}

QCoro::Task<> CleanRun::run()
{
    if (m_phase.kind != Phase::Kind::confirm)
        co_return;
    const std::shared_ptr<CleanRun> self = weak_from_this().lock();
    setPhase(Phase::working());

    if (m_request.preflight) {
        setStep(m_request.preflightQuits ? L("앱을 종료하는 중…") : L("살펴보는 중…"));
        auto preflight = m_request.preflight();
        const std::optional<QString> refusal = co_await preflight;
        if (refusal) {
            setPhase(Phase::failed(*refusal));
            co_return;
        }
    }

    auto looking = blockedByRunningApps();
    const QHash<QString, QString> blocked = co_await looking;
    setStep(L("휴지통으로 옮기는 중…"));

    auto recorded = m_reviewed;
    const QList<CleanTarget> targets = co_await recorded;
    auto recheck = Background::run([targets] { return Revalidation::of(targets); });
    const Revalidation checked = co_await recheck;

    m_removingApps = checked.removingApps;
    QList<CleanTarget> toMove;
    QList<CleanTarget> blockedTargets;
    for (const CleanTarget& t : checked.movable)
        (blocked.contains(t.url) ? blockedTargets : toMove) << t;

    // Cloud items count here as what stayed: a request of only them says why they stayed, not that
    // a new scan would find something to move.
    if (checked.heldBack.isEmpty() && toMove.isEmpty() && checked.elsewhere.isEmpty() && checked.guarded.isEmpty() &&
        checked.cloud.isEmpty() && blockedTargets.isEmpty()) {
        setPhase(Phase::failed(L("옮길 수 있는 항목이 없어요. 다시 검사해 주세요.")));
        co_return;
    }
    m_total = int(checked.heldBack.size() + toMove.size() + checked.elsewhere.size() + checked.guarded.size() +
                  checked.cloud.size() + blockedTargets.size());

    const BusyHold busy(m_model);

    m_entry = HistoryEntry{};
    m_entry.id = QUuid::createUuid();
    m_entry.date = QDateTime::currentDateTime();
    m_entry.symbol = m_request.historySymbol;
    m_entry.title = m_request.historyTitle;
    m_entry.detail = m_request.historyDetail;
    m_entry.titleText = m_request.historyTitleText;
    m_entry.detailText = m_request.historyDetailText;

    for (const CleanTarget& t : checked.heldBack)
        noteLeft(t, L("검토한 뒤 바뀌어서 그대로 뒀어요"));
    for (const CleanTarget& t : checked.elsewhere)
        noteLeft(t, L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요"));
    for (const CleanTarget& t : checked.guarded)
        noteLeft(t, L("Mac에 꼭 필요한 곳이라 그대로 뒀어요"));
    // Said, not dropped: the user chose it and would otherwise read that everything went.
    for (const CleanTarget& t : checked.cloud)
        noteLeft(t, L("클라우드와 동기화되는 곳이라 그대로 뒀어요"));
    for (const CleanTarget& t : blockedTargets)
        noteLeft(t, blocked.value(t.url));

    QList<CleanTarget> independents;
    QList<CleanTarget> dependents;
    for (const CleanTarget& t : toMove)
        (t.dependsOn ? dependents : independents) << t;
    const qsizetype size = chunkSize(toMove.size());
    QList<QList<CleanTarget>> chunks = chunked(independents, size);
    bool dependentsScheduled = dependents.isEmpty();

    for (qsizetype index = 0;;) {
        if (!m_model.lost() && m_model->stopping()) {
            // The process is ending: what has not started moving stays, and the run records what did.
            const QString quitting = L("Tidora를 종료하느라 옮기지 않았어요");
            for (qsizetype rest = index; rest < chunks.size(); ++rest)
                for (const CleanTarget& t : chunks.at(rest))
                    noteLeft(t, quitting);
            if (!dependentsScheduled)
                for (const CleanTarget& t : dependents)
                    noteLeft(t, quitting);
            break;
        }
        if (index < chunks.size()) {
            if (m_environment.beforeChunk) {
                auto reached = m_environment.beforeChunk(index);
                co_await reached;
            }
            auto move = moveChunk(chunks[index]);
            co_await move;
            ++index;
            continue;
        }
        if (dependentsScheduled)
            break;
        // An application's own files follow it only when the application itself went.
        const QSet<QString> movedSoFar = originals(m_moved);
        QList<CleanTarget> ready;
        for (const CleanTarget& t : dependents) {
            if (movedSoFar.contains(QDir::cleanPath(*t.dependsOn)))
                ready << t;
            else
                noteLeft(t, L("앱을 옮기지 못해서 그대로 뒀어요"));
        }
        chunks << chunked(ready, size);
        dependentsScheduled = true;
    }

    auto end = finish();
    co_await end;
}

QCoro::Task<QHash<QString, QString>> CleanRun::blockedByRunningApps() const
{
    QHash<QString, QString> blocked;
    if (m_request.skipWhileRunning.isEmpty())
        co_return blocked;
    // /proc is read and every owner matched on the pool: a desktop runs hundreds of processes.
    std::function<RunningApps()> probe = m_environment.runningApps;
    if (!probe)
        probe = [] { return RunningApps::snapshot(); };
    auto look = Background::run([probe, skip = m_request.skipWhileRunning] {
        const RunningApps running = probe();
        QHash<QString, QStringList> names;
        for (auto it = skip.cbegin(); it != skip.cend(); ++it)
            if (const QStringList found = Preflight::runningApps(it.value(), running); !found.isEmpty())
                names.insert(QDir::cleanPath(it.key()), found);
        return names;
    });
    const QHash<QString, QStringList> names = co_await look;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        blocked.insert(it.key(), Preflight::sentence(it.value()));
    co_return blocked;
}

void CleanRun::noteLeft(const CleanTarget& target, const QString& reason)
{
    m_left << Failure{nameOf(target.url), reason};
}

QCoro::Task<> CleanRun::moveChunk(QList<CleanTarget> chunk)
{
    // Each target moves only while its path leads to the very item reviewed; a folder on the way
    // that became another user's link, or anything else in its place, stays.
    QList<TrashItem> items;
    for (const CleanTarget& t : chunk)
        items << TrashItem{t.url, t.reviewed};
    // Written down before anything moves: should the process die before the history write below,
    // the next start finds these items in the Trash and records them, so undo still reaches them.
    if (!m_model.lost()) {
        QList<HistoryJournal::Intent> intents;
        for (const CleanTarget& t : chunk)
            intents << HistoryJournal::Intent{t.url, Revalidation::judgedPath(t), t.size};
        auto noting = m_model->history().note(m_entry, intents);
        if (!co_await noting) {
            // Moved without its note, a crash before the history write would leave these out of undo.
            const QString unnoted = L("되돌리기 기록을 남길 수 없어서 옮기지 않았어요");
            for (const CleanTarget& t : chunk)
                noteLeft(t, unnoted);
            setProgress(std::min(1.0, double(m_moved.size() + m_left.size()) / double(std::max(m_total, 1))));
            co_return;
        }
    }
    const Trash* trash = m_environment.trash ? m_environment.trash : &LinuxTrash::instance();
    auto recycle = Trasher::recycle(items, trash, m_removingApps);
    const TrashResult result = co_await recycle;

    if (result.permissionDenied)
        setPermissionDenied(true);
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const CleanTarget& t = chunk.at(i);
        const QString key = QDir::cleanPath(t.url);
        const auto found = result.moved.constFind(key);
        if (found == result.moved.constEnd()) {
            noteLeft(t, result.failures.value(key, L("알 수 없는 이유로 옮기지 못했어요")));
            continue;
        }
        TrashedFile file;
        file.original = t.url;
        file.trashed = *found;
        file.size = t.size;
        file.fileID =
            result.fileIDs.contains(key) ? std::optional<quint64>(result.fileIDs.value(key)) : FS::fileNumber(*found);
        file.restored = false;
        m_moved << file;
    }
    // Recorded after every chunk once anything moved, so a run cut short still knows its items.
    if (!m_moved.isEmpty() && !m_model.lost()) {
        m_entry.files = m_moved;
        // The chunk's note covers a crash; the file is written once the run ends.
        m_model->history().upsert(m_entry, HistoryStore::Durability::journaled);
    }
    setProgress(std::min(1.0, double(m_moved.size() + m_left.size()) / double(std::max(m_total, 1))));
}

QCoro::Task<> CleanRun::finish()
{
    if (!m_model.lost())
        m_model->history().closeJournal(m_entry.id);
    const std::optional<QUuid> undo = m_moved.isEmpty() ? std::nullopt : std::optional<QUuid>(m_entry.id);
    qint64 bytes = 0;
    for (const TrashedFile& f : m_moved)
        bytes += f.size;
    const int notMoved = int(m_left.size());

    setFailures(m_left);
    setPhase(Phase::done(bytes, notMoved));

    const QSet<QString> cleaned = originals(m_moved);
    if (m_request.onComplete)
        m_request.onComplete(cleaned);
    if (!m_model.lost())
        m_model->didClean(cleaned);

    if (notMoved == 0) {
        auto first = wait(1000ms);
        co_await first;
        Q_EMIT dismissRequested();
        auto second = wait(300ms);
        co_await second;
        if (!m_model.lost())
            m_model->show(Toast::make(movedMessage(m_moved.size(), bytes), Toast::Style::success, undo));
        co_return;
    }
    if (!m_moved.isEmpty())
        setPendingToast(PendingNotice{int(m_moved.size()), bytes, undo});
    // Nobody is left to press the close button: the notice with undo must not be lost.
    if (!m_sheetOpen)
        showPendingOnce();
}

QCoro::Task<> CleanRun::wait(std::chrono::milliseconds duration)
{
    if (m_environment.wait) {
        auto waited = m_environment.wait(duration);
        co_await waited;
    } else {
        auto waited = QCoro::sleepFor(duration);
        co_await waited;
    }
}

void CleanRun::closeAfterFailure()
{
    Q_EMIT dismissRequested();
    m_sheetOpen = false;
    showPendingOnce();
}

void CleanRun::sheetClosed()
{
    m_sheetOpen = false;
    if (m_phase.kind == Phase::Kind::done)
        showPendingOnce();
}

void CleanRun::showPendingOnce()
{
    if (!m_pendingToast || m_pendingShown || m_model.lost())
        return;
    m_pendingShown = true;
    m_model->show(Toast::make(movedMessage(m_pendingToast->count, m_pendingToast->bytes), Toast::Style::warning,
                              m_pendingToast->undoEntry));
}

void CleanRun::setPhase(const Phase& phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void CleanRun::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged(progress);
}

void CleanRun::setStep(const QString& step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void CleanRun::setFailures(const QList<Failure>& failures)
{
    if (m_failures == failures)
        return;
    m_failures = failures;
    Q_EMIT failuresChanged();
}

void CleanRun::setPermissionDenied(bool denied)
{
    if (m_permissionDenied == denied)
        return;
    m_permissionDenied = denied;
    Q_EMIT permissionDeniedChanged(denied);
}

void CleanRun::setPendingToast(const std::optional<PendingNotice>& notice)
{
    if (m_pendingToast == notice)
        return;
    m_pendingToast = notice;
    Q_EMIT pendingToastChanged();
}

} // namespace tidora
