#include "features/extras/DuplicateSet.h"

#include "core/AppPaths.h"

#include <QDir>

namespace tidora {

bool DuplicateSet::extrasOnlyInDownloads() const
{
    const QString downloads = QDir::cleanPath(AppPaths::home() + QStringLiteral("/Downloads")) + QLatin1Char('/');
    return std::all_of(extras.begin(), extras.end(), [&](const QString& e) { return e.startsWith(downloads); });
}

QList<CleanTarget> DuplicateSet::cleanTargets() const
{
    QList<CleanTarget> targets;
    for (const QString& extra : extras) {
        CleanTarget t;
        t.url = extra;
        t.size = size;
        t.sameContentAs = keep;
        targets << t;
    }
    return targets;
}

} // namespace tidora
