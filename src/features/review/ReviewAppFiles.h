// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace tidora {

class InstalledAppsStore;

/// The related files of the review's application items, searched once per bundle path for the life
/// of the review screen. A search runs on the background pool; what it finds is stored even when the
/// screen has moved on to another item meanwhile. Searches are not shared: two asks before the first
/// answer search twice, and the last answer stays. Main thread.
class ReviewAppFiles : public QObject {
    Q_OBJECT

public:
    /// Finds an application's related files; runs on the background pool.
    using Search = std::function<QList<Leftover>(const InstalledApp&)>;

    explicit ReviewAppFiles(const InstalledAppsStore& installed, QObject* parent = nullptr);

    /// The first installed application with this bundle path.
    std::optional<InstalledApp> app(const QString& bundlePath) const;
    /// The stored list; none before its search has answered.
    std::optional<QList<Leftover>> cached(const QString& bundlePath) const;
    /// The stored list at once, else a search; none when no installed application has the bundle
    /// (nothing is stored then). `self` may be gone by the answer: the list is still returned.
    static QCoro::Task<std::optional<QList<Leftover>>> leftovers(Guarded<ReviewAppFiles> self, QString bundlePath);
    /// Forgets a bundle's list, so its next ask searches again.
    void forget(const QString& bundlePath);
    /// Drops from every stored list the files a clean-up moved (or that lay inside what moved); a
    /// search still out drops them from its answer when it lands.
    void prune(const QSet<QString>& moved);

    void setSearch(Search search);
    /// Searches started so far.
    int searches() const { return m_searches; }

Q_SIGNALS:
    void changed(const QString& bundlePath);

private:
    /// What clean-ups moved while searches were out, numbered, so an answer drops only what moved
    /// after its search started. Emptied whenever no search is out.
    struct Moved {
        quint64 serial;
        QSet<QString> paths;
    };

    const InstalledAppsStore& m_installed;
    QHash<QString, QList<Leftover>> m_cache;
    Search m_search;
    int m_searches = 0;
    int m_searching = 0;
    quint64 m_prunes = 0;
    QList<Moved> m_movedMeanwhile;
};

} // namespace tidora
