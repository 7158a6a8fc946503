#pragma once

#include "features/CategoryStore.h"
#include "features/extras/BigInstaller.h"
#include "features/extras/DuplicateSet.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

namespace tidora {

/// Large installers, duplicate files and local snapshots, for the Downloads pane's extras and the
/// review. Main thread.
class ExtraStore : public CategoryStore {
    Q_OBJECT

public:
    explicit ExtraStore(QObject* parent = nullptr);

    const QList<BigInstaller>& installers() const { return m_installers; }
    void setInstallers(const QList<BigInstaller>& installers);
    const QList<DuplicateSet>& duplicates() const { return m_duplicates; }
    void setDuplicates(const QList<DuplicateSet>& duplicates);
    /// Local snapshot dates as the system tool prints them.
    const QStringList& snapshots() const { return m_snapshots; }
    void setSnapshots(const QStringList& snapshots);
    qint64 purgeable() const { return m_purgeable; }
    void setPurgeable(qint64 bytes);
    /// One copy's size times its loose copies, over every set.
    qint64 duplicatesTotal() const;

    /// Finds large installers, duplicates, local snapshots and purgeable space, then publishes them.
    QCoro::Task<> scan();

    /// Drops cleaned installers and cleaned copies; a set whose kept copy was cleaned, or that has no
    /// loose copy left, goes.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void installersChanged();
    void duplicatesChanged();
    void snapshotsChanged();
    void purgeableChanged();

private:
    QList<BigInstaller> m_installers;
    QList<DuplicateSet> m_duplicates;
    QStringList m_snapshots;
    qint64 m_purgeable = 0;
};

} // namespace tidora
