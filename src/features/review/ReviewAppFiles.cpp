// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewAppFiles.h"

#include "core/Background.h"
#include "core/FS.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverFinder.h"

#include <QCoroFuture>
#include <QPointer>

namespace tidora {

// Finds the leftover files of an installed app and remembers them by bundle path. leftovers
// answers from the cache or runs a search in the background, then stores the result and emits
// changed. prune takes moved files out of the stored lists and records the move for searches still
// running, so a late answer can't bring those files back.
ReviewAppFiles::ReviewAppFiles(const InstalledAppsStore& installed, QObject* parent)
    : QObject(parent), m_installed(installed)
{
}

std::optional<InstalledApp> ReviewAppFiles::app(const QString& bundlePath) const
{
    for (const InstalledApp& a : m_installed.apps())
        if (a.url == bundlePath)
            return a;
    return std::nullopt;
}

std::optional<QList<Leftover>> ReviewAppFiles::cached(const QString& bundlePath) const
{
    const auto it = m_cache.constFind(bundlePath);
    if (it == m_cache.constEnd())
        return std::nullopt;
    // An empty list is a valid answer, meaning a search found nothing; nullopt means that no
    // result is stored.
    return *it;
}

// The parameters are taken by value because the coroutine's frame must keep them across the
// co_await, when the caller's own objects may be gone.
QCoro::Task<std::optional<QList<Leftover>>> ReviewAppFiles::leftovers(Guarded<ReviewAppFiles> self, QString bundlePath)
{
    if (self.lost())
        co_return std::nullopt;
    if (auto stored = self->cached(bundlePath))
        co_return stored;
    const std::optional<InstalledApp> app = self->app(bundlePath);
    if (!app)
        co_return std::nullopt;
    ++self->m_searches;
    ++self->m_searching;
    // Marks which prunes this search predates. If it starts at 4 and a prune raises the count to
    // 5, the move recorded as 5 is applied to its answer; a search started after that prune skips
    // it.
    const quint64 since = self->m_prunes;
    Search search = self->m_search;
    if (!search) {
        // The places are read here, on the main thread, where the home is known.
        search = [places = LeftoverFinder::Places::current()](const InstalledApp& a) {
            return LeftoverFinder::find(a, places);
        };
    }
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([search, a = *app] { return search(a); });
    QList<Leftover> found = co_await work;
    // The object may have been destroyed during the wait, so its members are touched only after
    // this check; the caller gets the found list either way.
    if (!self.lost()) {
        // A clean-up that ran while the search was out pruned the stored lists before this answer.
        for (const Moved& m : std::as_const(self->m_movedMeanwhile))
            if (m.serial > since)
                found.removeIf([&](const Leftover& file) { return FS::isInside(file.url, m.paths); });
        // Records are kept until the last running search ends, because another one may have
        // started before the same prune.
        if (--self->m_searching == 0)
            self->m_movedMeanwhile.clear();
        // Stored before the signal, so a listener that calls cached at once gets the new list.
        self->m_cache.insert(bundlePath, found);
        Q_EMIT self->changed(bundlePath);
    }
    co_return found;
}

void ReviewAppFiles::forget(const QString& bundlePath)
{
    if (m_cache.remove(bundlePath))
        Q_EMIT changed(bundlePath);
}

void ReviewAppFiles::prune(const QSet<QString>& moved)
{
    if (moved.isEmpty())
        return;
    ++m_prunes;
    // With no search running the stored lists are all there is to correct, and nothing needs
    // recording.
    if (m_searching > 0)
        m_movedMeanwhile.append({m_prunes, moved});
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        const qsizetype before = it->size();
        it->removeIf([&](const Leftover& file) { return FS::isInside(file.url, moved); });
        // Only lists that lost a file are announced; one pruned down to nothing stays cached as an
        // empty result.
        if (it->size() != before)
            Q_EMIT changed(it.key());
    }
}

void ReviewAppFiles::setSearch(Search search)
{
    m_search = std::move(search);
}

} // namespace tidora
