// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/AppModel.h"
#include "features/review/ReviewItem.h"
#include "platform/RunningApps.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class ScanSizes;

/// The review: its nine scan steps and their progress, the groups of findings a finished review
/// proposes, the user's choice among them, the two totals the screens show, and when the last review
/// finished (the one thing kept across launches, under "reviewFinishedAt"). Main thread; owned by
/// the application model. The run awaits the category stores' scans one at a time; its own disk work
/// (sizes of quiet applications, a look at the running applications) goes to the background pool.
class ReviewStore : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, scanning, done };
    /// Reads which applications run; called on the background pool.
    using RunningSource = std::function<RunningApps()>;
    /// Allocated bytes of a bundle; called on the background pool.
    using Sizer = std::function<qint64(const QString& path)>;

    /// Reads the date of the last finished review; a stored value that is not a date reads as none.
    explicit ReviewStore(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    void setPhase(Phase phase);
    const QList<ReviewStep>& steps() const { return m_steps; }
    void setSteps(const QList<ReviewStep>& steps);
    const QList<ReviewGroup>& groups() const { return m_groups; }
    /// Replaces the groups and recounts the totals.
    void setGroups(const QList<ReviewGroup>& groups);
    /// Takes the words of `fresh` (the same findings written in the language now shown) for the groups
    /// and items it shares with the current ones by id; choices, sizes and membership stay.
    void retranslate(const QList<ReviewGroup>& fresh);
    const std::optional<QDateTime>& finishedAt() const { return m_finishedAt; }
    /// Stores the date under "reviewFinishedAt" on every call, equal or not; none removes the key.
    void setFinishedAt(const std::optional<QDateTime>& when);

    /// Bytes over the outermost targets of every selectable item.
    qint64 total() const { return m_total; }
    /// Bytes over the outermost targets of the selected items.
    qint64 selectedSize() const { return m_selectedSize; }
    /// Every selected item, in group and item order; informational ones are not filtered out.
    QList<ReviewItem> selectedItems() const;
    /// Steps done over all steps; 0 without steps.
    double progress() const;

    /// Flips the choice of one item unless it is informational; nothing when either id is unknown.
    void toggle(const QString& group, const QString& item);
    /// A fully selected group is cleared; any other gets the safe pre-selection back (items of other
    /// grades are cleared). Informational items keep their flag.
    void toggleAll(const QString& group);
    /// Prunes what a clean-up moved: an item keeps the targets not hit (its size becomes theirs) and
    /// goes when none is left; an item without targets always stays; groups left empty go.
    void remove(const QSet<QString>& paths);
    /// Removes every item with this id from every group; groups left empty go.
    void removeItem(const QString& id);
    /// After a restore, once the category stores have scanned again: a finished review finds its
    /// groups anew in what they hold, so what the restore brought back shows again. Items shown
    /// before keep their choice; the others get the safe pre-selection. Nothing unless finished.
    QCoro::Task<> refreshAfterRestore(AppModel* model);

    /// The nine steps every review starts with, all waiting, titles in the interface language.
    static QList<ReviewStep> plan();

    /// Starts a review unless one is scanning: loads the plan, empties the groups, closes the open
    /// group and runs the nine steps; nothing waits for it. The previous finishing date stays until
    /// this review finishes.
    void start(AppModel& model);
    /// Stops a scanning review after the step under way (the scan itself is not interrupted); back to
    /// idle, or done when groups are left. Steps keep their states.
    void cancel();

    /// The folder sizes of the review under way, which its steps share; null when none runs.
    const std::shared_ptr<ScanSizes>& sizes() const { return m_sizes; }
    /// The disk changed under the review under way (a clean-up, an undo): what it measured before is
    /// measured again.
    void forgetSizes();

    void setRunningSource(RunningSource source);
    void setSizer(Sizer sizer);

Q_SIGNALS:
    void phaseChanged();
    void stepsChanged();
    void groupsChanged();
    void finishedAtChanged();
    void totalChanged(qint64 total);
    void selectedSizeChanged(qint64 bytes);

private:
    /// One started review; `start` and `cancel` mark the previous one cancelled. A review that is
    /// no longer the newest marks no step.
    struct Run {
        quint64 generation = 0;
        bool cancelled = false;
    };

    QCoro::Task<> run(AppModel* model, std::shared_ptr<Run> token);
    QCoro::Task<qint64> quietAppsStep(Guarded<AppModel> model, std::shared_ptr<ScanSizes> sizes);
    QCoro::Task<> finish(AppModel* model, std::shared_ptr<Run> token, std::shared_ptr<AppModel::ScanWatch> watch);
    void mark(const Run& token, const QString& id, ReviewStep::State state, qint64 found = 0);
    void recount();

    Phase m_phase = Phase::idle;
    QList<ReviewStep> m_steps;
    QList<ReviewGroup> m_groups;
    std::optional<QDateTime> m_finishedAt;
    std::shared_ptr<Run> m_run;
    quint64 m_generation = 0;
    qint64 m_total = 0;
    qint64 m_selectedSize = 0;
    RunningSource m_running;
    std::function<qint64(const QString& path, ScanSizes* sizes)> m_sizer;
    std::shared_ptr<ScanSizes> m_sizes;
};

} // namespace tidora
