#pragma once

#include "features/CategoryStore.h"
#include "features/leftovers/Orphan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tidora {

/// The leftovers of removed applications, for the leftovers pane and the review. Main thread.
class OrphanStore : public CategoryStore {
    Q_OBJECT

public:
    explicit OrphanStore(QObject* parent = nullptr);

    const QList<Orphan>& items() const { return m_items; }
    void setItems(const QList<Orphan>& items);

    /// Lower-cased bundle identifiers of the applications LaunchServices lists on volumes that are not
    /// mounted now; nothing when its listing cannot be had. Shared by every search through one
    /// 600-second cache (OfflineApps::shared). Blocking; any thread.
    static std::optional<QSet<QString>> appsOnOfflineVolumes();
    /// The creator bundle identifier recorded in the container folder's metadata list, exactly as
    /// stored; nothing when the list or the text is missing. Blocking; any thread.
    static std::optional<QString> containerCreator(const QString& containerPath);

    /// Whether the launchd property list still points at a program that is there, or that cannot be
    /// judged (unreadable list, no program, a relative path, a volume that is not mounted).
    /// Blocking; any thread.
    static bool launchAgentIsLive(const QString& plistPath);

    /// Removes the cleaned paths, and the paths below cleaned folders, from every orphan's files and
    /// kept data; an orphan left with neither goes. Applying the same set twice changes nothing more.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<Orphan> m_items;
};

} // namespace tidora
