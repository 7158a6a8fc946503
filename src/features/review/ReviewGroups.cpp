// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewGroups.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/Months.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraScan.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace tidora::ReviewGroups {

namespace {

// Turns what the model's stores hold into the groups of a finished review. build() goes through
// the stores in a fixed order, which is also the order of the groups, and passes their entries to
// helpers that make items with texts, size and clean targets. A grade of safe preselects an item,
// while infoOnly marks one that is shown but not offered for cleaning. Item ids join a prefix to a
// key of the source, and ReviewCleaning relies on the developer and Final Cut prefixes. The model
// is only read.
CleanTarget target(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

// A plain sum, 0 for an empty list. Targets that repeat or lie inside one another count in full
// each time.
qint64 sizeOf(const QList<CleanTarget>& targets)
{
    qint64 sum = 0;
    for (const CleanTarget& t : targets)
        sum += t.size;
    return sum;
}

ReviewGroup group(const char* id, const char* title, const char* sub, const char* symbol, ReviewGroup::Tone tone)
{
    ReviewGroup g;
    // The id and symbol are read as Latin-1 and must stay within it; the title and subtitle go
    // through L() for translation.
    g.id = QString::fromLatin1(id);
    g.title = L(title);
    g.sub = L(sub);
    g.symbol = QString::fromLatin1(symbol);
    g.color = tone;
    return g;
}

/// A safe item pre-selected; others start unselected.
ReviewItem item(QString id, Risk risk)
{
    ReviewItem i;
    i.id = std::move(id);
    i.risk = risk;
    // The helpers below set infoOnly only on check or danger items, so an item that is only shown
    // does not start selected.
    i.selected = risk == Risk::safe;
    return i;
}

ReviewItem downloadsItem(const QList<DLItem>& safe)
{
    // The count picks the title. Of five files, five installers give the installer title, two give
    // the mixed title and none gives the archive title, each naming all five. The list must not be
    // empty, or 0 == 0 would choose the installer title; build() checks that.
    const auto installers =
        std::count_if(safe.cbegin(), safe.cend(), [](const DLItem& d) { return d.group == DLGroup::installer; });
    ReviewItem i = item(QStringLiteral("dl"), Risk::safe);
    if (installers == safe.size())
        i.title = L("다운로드 폴더의 설치 파일 %1$@개", Count(installers));
    else if (installers > 0)
        i.title = L("다운로드 폴더의 설치 파일·압축 파일 %1$@개", Count(safe.size()));
    else
        i.title = L("다운로드 폴더의 압축 파일 %1$@개", Count(safe.size()));
    i.sub = L("이미 설치했거나 압축을 푼 파일");
    i.consequence = L("이미 설치한 앱의 설치 파일이 지워져요. 앱은 그대로예요.");
    for (const DLItem& d : safe) {
        CleanTarget t = target(d.url, d.size);
        // target() fills in only path and size, so the download's own condition has to be copied
        // over.
        t.requiresPath = d.requiresPath;
        i.targets << t;
    }
    i.size = sizeOf(i.targets);
    return i;
}

/// Cache folders proposed elsewhere stay out of the basic group: leftovers of removed applications,
/// and folders equal to, inside or around a developer catalogue folder.
struct CacheExclusions {
    QSet<QString> leftovers;
    QSet<QString> devFolders;

    bool excludes(const CacheItem& c) const
    {
        // Leftovers match by the exact path as stored, whereas the developer folders below are
        // compared in cleaned form.
        if (leftovers.contains(c.url))
            return true;
        const QString path = QDir::cleanPath(c.url);
        if (FS::isInside(path, devFolders))
            return true;
        // The reverse case: a cache folder that holds a developer folder. With /c/a/b in the
        // catalogue, /c/a is excluded and /c/ab is not. Otherwise cleaning the outer folder would
        // take the developer folder with it, and its bytes would appear in two groups.
        const QString prefix = path + QLatin1Char('/');
        return std::any_of(devFolders.cbegin(), devFolders.cend(),
                           [&prefix](const QString& dev) { return dev.startsWith(prefix); });
    }
};

// Gives up to four items per cache kind: safe, check, check with an unsure owner, and danger.
// Folders of running applications and excluded ones are dropped before the split, so they count in
// no title or size.
QList<ReviewItem> cacheItems(const CacheStore& caches, const CacheExclusions& exclusions)
{
    QList<ReviewItem> out;
    for (CacheKind kind : CacheKinds::allCases) {
        QList<CacheItem> kept;
        for (const CacheItem& c : caches.items(kind))
            if (!c.running && !exclusions.excludes(c))
                kept << c;
        // A check folder only unsure of its owner may be chosen by hand; it gets an item of its own
        // beside the ones shown for information.
        for (const auto& [grade, unsure] : {std::pair{Risk::safe, false}, std::pair{Risk::check, false},
                                            std::pair{Risk::check, true}, std::pair{Risk::danger, false}}) {
            QStringList names;
            QList<CleanTarget> targets;
            // The owner flag matters for check folders alone. Safe and danger have one pass each,
            // so there the flag is ignored and no folder is lost.
            for (const CacheItem& c : kept)
                if (c.risk == grade && (grade != Risk::check || c.unsureOwner == unsure)) {
                    names << c.appName;
                    targets << target(c.url, c.size);
                }
            if (targets.isEmpty())
                continue;
            // The suffix keeps the two check items of one kind apart; without it they would share
            // an id, and ids are how rows and selections find their item.
            ReviewItem i = item(QStringLiteral("cache-%1-%2%3")
                                    .arg(CacheKinds::raw(kind))
                                    .arg(Risks::number(grade))
                                    .arg(unsure ? QStringLiteral("-unsure") : QString()),
                                grade);
            const QString kindTitle = CacheKinds::title(kind);
            const QString list = Fmt::list(names, 2);
            switch (grade) {
            case Risk::safe:
                i.title = kindTitle;
                i.sub = L("%1$@ · 로그인은 그대로예요", list);
                i.consequence = L("%1$@이(가) 지워져요. 앱이 필요할 때 다시 만들어요.", kindTitle);
                break;
            case Risk::check:
                i.title = L("%1$@ — 어느 앱 것인지 확실하지 않은 폴더 %2$@곳", kindTitle, Count(targets.size()));
                i.sub = list;
                i.consequence = L("어느 앱의 캐시인지 확실하지 않은 폴더가 지워져요. 캐시라서 큰 위험은 없어요.");
                break;
            case Risk::danger:
                i.title = L("%1$@ — 받은 첨부파일 보관함", kindTitle);
                i.sub = list;
                i.consequence = L("이 Mac에만 저장되는 메일 계정이라면 첨부파일이 영영 사라져요.");
                break;
            }
            // Safe folders and check folders with an unsure owner can be chosen; other check
            // folders and danger ones are only shown.
            i.infoOnly = grade != Risk::safe && !unsure;
            i.targets = targets;
            i.size = sizeOf(targets);
            out << i;
        }
    }
    return out;
}

// Collects one kind of installer into a single item, or nothing when there is none of that kind.
// build() calls it once per kind.
std::optional<ReviewItem> installerItem(const QList<BigInstaller>& all, BigInstaller::Kind kind)
{
    QStringList names;
    QList<CleanTarget> targets;
    for (const BigInstaller& b : all)
        if (b.kind == kind) {
            names << b.name;
            targets << target(b.url, b.size);
        }
    if (targets.isEmpty())
        return std::nullopt;
    const bool macOS = kind == BigInstaller::Kind::macOS;
    ReviewItem i = item(macOS ? QStringLiteral("macinstall") : QStringLiteral("ipsw"), Risk::safe);
    i.title = macOS ? L("macOS 설치 앱 %1$@개", Count(targets.size()))
                    : L("iPhone·iPad 업데이트 파일 %1$@개", Count(targets.size()));
    i.sub = Fmt::list(names, 2);
    i.consequence = macOS ? L("App Store에서 언제든 다시 받을 수 있어요.") : L("기기를 업데이트할 때 다시 받아요.");
    i.targets = targets;
    i.size = sizeOf(targets);
    return i;
}

ReviewItem duplicateItem(const DuplicateSet& set, const QString& downloads)
{
    // Preselected only when the copies to remove are all in the downloads folder; a copy elsewhere
    // makes the whole set a check item. The kept file's path makes the id unique to the set.
    ReviewItem i = item(QStringLiteral("dup-") + set.keep, set.extrasOnlyIn(downloads) ? Risk::safe : Risk::check);
    i.title = set.keep.section(QLatin1Char('/'), -1);
    // The place count includes the file that stays, while the size below covers only the copies. A
    // 10 MB file with two extras is in 3 places and frees 20 MB.
    i.sub = L("%1$@곳에 있어요 · 남길 곳: %2$@", Count(set.extras.size() + 1), FS::tilde(QFileInfo(set.keep).path()));
    i.size = set.size * set.extras.size();
    i.consequence = L("사본만 지워요. 하나는 그대로 남아요.");
    for (const QString& copy : set.extras) {
        CleanTarget t = target(copy, set.size);
        // Ties each copy to the file that stays, so the target carries what it is a duplicate of.
        t.sameContentAs = set.keep;
        i.targets << t;
    }
    return i;
}

QList<ReviewItem> quietItems(const InstalledAppsStore& installed, const RunningApps& running, const QDateTime& now)
{
    // The month count is worked out once per application, so the sorting and the text use the same
    // number.
    struct Quiet {
        InstalledApp app;
        int months;
    };
    QList<Quiet> quiet;
    // lastUsed is read without a test here and below, so quietApps() must return only applications
    // that have a date.
    for (const InstalledApp& app : installed.quietApps(running, now))
        quiet << Quiet{app, Months::between(*app.lastUsed, now)};
    // Longest unused first; applications with equal months keep the store's order.
    std::stable_sort(quiet.begin(), quiet.end(), [](const Quiet& a, const Quiet& b) { return a.months > b.months; });

    const Fmt::Formatters formatters = Fmt::formatters();
    QList<ReviewItem> out;
    for (const Quiet& q : quiet) {
        ReviewItem i = item(QStringLiteral("app-") + q.app.url, Risk::check);
        i.title = q.app.name;
        i.sub =
            L("%1$@개월 동안 안 열었어요", Count(q.months)) + QStringLiteral(" · ") + formatters.date(*q.app.lastUsed);
        // An application whose size is not known yet counts as 0 bytes.
        i.size = q.app.size.value_or(0);
        i.targets = {target(q.app.url, i.size)};
        if (q.app.isPackaged()) {
            // Its package manager removes it: listed for the user to know, never chosen here.
            i.consequence = L("패키지 관리자로 지우는 앱이에요");
            i.infoOnly = true;
        } else {
            i.consequence = L("앱과 찌꺼기가 함께 휴지통으로 가요.");
            // Set only for applications that can be removed here; a packaged one leaves it empty.
            i.appURL = q.app.url;
        }
        out << i;
    }
    return out;
}

QString labels(const QList<CleanTarget>& targets)
{
    QStringList found;
    for (const CleanTarget& t : targets)
        found << Orphan::label(t.url);
    // Duplicates go first, then the sort makes the text independent of the order of the files:
    // labels B, A, B read "A · B".
    found.removeDuplicates();
    std::sort(found.begin(), found.end());
    return found.join(QStringLiteral(" · "));
}

// One removed application can give two items: temporary files, safe, and kept data, check. They
// are gathered in separate lists so that all the safe ones come first: X and Y with both give X
// files, Y files, X kept, Y kept.
QList<ReviewItem> orphanItems(const QList<Orphan>& orphans)
{
    QList<ReviewItem> files;
    QList<ReviewItem> kept;
    for (const Orphan& o : orphans) {
        if (!o.files.isEmpty()) {
            ReviewItem i = item(QStringLiteral("orphan-") + o.bundleID, Risk::safe);
            i.title = o.name;
            i.sub = o.bundleID + QStringLiteral(" · ") + labels(o.files);
            i.consequence = L("이 앱은 Mac 어디에도 없어요. 다시 생기는 임시 파일만 정리해요.");
            i.targets = o.files;
            i.size = sizeOf(o.files);
            files << i;
        }
        if (!o.kept.isEmpty()) {
            // A prefix of its own keeps this id distinct from the files item of the same bundle.
            ReviewItem i = item(QStringLiteral("orphankept-") + o.bundleID, Risk::check);
            i.title = L("%1$@ — 데이터 보관함", o.name);
            i.sub = labels(o.kept);
            i.consequence = L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요.");
            i.targets = o.kept;
            i.size = sizeOf(o.kept);
            kept << i;
        }
    }
    return files + kept;
}

ReviewItem devItem(const CatalogItem& c)
{
    // The grade comes from the catalogue, so only entries it calls safe start selected. The
    // pre-flight strips the prefix and looks up the rest as a catalogue id, so the id must stay
    // whole.
    ReviewItem i = item(QStringLiteral("dev-") + c.id(), c.risk);
    i.title = c.name;
    i.sub = c.consequence;
    i.consequence = c.name + QStringLiteral(": ") + c.consequence;
    i.size = c.size;
    i.targets = c.targets;
    return i;
}

// Makes one item per kind of file, with the targets of every library merged, rather than one per
// library.
QList<ReviewItem> fcpItems(const QList<FCPLibrary>& libraries)
{
    QList<ReviewItem> out;
    for (FCPKind kind : FCPKinds::allCases) {
        QList<CleanTarget> targets;
        for (const FCPLibrary& library : libraries)
            targets << library.targets.value(kind);
        const qint64 size = sizeOf(targets);
        // A kind with no bytes to free is left out, even if some library lists targets for it.
        if (size <= 0)
            continue;
        ReviewItem i = item(QStringLiteral("fcp-") + FCPKinds::raw(kind), Risk::safe);
        i.title = FCPKinds::label(kind);
        i.sub = FCPKinds::desc(kind);
        i.consequence = FCPKinds::consequence(kind);
        i.targets = targets;
        i.size = size;
        out << i;
    }
    return out;
}

// All screenshots share one item that is only shown; its link leads to the screen where they can
// be handled one by one.
ReviewItem shotsItem(const QList<Shot>& shots)
{
    ReviewItem i = item(QStringLiteral("shots"), Risk::check);
    i.title = L("스크린샷 %1$@장", Count(shots.size()));
    i.sub = L("스크린샷 화면에서 한 폴더로 모으거나 골라서 지울 수 있어요");
    for (const Shot& s : shots)
        i.targets << target(s.url, s.size);
    i.size = sizeOf(i.targets);
    i.infoOnly = true;
    i.link = Pane::screenshots;
    return i;
}

ReviewItem snapshotsItem(const ExtraStore& extras)
{
    ReviewItem i = item(QStringLiteral("snapshots"), Risk::check);
    i.title = L("Time Machine 임시 백업 %1$@개", Count(extras.snapshots().size()));
    // Where the system cannot tell what it could free, the size says so rather than showing 0.
    const std::optional<qint64> purgeable = extras.purgeable();
    // Three cases: a positive amount gets a subtitle; a known 0 gets none but still counts as
    // known; an unknown amount has size 0 with sizeKnown false, so the two zeros can be told
    // apart. The item has no targets, as there is no path to move.
    if (purgeable.value_or(0) > 0)
        i.sub = L("최대 %1$@를 비울 수 있어요", Fmt::size(*purgeable));
    i.size = purgeable.value_or(0);
    i.sizeKnown = purgeable.has_value();
    i.infoOnly = true;
    return i;
}

ReviewItem backupItem(const DeviceBackup& b, const Fmt::Formatters& formatters)
{
    ReviewItem i = item(QStringLiteral("backup-") + b.url, Risk::check);
    i.title = L("%1$@ 백업", b.deviceName);
    i.size = b.size;
    // A backup without a date gets sentences of its own rather than "Never" in place of the date.
    if (b.lastBackup) {
        const QString date = formatters.date(*b.lastBackup);
        i.sub = L("%1$@ · 마지막 백업 %2$@", b.productType, date);
        i.consequence = L("%1$@의 %2$@ 백업으로 복원할 수 없게 돼요.", b.deviceName, date);
    } else {
        i.sub = L("%1$@ · 마지막 백업 기록 없음", b.productType);
        i.consequence = L("%1$@의 백업으로 복원할 수 없게 돼요.", b.deviceName);
    }
    i.targets = {target(b.url, b.size)};
    // Only shown, although it carries a target and a consequence; the link leads to the backups
    // screen.
    i.infoOnly = true;
    i.link = Pane::backups;
    return i;
}

} // namespace

// The order of the blocks is the order of the groups in the result. `running` and `now` serve only
// the search for quiet applications.
QList<ReviewGroup> build(const AppModel& model, const RunningApps& running, const QDateTime& now)
{
    using Tone = ReviewGroup::Tone;
    QList<ReviewGroup> groups;

    ReviewGroup basic = group("basic", "다시 받을 수 있는 것", "지워도 필요하면 다시 받거나 앱이 다시 만들어요",
                              "arrow.down.circle", Tone::accent);
    const QList<DLItem> safeDownloads = model.downloads().safe();
    if (!safeDownloads.isEmpty())
        basic.items << downloadsItem(safeDownloads);
    // Must be filled before cacheItems() runs. Only the files of removed applications are entered
    // here, not the data kept apart.
    CacheExclusions exclusions;
    for (const Orphan& o : model.orphans().items())
        for (const CleanTarget& f : o.files)
            exclusions.leftovers.insert(f.url);
    // Takes the whole catalogue, not just the cleanable entries used for the developer group, so a
    // folder the catalogue knows stays out of the basic group even when its entry is not offered.
    // Paths are cleaned to match the comparison in excludes().
    for (const CatalogItem& c : model.dev().items())
        for (const QString& folder : c.folders)
            exclusions.devFolders.insert(QDir::cleanPath(folder));
    basic.items << cacheItems(model.caches(), exclusions);
    for (BigInstaller::Kind kind : {BigInstaller::Kind::macOS, BigInstaller::Kind::ipsw})
        if (auto i = installerItem(model.extras().installers(), kind))
            basic.items << *i;
    if (!basic.items.isEmpty())
        groups << basic;

    if (!model.extras().duplicates().isEmpty()) {
        ReviewGroup g =
            group("dups", "똑같은 파일", "내용이 똑같은 사본만 골랐어요 · 하나씩은 남겨요", "doc.on.doc", Tone::teal);
        const QString downloads = ExtraScan::UserFolders::current().downloads;
        for (const DuplicateSet& set : model.extras().duplicates())
            g.items << duplicateItem(set, downloads);
        groups << g;
    }

    // Built before the test, because only the search can tell whether any installed application
    // has been quiet.
    const QList<ReviewItem> quiet = quietItems(model.installed(), running, now);
    if (!quiet.isEmpty()) {
        ReviewGroup g =
            group("stale", "오래 안 쓴 앱", "6개월 넘게 안 열었어요 · 필요 없으면 찌꺼기까지 한 번에 지워요",
                  "clock.arrow.circlepath", Tone::indigo);
        g.items = quiet;
        groups << g;
    }

    if (!model.orphans().items().isEmpty()) {
        ReviewGroup g =
            group("orphans", "지운 앱이 남긴 찌꺼기", "지운 앱이 남긴 임시 파일을 정리해요", "app.dashed", Tone::amber);
        g.items = orphanItems(model.orphans().items());
        groups << g;
    }

    const QList<CatalogItem> dev = model.dev().cleanable();
    if (!dev.isEmpty()) {
        ReviewGroup g = group("dev", "개발 도구가 남긴 캐시", "다시 받거나 다시 만들 수 있어요 (인터넷 필요)",
                              "chevron.left.forwardslash.chevron.right", Tone::purple);
        for (const CatalogItem& c : dev)
            g.items << devItem(c);
        groups << g;
    }

    const QList<ReviewItem> fcp = fcpItems(model.fcp().libraries());
    // Tests the items rather than the libraries: libraries with nothing to free give no items, and
    // so no group.
    if (!fcp.isEmpty()) {
        ReviewGroup g = group("fcp", "Final Cut Pro가 만든 파일", "원본 영상과 프로젝트는 건드리지 않아요",
                              "film.stack", Tone::mint);
        g.items = fcp;
        groups << g;
    }

    if (!model.screenshots().shots().isEmpty()) {
        ReviewGroup g = group("shots", "스크린샷", "다시 받을 수 없는 사진이라 직접 보고 정하세요", "camera.viewfinder",
                              Tone::blue);
        g.items = {shotsItem(model.screenshots().shots())};
        groups << g;
    }

    if (!model.extras().snapshots().isEmpty()) {
        ReviewGroup g = group("system", "시스템 데이터", "Mac이 스스로 만든 임시 백업이에요",
                              "clock.arrow.trianglehead.counterclockwise.rotate.90", Tone::blue);
        g.items = {snapshotsItem(model.extras())};
        groups << g;
    }

    if (!model.backups().items().isEmpty()) {
        ReviewGroup g =
            group("backups", "iPhone · iPad 백업", "지우면 그 백업으로 복원할 수 없어요 · iCloud 백업을 쓰면 괜찮아요",
                  "iphone", Tone::rose);
        // Made once and shared by all the backups instead of anew for each date.
        const Fmt::Formatters formatters = Fmt::formatters();
        for (const DeviceBackup& b : model.backups().items())
            g.items << backupItem(b, formatters);
        groups << g;
    }
    return groups;
}

} // namespace tidora::ReviewGroups
