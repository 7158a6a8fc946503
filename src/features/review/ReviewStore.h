#pragma once

#include "features/review/ReviewItem.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <optional>

namespace tidora {

class AppModel;

/// The review: its steps, the groups of findings it proposes and their totals. Main thread; owned
/// by the application model.
class ReviewStore : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, scanning, done };

    explicit ReviewStore(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    void setPhase(Phase phase);
    const QList<ReviewStep>& steps() const { return m_steps; }
    void setSteps(const QList<ReviewStep>& steps);
    const QList<ReviewGroup>& groups() const { return m_groups; }
    /// Replaces the groups and recounts the totals.
    void setGroups(const QList<ReviewGroup>& groups);
    /// When the last review finished; none before the first.
    const std::optional<QDateTime>& finishedAt() const { return m_finishedAt; }
    void setFinishedAt(const std::optional<QDateTime>& when);

    /// Reclaimable bytes over the outermost targets of every selectable item.
    qint64 total() const { return m_total; }
    /// Steps done over all steps; 0 without steps.
    double progress() const;

    /// Starts a review unless one runs. When it finishes it brings the model's discovered panes up
    /// to date and sets its last-scan time.
    void start(AppModel& model);
    /// Removes cleaned targets: an item keeps the targets not hit and goes when none is left; groups
    /// left empty go.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void phaseChanged();
    void stepsChanged();
    void groupsChanged();
    void finishedAtChanged();
    void totalChanged(qint64 total);

private:
    QCoro::Task<> run(AppModel* model);
    void recount();

    Phase m_phase = Phase::idle;
    QList<ReviewStep> m_steps;
    QList<ReviewGroup> m_groups;
    qint64 m_total = 0;
    std::optional<QDateTime> m_finishedAt;
};

} // namespace tidora
