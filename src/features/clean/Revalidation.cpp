// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/Revalidation.h"

#include "core/FS.h"
#include "core/SafetyGuard.h"
#include "features/extras/ExtraScan.h"
#include "platform/CloudFolders.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <sys/stat.h>

namespace tidora {

namespace {

bool somethingAt(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whether `path`, as written or with its folders' links resolved, is or lies in one of `leaving`.
bool leavesWith(const QString& path, const QSet<QString>& leaving)
{
    const QString cleaned = QDir::cleanPath(path);
    return FS::isInside(cleaned, leaving) || FS::isInside(SafetyGuard::normalized(cleaned), leaving);
}

// Whether a target must stay because what it relies on would go too or is no longer as it was.
// `leaving` holds every target's path both as written and where it really is, so a copy reached
// through a link is seen to leave as well. The cheap path tests come first; the content comparison
// reads both files.
bool changedSinceReview(const CleanTarget& t, const QSet<QString>& leaving)
{
    if (t.sameContentAs && leavesWith(*t.sameContentAs, leaving))
        return true;
    if (t.requiresPath && leavesWith(*t.requiresPath, leaving))
        return true;
    if (t.sameContentAs && !ExtraScan::stillIdentical(t.url, *t.sameContentAs))
        return true;
    if (t.requiresPath && !somethingAt(*t.requiresPath))
        return true;
    return false;
}

} // namespace

QString Revalidation::judgedPath(const CleanTarget& target)
{
    return target.reviewed && !target.reviewed->where.isEmpty() ? target.reviewed->where : target.url;
}

Revalidation Revalidation::of(const QList<CleanTarget>& requested)
{
    // One form per path from here on: every comparison, map key and report uses the cleaned one.
    QList<CleanTarget> targets = requested;
    for (CleanTarget& t : targets)
        t.url = QDir::cleanPath(t.url);
    // What each path leads to now: recorded for a target the review recorded nothing for, else
    // compared with what it recorded.
    QStringList paths;
    for (const CleanTarget& t : targets)
        paths << t.url;
    const QList<ItemIdentity> now = ItemIdentity::of(paths);
    QSet<QString> ledElsewhere;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        CleanTarget& t = targets[i];
        if (!t.reviewed)
            t.reviewed = now.at(i);
        else if (t.reviewed->item && *t.reviewed != now.at(i))
            ledElsewhere.insert(t.url);
    }
    Revalidation r;
    r.removingApps = CleanRequest::removingApps(targets);
    // The guard is asked once per target: asked twice, a folder swapped in between could leave a
    // target in neither list, neither moved nor reported.
    QList<CleanTarget> unique;
    const SafetyGuard::Places places = SafetyGuard::Places::current();
    const CloudFolders cloud = CloudFolders::read();
    QSet<QString> leaving;
    for (const CleanTarget& t : FS::outermost(targets, [](const CleanTarget& c) { return c.url; })) {
        // The place the review found the item at; with nothing found, the path as it resolves now
        // (such a target cannot move, yet one the guard refuses is reported as refused). Every rule
        // of place judges it there, the cloud's included: ~/Downloads may be a link into a synced
        // folder, which the path's text does not show.
        const QString judged = t.reviewed->item ? t.reviewed->where : SafetyGuard::normalized(t.url);
        if (FS::isCloud(t.url, cloud) || FS::isCloud(judged, cloud)) {
            r.cloud << t;
            continue;
        }
        if (ledElsewhere.contains(t.url)) {
            SafetyGuard::logKept(t.url, QStringLiteral("leads to another item than the one reviewed"));
            r.elsewhere << t;
            continue;
        }
        if (const auto reason = SafetyGuard::blockReason(judged, r.removingApps, places)) {
            SafetyGuard::logKept(t.url, *reason);
            r.guarded << t;
            continue;
        }
        unique << t;
        leaving.insert(t.url);
        leaving.insert(judged);
    }
    for (const CleanTarget& t : unique) {
        if (changedSinceReview(t, leaving))
            r.heldBack << t;
        else
            r.movable << t;
    }
    return r;
}

} // namespace tidora
