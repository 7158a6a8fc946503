// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/DuplicateSet.h"

#include "core/AppPaths.h"
#include "platform/LinuxPlaces.h"

#include <QDir>

namespace tidora {

bool DuplicateSet::extrasOnlyInDownloads() const
{
    return extrasOnlyIn(LinuxPlaces::read(AppPaths::home()).userDir(LinuxPlaces::UserDir::downloads));
}

bool DuplicateSet::extrasOnlyIn(const QString& downloads) const
{
    const QString inside = QDir::cleanPath(downloads) + QLatin1Char('/');
    return std::all_of(extras.begin(), extras.end(), [&](const QString& e) { return e.startsWith(inside); });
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
