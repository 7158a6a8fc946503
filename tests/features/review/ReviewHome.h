// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "platform/RunningApps.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/xattr.h>

namespace tidora::test {

/// The home of the review's end-to-end tests: something for the review in caches, Downloads, duplicates and
/// leftovers. `answerAsFound` makes the scanners answer from these files as a test shapes them;
/// `forRealScanners` adds what the real scanners need to find the same (the applications the
/// caches belong to, a quiet one with its related files, the stand-in macOS tools and their
/// answers). No application runs.
struct ReviewHome {
    // 64 << 10 is 65,536 bytes. `answerAsFound` reports this same figure as the size of the
    // caches, the installer and the leftover logs, so it agrees with the files the constructor
    // writes.
    static constexpr qint64 kBlob = 64 << 10;
    // Size of each file in both duplicate pairs. As all four are equally long, only their content
    // tells one pair from the other.
    static constexpr qint64 kCopy = 2'000'000;
    static constexpr qint64 kCacheBlob = 1'500'000;

    // Must stay above `home` and `model`: members are initialised in declaration order, and those
    // two are references into this one.
    EndToEndModel e2e;
    TestHome& home = e2e.home;
    AppModel& model = e2e.model;
    QString cacheA, cacheRunning, cacheUnsure, installer, docKeep, dlCopy, docKeep2, deskCopy, orphanLog;
    /// Set by `forRealScanners`.
    QString quiet, quietPrefs, quietSupport;
    // Null until `forRealScanners` runs. Declared last, so it is destroyed before the home and the
    // model.
    std::unique_ptr<FakeTools> tools;

    // Writes the files and empties the running-application sources, but sets no scanner. A test
    // picks `answerAsFound` or `forRealScanners` next, then calls `review`.
    ReviewHome()
    {
        cacheA = home.dir(QStringLiteral("Library/Caches/com.example.a"));
        home.file(QStringLiteral("Library/Caches/com.example.a/blob"), kBlob);
        cacheRunning = home.dir(QStringLiteral("Library/Caches/com.example.run"));
        home.file(QStringLiteral("Library/Caches/com.example.run/blob"), kBlob);
        cacheUnsure = home.dir(QStringLiteral("Library/Caches/unsure"));
        home.file(QStringLiteral("Library/Caches/unsure/blob"), kBlob);
        installer = home.file(QStringLiteral("Downloads/Setup 2.1.dmg"), kBlob);
        // Two pairs with different fill bytes: the 'r' files match each other and the 'n' files
        // match each other, but never across pairs.
        const QByteArray report(kCopy, 'r');
        docKeep = home.file(QStringLiteral("Documents/Report.pdf"), report);
        dlCopy = home.file(QStringLiteral("Downloads/Report.pdf"), report);
        const QByteArray notes(kCopy, 'n');
        docKeep2 = home.file(QStringLiteral("Documents/Notes.pdf"), notes);
        deskCopy = home.file(QStringLiteral("Desktop/Notes copy.pdf"), notes);
        orphanLog = home.file(QStringLiteral("Library/Logs/com.example.gone/log.txt"), kBlob);
        // The caches and the review are each given their own source, so a test that wants an
        // application to be running has to consider both.
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.review().setRunningSource([] { return RunningApps(); });
    }

    // Each scanner gets a fixed answer, captured by value, so it outlives this call and does not
    // follow the disk: a file removed later is still reported by the next scan.
    void answerAsFound()
    {
        model.installed().setScanner([] { return QList<InstalledApp>{}; });
        auto cache = [](const QString& path, const char* app, const char* id, Risk risk) {
            CacheItem c;
            c.url = path;
            c.appName = QString::fromLatin1(app);
            // A null `id` leaves the bundle identifier empty, as for the "unsure" cache, whose
            // owner is not known.
            if (id)
                c.bundleID = QString::fromLatin1(id);
            c.risk = risk;
            c.size = kBlob;
            return c;
        };
        const QList<CacheItem> caches{cache(cacheA, "A", "com.example.a", Risk::safe),
                                      cache(cacheRunning, "Run", "com.example.run", Risk::safe),
                                      cache(cacheUnsure, "unsure", nullptr, Risk::check)};
        model.caches().setScanner([caches](const QList<InstalledApp>&) { return caches; });
        DLItem dl;
        dl.url = installer;
        dl.size = kBlob;
        dl.risk = Risk::safe;
        dl.group = DLGroup::installer;
        model.downloads().setScanner([dl](const QList<InstalledApp>&) { return QList<DLItem>{dl}; });
        // The search is a coroutine that ends at once with no paths. The lambda captures nothing,
        // so the coroutine does not depend on the lambda object staying alive.
        model.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
        model.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
        ExtraStore::Findings extras;
        // The copy in Documents comes first in each set, with the one in Downloads or on the
        // Desktop in the list after it.
        extras.duplicates = {DuplicateSet{docKeep, {dlCopy}, kCopy}, DuplicateSet{docKeep2, {deskCopy}, kCopy}};
        model.extras().setScanner([extras] { return extras; });
        Orphan gone;
        gone.bundleID = QStringLiteral("com.example.gone");
        gone.name = QStringLiteral("Gone");
        CleanTarget logs;
        // The target is the whole folder, while `orphanLog` is the path of the file inside it.
        // That log is the folder's only content, so the folder's size is `kBlob` too.
        logs.url = home.path(QStringLiteral("Library/Logs/com.example.gone"));
        logs.size = kBlob;
        gone.files = {logs};
        model.orphans().setScanner([gone](const QSet<QString>&) { return QList<Orphan>{gone}; });
    }

    void forRealScanners()
    {
        // Large enough for the cache scan to list them.
        for (const char* cache : {"com.example.a", "com.example.run", "unsure"})
            home.file(QStringLiteral("Library/Caches/%1/blob").arg(QLatin1String(cache)), kCacheBlob);
        // Three days ago, so that A and Run count as recently used beside the quiet application,
        // whose program is dated a year back.
        const QDateTime recently = QDateTime::currentDateTime().addDays(-3);
        for (const auto& [name, id] : {std::pair{"A", "com.example.a"}, std::pair{"Run", "com.example.run"}}) {
            const QString n = QString::fromLatin1(name);
            home.app(QStringLiteral("Applications/%1.app").arg(n), QString::fromLatin1(id), n);
            home.setTimes(QStringLiteral("Applications/%1.app/Contents/MacOS/%1").arg(n), recently, recently);
        }
        // Last opened a year ago (the access time of its program).
        quiet = home.app(QStringLiteral("Applications/Quiet.app"), QStringLiteral("com.example.quiet"),
                         QStringLiteral("Quiet"), QStringLiteral("1.0"), 3 * kBlob);
        const QDateTime yearAgo = QDateTime::currentDateTime().addYears(-1);
        home.setTimes(QStringLiteral("Applications/Quiet.app/Contents/MacOS/Quiet"), yearAgo, yearAgo);
        // The settings file and the support folder carry the quiet application's bundle identifier
        // in their names, which ties them to it.
        quietPrefs = home.file(QStringLiteral("Library/Preferences/com.example.quiet.plist"), 4096);
        quietSupport = home.dir(QStringLiteral("Library/Application Support/com.example.quiet"));
        home.file(QStringLiteral("Library/Application Support/com.example.quiet/data.db"), kBlob);
        // Downloaded from the web, so the Downloads store may call it an installer.
        const QByteArray from = "https://example.com/Setup%202.1.dmg";
        ::setxattr(QFile::encodeName(installer).constData(), "user.xdg.origin.url", from.constData(),
                   size_t(from.size()), 0);
        // Saved window state proves the removed application once ran here.
        home.file(QStringLiteral("Library/Saved Application State/com.example.gone.savedState/windows.plist"), 4096);
        // The registries know none of the removed application, and no copy of it is left anywhere.
        home.file(QStringLiteral(".demo-tools/lsregister.txt"),
                  QByteArray("path: /Applications/Safari.app (0x1a20)\nidentifier: com.apple.Safari\n"));
        home.file(QStringLiteral(".demo-tools/pluginkit.txt"), QByteArray("+    com.example.a.ShareExtension(1.0)\n"));
        // An empty answer file stands for a search without a single hit.
        home.file(QStringLiteral(".demo-tools/mdfind.txt"), QByteArray());
        tools = std::make_unique<FakeTools>();
    }

    // Returns void because a fatal gtest assertion needs that. On a timeout it leaves only this
    // method, so the calling test runs on unless it checks for the failure itself.
    void review()
    {
        model.review().start(model);
        ASSERT_TRUE(spinUntil([&] { return model.review().phase() == ReviewStore::Phase::done; }, 30000));
    }

    // Goes through the groups in order and gives the first match, or null when no group holds the
    // id. The result points at the listed item rather than a copy, so look it up again after the
    // groups change.
    const ReviewItem* item(const QString& id) const
    {
        for (const ReviewGroup& g : model.review().groups())
            for (const ReviewItem& i : g.items)
                if (i.id == id)
                    return &i;
        return nullptr;
    }

    // Null when the review made no such group, so assert on the result before using it.
    const ReviewGroup* group(const QString& id) const
    {
        for (const ReviewGroup& g : model.review().groups())
            if (g.id == id)
                return &g;
        return nullptr;
    }

    // Keeps the order of the store's groups, so one comparison checks both which groups exist and
    // how they are sorted.
    QStringList groupIds() const
    {
        QStringList out;
        for (const ReviewGroup& g : model.review().groups())
            out << g.id;
        return out;
    }
};

} // namespace tidora::test
