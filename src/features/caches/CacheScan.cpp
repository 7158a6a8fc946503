// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheScan.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "features/caches/CacheAppIndex.h"
#include "features/caches/CacheCollector.h"
#include "platform/FileWalk.h"
#include "platform/LinuxPlaces.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tidora::CacheScan {

namespace {

// Messaging and file-sync applications keep what looks like cache but is the user's history.
const QStringList kCautionPrefixes{
    QStringLiteral("com.kakao."),       QStringLiteral("jp.naver.line"),       QStringLiteral("com.linecorp."),
    QStringLiteral("com.tencent."),     QStringLiteral("com.viber."),          QStringLiteral("net.whatsapp."),
    QStringLiteral("desktop.whatsapp"), QStringLiteral("com.facebook.archon"), QStringLiteral("com.naver.nbox"),
};

// Collects every "Attachments" entry below a Mail store without going into one it found.
class AttachmentFinder : public WalkVisitor {
public:
    // The return value steers the walk: true lets it go on below the entry, false cuts that branch
    // off, as for hidden names and for a match already recorded.
    bool visit(const WalkEntry& entry) override
    {
        if (entry.name.starts_with('.'))
            return false;
        if (entry.name != "Attachments")
            return true;
        // The walk's threads share this one finder, and two unguarded push_back calls would
        // corrupt the vector.
        const std::lock_guard guard(m_lock);
        m_found.push_back(entry.path());
        return false;
    }

    // Reads the list without taking the lock, so call it only once the walk has returned.
    QStringList found()
    {
        QStringList paths;
        for (const std::string& p : m_found)
            paths << QFile::decodeName(QByteArray::fromStdString(p));
        // The walk runs on several threads; its order is not the listing's.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    std::mutex m_lock;
    // Paths as the file system's raw bytes; found() decodes them.
    std::vector<std::string> m_found;
};

// Sets three fields and leaves the rest at their defaults. Candidates keep a pointer to the owner,
// so the caller must hold the result until itemOf() has run.
InstalledApp fixedOwner(const QString& url, const QString& name, const QString& bundleID)
{
    InstalledApp app;
    app.url = url;
    app.name = name;
    app.bundleID = bundleID;
    return app;
}

// Expects a key already in lower case, since the comparison is case-sensitive: "com.kakao.talk"
// matches "com.kakao.", "com.Kakao.talk" would not.
bool hasCautionPrefix(const QString& ownerKey)
{
    return std::any_of(kCautionPrefixes.cbegin(), kCautionPrefixes.cend(),
                       [&](const QString& prefix) { return ownerKey.startsWith(prefix); });
}

void scanCaches(Collector& c, const CacheAppIndex& index, const QString& lib)
{
    const QString root = join(lib, QStringLiteral("Caches"));
    for (const QString& name : listNames(root)) {
        const QString lower = name.toLower();
        if (lower.startsWith(QLatin1String("com.apple.")) || lower == QLatin1String("cloudkit") ||
            lower == QLatin1String("familycircle") || lower == QLatin1String("geoservices"))
            continue;
        const QString entry = join(root, name);
        const InstalledApp* app = index.match(name);
        // True means the folder has been dealt with by the collector, so it must not be added a
        // second time as a whole.
        if (c.addVendorFolder(entry, app, CacheKind::app, false))
            continue;
        // An unmatched folder with a dot in its name is taken to be named after a bundle
        // identifier: "org.example.tool" becomes its own id, while a plain "Example" does not.
        std::optional<QString> id = idOf(app);
        if (!app && name.contains(QLatin1Char('.')))
            id = name;
        c.add(entry, CacheKind::app, name, app, id, app ? Risk::safe : Risk::check);
    }
}

void scanContainers(Collector& c, const CacheAppIndex& index, const QString& lib)
{
    const QString root = join(lib, QStringLiteral("Containers"));
    for (const QString& name : listNames(root)) {
        // Case-sensitive on purpose: the system's own containers are all lower case.
        if (name.startsWith(QLatin1String("com.apple.")))
            continue;
        const InstalledApp* app = index.match(name);
        // Only the container's cache folder is offered, never the container, which also holds the
        // application's documents and settings. Without a match the container's name serves as the
        // id, dot or not.
        c.add(join(root, name) + QStringLiteral("/Data/Library/Caches"), CacheKind::sandbox, name, app,
              app ? idOf(app) : std::optional<QString>(name), app ? Risk::safe : Risk::check);
    }
}

void scanSupport(Collector& c, const CacheAppIndex& index, const QString& lib)
{
    const QString root = join(lib, QStringLiteral("Application Support"));
    for (const QString& name : listNames(root)) {
        const QString entry = join(root, name);
        if (!isFolder(entry))
            continue;
        // MobileSync holds device backups, and Tidora's own folder is never offered.
        if (name.toLower().startsWith(QLatin1String("com.apple.")) || name == QLatin1String("MobileSync") ||
            name == QLatin1String("Tidora"))
            continue;
        const InstalledApp* app = index.match(name);
        // The support folder itself is not added, because settings and user data lie there beside
        // the caches.
        c.addInternalCaches(entry, name, app);
    }
}

void scanLogs(Collector& c, const CacheAppIndex& index, const QString& lib)
{
    const QString root = join(lib, QStringLiteral("Logs"));
    for (const QString& name : listNames(root)) {
        if (name == QLatin1String("DiagnosticReports") || name.toLower().startsWith(QLatin1String("com.apple.")))
            continue;
        const QString entry = join(root, name);
        const InstalledApp* app = index.match(name);
        if (c.addVendorFolder(entry, app, CacheKind::log, true))
            continue;
        // Logs only help to find problems: safe whoever wrote them.
        c.add(entry, CacheKind::log, name, app, idOf(app), Risk::safe);
    }
}

// Needs a non-null `mail`. When Mail's container is missing it returns early and the message store
// is not searched either.
void scanMail(Collector& c, const InstalledApp* mail, const QString& lib)
{
    const QString data = join(lib, QStringLiteral("Containers/com.apple.mail/Data/Library"));
    if (!isFolder(data))
        return;
    const QString id = mail->bundleID;
    c.add(join(data, QStringLiteral("Caches")), CacheKind::mail, L("메일 캐시"), mail, id, Risk::safe);
    c.add(join(data, QStringLiteral("Mail Downloads")), CacheKind::mail, L("메일에서 연 첨부파일"), mail, id,
          Risk::check);

    const QString store = join(lib, QStringLiteral("Mail"));
    QStringList attachments;
    for (const QString& name : listNames(store)) {
        // Message stores lie in versioned folders such as "V10"; other entries beside them are
        // skipped.
        if (!name.startsWith(QLatin1Char('V')))
            continue;
        // A fresh finder for each store keeps one store's paths from being appended again with the
        // next.
        AttachmentFinder finder;
        FileWalk::Options options;
        options.pool = Background::workPool();
        FileWalk::run({QFile::encodeName(join(store, name)).toStdString()}, &finder, options);
        attachments << finder.found();
    }
    // These may be the only local copies of received files, hence the highest grade, which
    // itemOf() never lowers.
    for (const QString& folder : attachments)
        c.add(folder, CacheKind::mail, L("받은 첨부파일 보관함"), mail, id, Risk::danger);
}

CacheItem itemOf(const Candidate& f)
{
    // The matched application's id comes first, then the candidate's own id, then the folder name,
    // in lower case as hasCautionPrefix() needs.
    const QString ownerKey = (f.app ? f.app->bundleID : f.bundleID.value_or(f.name)).toLower();
    Risk risk = f.risk;
    // A folder with a LocalHistory entry keeps versions of the user's documents.
    const bool caution = hasCautionPrefix(ownerKey) || existsAny(join(f.path, QStringLiteral("LocalHistory")));
    // Caution only raises a grade: a safe "com.tencent." cache becomes check, while danger stays
    // danger.
    if (caution && risk != Risk::danger)
        risk = Risk::check;

    CacheItem item;
    item.url = f.path;
    item.kind = f.kind;
    // Mail's entries share one owner, so they keep their own labels; with the application's name
    // they would all read the same.
    item.appName = f.kind == CacheKind::mail || !f.app ? f.name : f.app->name;
    // The Linux owners the scan names itself have no application bundle to point at.
    if (f.app && !f.app->url.isEmpty())
        item.appURL = f.app->url;
    item.namedOwner = f.app && f.app->url.isEmpty();
    item.bundleID = f.app ? idOf(f.app) : f.bundleID;
    // The same process can come from the owner, a related application and the candidate itself;
    // the first one found is kept.
    const auto addProcesses = [&item](const RunningOwner& owner) {
        if (!item.processes.contains(owner))
            item.processes << owner;
    };
    if (f.app)
        for (const RunningOwner& owner : processesOf(*f.app))
            addProcesses(owner);
    for (const InstalledApp* app : f.related) {
        item.relatedIDs << app->bundleID;
        for (const RunningOwner& owner : processesOf(*app))
            addProcesses(owner);
    }
    for (const RunningOwner& owner : f.processes)
        addProcesses(owner);
    item.risk = risk;
    // Tells a folder that is graded check merely because its owner is unknown from one that may
    // hold user history. With a LocalHistory entry inside, the flag is false even if the collector
    // set it.
    item.unsureOwner = f.unsureOwner && risk == Risk::check && !caution;
    item.size = f.size;
    return item;
}

} // namespace

QList<CacheItem> collect(const QString& home, const QList<InstalledApp>& apps, ScanSizes* sizes)
{
    const CacheAppIndex index(apps);
    // The candidates point at `safari`, `mail` and the entries of `linuxOwners`, so these locals
    // must live until the last itemOf() call below.
    const InstalledApp safari = fixedOwner(QStringLiteral("/Applications/Safari.app"), QStringLiteral("Safari"),
                                           QStringLiteral("com.apple.Safari"));
    const InstalledApp mail =
        fixedOwner(QStringLiteral("/System/Applications/Mail.app"), L("메일"), QStringLiteral("com.apple.mail"));
    const QString lib = join(QDir::cleanPath(home), QStringLiteral("Library"));

    Collector c(index);
    scanCaches(c, index, lib);
    // Safari's caches are listed although the passes above and below leave "com.apple." alone.
    for (const char* sub : {"Caches/com.apple.Safari", "Containers/com.apple.Safari/Data/Library/Caches"})
        c.add(join(lib, QLatin1String(sub)), CacheKind::app, QStringLiteral("Safari"), &safari, safari.bundleID,
              Risk::safe);
    scanContainers(c, index, lib);
    scanSupport(c, index, lib);
    scanLogs(c, index, lib);
    scanMail(c, &mail, lib);
    LinuxOwners linuxOwners;
    scanLinux(c, LinuxPlaces::read(QDir::cleanPath(home)), linuxOwners);

    // Measuring is the whole cost: every folder at once, each walk spreading over idle threads.
    QList<Candidate> found = c.take();
    // Blocks until every folder is measured. Each call writes only its own candidate's size, so
    // the list needs no lock.
    QtConcurrent::blockingMap(Background::workPool(), found,
                              [sizes](Candidate& f) { f.size = FS::size(f.path, sizes); });

    QList<CacheItem> items;
    // Filtering comes first, so itemOf() and its disk lookup run only for folders that will be
    // listed: 1,000,000 bytes stays, 999,999 goes.
    for (const Candidate& f : std::as_const(found))
        if (f.size >= minimumSize)
            items << itemOf(f);
    // Kind outranks size: a 2 MB application cache comes before a 9 GB log. Being stable, the sort
    // leaves equal sizes of one kind in the order they were collected.
    std::stable_sort(items.begin(), items.end(), [](const CacheItem& a, const CacheItem& b) {
        if (a.kind != b.kind)
            return CacheKinds::raw(a.kind) < CacheKinds::raw(b.kind);
        return a.size > b.size;
    });
    return items;
}

} // namespace tidora::CacheScan
