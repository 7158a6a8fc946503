// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CleanRequest.h"

#include "core/FS.h"
#include "core/SafetyGuard.h"
#include "platform/BundleInfo.h"
#include "platform/CloudFolders.h"

#include <QDir>

namespace tidora {

namespace {

// "Foo.app" but neither "Foo.APP" nor a hidden file called ".app".
bool isAppBundleName(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && QStringView(name).mid(dot + 1) == QLatin1String("app");
}

QList<CleanTarget> outermostOf(const QList<CleanTarget>& targets)
{
    return FS::outermost(targets, [](const CleanTarget& t) { return t.url; });
}

} // namespace

QSet<QString> CleanRequest::removingApps(const QList<CleanTarget>& targets)
{
    QSet<QString> ids;
    for (const CleanTarget& t : targets) {
        if (!isAppBundleName(QDir::cleanPath(t.url)))
            continue;
        if (const auto id = BundleInfo::identifier(t.url); id && !id->isEmpty())
            ids.insert(*id);
    }
    return ids;
}

QList<CleanTarget> CleanRequest::recordReviewed(QList<CleanTarget> targets)
{
    QStringList paths;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!targets.at(i).reviewed) {
            paths << QDir::cleanPath(targets.at(i).url);
            at << i;
        }
    }
    const QList<ItemIdentity> found = ItemIdentity::of(paths);
    for (qsizetype i = 0; i < at.size(); ++i)
        targets[at.at(i)].reviewed = found.at(i);
    return targets;
}

QList<CleanTarget> CleanRequest::uniqueTargets(const QList<CleanTarget>& targets)
{
    const QSet<QString> apps = removingApps(targets);
    const SafetyGuard::Places places = SafetyGuard::Places::current();
    const CloudFolders cloud = CloudFolders::read();
    QList<CleanTarget> kept;
    for (const CleanTarget& t : outermostOf(targets)) {
        // Judged where the item really is too: a folder on the way may be a link into a synced folder.
        if (FS::liesInCloud(t.url, cloud))
            continue;
        if (const auto reason = SafetyGuard::blockReason(t.url, apps, places)) {
            SafetyGuard::logKept(t.url, *reason);
            continue;
        }
        kept << t;
    }
    return kept;
}

QList<CleanTarget> CleanRequest::guardedTargets(const QList<CleanTarget>& targets)
{
    const QSet<QString> apps = removingApps(targets);
    const SafetyGuard::Places places = SafetyGuard::Places::current();
    const CloudFolders cloud = CloudFolders::read();
    QList<CleanTarget> refused;
    for (const CleanTarget& t : outermostOf(targets)) {
        if (!FS::liesInCloud(t.url, cloud) && SafetyGuard::blockReason(t.url, apps, places))
            refused << t;
    }
    return refused;
}

} // namespace tidora
