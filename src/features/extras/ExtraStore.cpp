#include "features/extras/ExtraStore.h"

namespace tidora {

ExtraStore::ExtraStore(QObject* parent)
    : CategoryStore(parent)
{
}

void ExtraStore::setInstallers(const QList<BigInstaller>& installers)
{
    if (m_installers == installers)
        return;
    m_installers = installers;
    Q_EMIT installersChanged();
}

void ExtraStore::setDuplicates(const QList<DuplicateSet>& duplicates)
{
    if (m_duplicates == duplicates)
        return;
    m_duplicates = duplicates;
    Q_EMIT duplicatesChanged();
}

void ExtraStore::setSnapshots(const QStringList& snapshots)
{
    if (m_snapshots == snapshots)
        return;
    m_snapshots = snapshots;
    Q_EMIT snapshotsChanged();
}

void ExtraStore::setPurgeable(qint64 bytes)
{
    if (m_purgeable == bytes)
        return;
    m_purgeable = bytes;
    Q_EMIT purgeableChanged();
}

void ExtraStore::remove(const QSet<QString>& paths)
{
    QList<BigInstaller> installers;
    for (const BigInstaller& installer : m_installers)
        if (!isCovered(installer.url, paths))
            installers << installer;

    QList<DuplicateSet> duplicates;
    for (DuplicateSet set : m_duplicates) {
        // Without its kept copy the set no longer proves the others are spare.
        if (isCovered(set.keep, paths))
            continue;
        set.extras.removeIf([&paths](const QString& copy) { return isCovered(copy, paths); });
        if (!set.extras.isEmpty())
            duplicates << set;
    }
    setInstallers(installers);
    setDuplicates(duplicates);
}

} // namespace tidora
