#pragma once

#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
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
    static QCoro::Task<std::optional<QList<Leftover>>> leftovers(QPointer<ReviewAppFiles> self, QString bundlePath);
    /// Forgets a bundle's list, so its next ask searches again.
    void forget(const QString& bundlePath);
    /// Drops from every stored list the files a clean-up moved (or that lay inside what moved).
    void prune(const QSet<QString>& moved);

    void setSearch(Search search);
    /// Searches started so far.
    int searches() const { return m_searches; }

Q_SIGNALS:
    void changed(const QString& bundlePath);

private:
    const InstalledAppsStore& m_installed;
    QHash<QString, QList<Leftover>> m_cache;
    Search m_search;
    int m_searches = 0;
};

} // namespace tidora
