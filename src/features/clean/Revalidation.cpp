#include "features/clean/Revalidation.h"

#include "core/FS.h"
#include "features/extras/ExtraScan.h"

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

// Whether a target must stay because what it relies on would go too or is no longer as it was.
// The cheap path tests come first; the content comparison reads both files.
bool changedSinceReview(const CleanTarget& t, const QSet<QString>& leaving)
{
    const auto cleaned = [](const std::optional<QString>& p) { return QDir::cleanPath(*p); };
    if (t.sameContentAs && FS::isInside(cleaned(t.sameContentAs), leaving))
        return true;
    if (t.requiresPath && FS::isInside(cleaned(t.requiresPath), leaving))
        return true;
    if (t.sameContentAs && !ExtraScan::stillIdentical(t.url, *t.sameContentAs))
        return true;
    if (t.requiresPath && !somethingAt(*t.requiresPath))
        return true;
    return false;
}

} // namespace

Revalidation Revalidation::of(const QList<CleanTarget>& targets)
{
    Revalidation r;
    const QList<CleanTarget> unique = CleanRequest::uniqueTargets(targets);
    QSet<QString> leaving;
    for (const CleanTarget& t : unique)
        leaving.insert(QDir::cleanPath(t.url));
    for (const CleanTarget& t : unique)
        (changedSinceReview(t, leaving) ? r.heldBack : r.movable) << t;
    r.guarded = CleanRequest::guardedTargets(targets);
    return r;
}

} // namespace tidora
