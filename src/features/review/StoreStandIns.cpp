// Members of the category stores that the review reads and that those stores' own files do not
// define yet. Each definition here goes as soon as its store brings its own.

#include "core/AppPaths.h"
#include "features/addons/AddonStore.h"
#include "features/extras/DuplicateSet.h"
#include "features/extras/ExtraStore.h"

#include <algorithm>

namespace tidora {

bool DuplicateSet::extrasOnlyInDownloads() const
{
    const QString downloads = AppPaths::home() + QStringLiteral("/Downloads/");
    return std::all_of(extras.cbegin(), extras.cend(),
                       [&downloads](const QString& copy) { return copy.startsWith(downloads); });
}

qint64 ExtraStore::duplicatesTotal() const
{
    qint64 sum = 0;
    for (const DuplicateSet& set : m_duplicates)
        sum += set.size * set.extras.size();
    return sum;
}

QCoro::Task<> ExtraStore::scan()
{
    beginScan();
    endScan();
    co_return;
}

QCoro::Task<> AddonStore::scan(QList<InstalledApp>)
{
    beginScan();
    endScan();
    co_return;
}

} // namespace tidora
