// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "Du.h"

#include "features/caches/CacheScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <unistd.h>

namespace {

using tidora::InstalledApp;
using tidora::bench::runDu;
using tidora::CacheScan::collect;

constexpr int kFiles = 200'000;
// Raised whenever the generated tree changes shape, so an old tree is made again.
const QByteArray kTreeVersion = "cache-scan-home 2\n";

// Writes the tree in one pass; every fourth file holds data, the rest are empty (as many small
// cache entries are), so the tree stays near 500 MB while every file still costs a stat.
class TreeWriter {
public:
    explicit TreeWriter(QString root) : m_root(std::move(root)) {}

    void files(const QString& folder, int count, int dataBytes = 8000)
    {
        const QString dir = m_root + QLatin1Char('/') + folder;
        QDir().mkpath(dir);
        const QByteArray data(dataBytes, 'c');
        for (int i = 0; i < count; ++i, ++m_written) {
            QFile f(dir + QStringLiteral("/f%1").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                continue;
            if (m_written % 4 == 0)
                f.write(data);
        }
    }
    int written() const { return m_written; }

private:
    QString m_root;
    int m_written = 0;
};

// Spreads `count` files over a small tree of sub-folders, two levels deep.
void spread(TreeWriter& w, const QString& folder, int count)
{
    const int perLeaf = 50;
    int left = count;
    for (int a = 0; left > 0; ++a)
        for (int b = 0; b < 4 && left > 0; ++b) {
            const int n = std::min(perLeaf, left);
            w.files(folder + QStringLiteral("/d%1/e%2").arg(a).arg(b), n);
            left -= n;
        }
}

QList<InstalledApp> makeTree(const QString& home)
{
    QList<InstalledApp> apps;
    for (int v = 0; v < 40; ++v)
        for (int a = 0; a < 3; ++a) {
            InstalledApp app;
            app.name = QStringLiteral("Vendor%1 App%2").arg(QChar(u'A' + v % 26)).arg(QChar(u'A' + a));
            app.bundleID = QStringLiteral("com.vendor%1.app%2").arg(v).arg(a);
            app.url = QStringLiteral("/Applications/%1.app").arg(app.name);
            apps << app;
        }
    if (QFile existing(home + QStringLiteral("/.tree"));
        existing.open(QIODevice::ReadOnly) && existing.readAll() == kTreeVersion)
        return apps;

    QDir(home).removeRecursively();
    TreeWriter w(home + QStringLiteral("/Library"));
    // Caches: 40 % of the files, one folder per application plus a few vendor folders.
    for (int v = 0; v < 40; ++v)
        for (int a = 0; a < 3; ++a)
            spread(w, QStringLiteral("Caches/com.vendor%1.app%2").arg(v).arg(a), 650);
    for (int v = 0; v < 10; ++v)
        spread(w, QStringLiteral("Caches/Vendor%1/Shared").arg(v), 200);
    // Containers: 10 %, caches beside data that is not looked at.
    for (int c = 0; c < 40; ++c) {
        spread(w, QStringLiteral("Containers/org.store%1.app/Data/Library/Caches").arg(c), 300);
        spread(w, QStringLiteral("Containers/org.store%1.app/Data/Documents").arg(c), 200);
    }
    // Application support: 30 %, web-app caches beside larger data trees the search must pass.
    for (int s = 0; s < 40; ++s) {
        const QString app = QStringLiteral("Application Support/Vendor%1 App%2").arg(QChar(u'A' + s % 26)).arg(s);
        spread(w, app + QStringLiteral("/Cache"), 400);
        spread(w, app + QStringLiteral("/Code Cache/js"), 250);
        w.files(app + QStringLiteral("/GPUCache"), 20, 250000);
        spread(w, app + QStringLiteral("/IndexedDB/a/b/c/d"), 300);
        spread(w, app + QStringLiteral("/User/workspace"), 250);
    }
    // Logs: 5 %.
    for (int l = 0; l < 50; ++l)
        w.files(QStringLiteral("Logs/Tool%1").arg(l), 200, 24000);
    // Mail: the rest, messages and attachments.
    w.files(QStringLiteral("Containers/com.apple.mail/Data/Library/Caches"), 500);
    const int mailLeft = kFiles - w.written();
    for (int m = 0; m < 10; ++m) {
        const QString box = QStringLiteral("Mail/V10/ACCOUNT/Box%1.mbox/DATA/Data").arg(m);
        spread(w, box + QStringLiteral("/Messages"), mailLeft / 10 * 2 / 3);
        spread(w, box + QStringLiteral("/Attachments"), mailLeft / 10 - mailLeft / 10 * 2 / 3);
    }
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::printf("generated %d files below %s\n", w.written(), qPrintable(home + QStringLiteral("/Library")));
    return apps;
}

// tidora-bench cache-scan [RUNS]: the cache scan of a generated home with 200,000 files under
// Library against `du -s -l -B1` of that Library, best of RUNS (default 5), taken in turns.
int cacheScanCommand(int argc, char** argv)
{
    const int runs = argc > 0 ? std::max(1, std::atoi(argv[0])) : 5;
    const QString home = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
                         QStringLiteral("/cache-scan-home");
    const QList<InstalledApp> apps = makeTree(home);
    const QString library = home + QStringLiteral("/Library");

    qint64 duBytes = 0;
    runDu({library}, &duBytes); // warm the cache for both
    QList<tidora::CacheItem> items = collect(home, apps);
    qint64 bestScan = -1;
    qint64 bestDu = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        items = collect(home, apps);
        const qint64 scan = t.nsecsElapsed();
        const qint64 du = runDu({library}, &duBytes);
        if (du < 0) {
            std::fprintf(stderr, "tidora-bench: du could not run\n");
            return 1;
        }
        bestScan = bestScan < 0 ? scan : std::min(bestScan, scan);
        bestDu = bestDu < 0 ? du : std::min(bestDu, du);
    }
    qint64 listed = 0;
    int perKind[5] = {};
    for (const auto& item : items) {
        listed += item.size;
        ++perKind[tidora::CacheKinds::raw(item.kind)];
    }
    std::printf("home: %s   cores: %ld   best of %d\n", qPrintable(home), sysconf(_SC_NPROCESSORS_ONLN), runs);
    std::printf("%-28s %8.3f s   %lld items, %lld bytes\n", "cache scan", double(bestScan) / 1e9,
                static_cast<long long>(items.size()), static_cast<long long>(listed));
    std::printf("%-28s %8.3f s   %lld bytes\n", "du -s -l -B1 Library", double(bestDu) / 1e9,
                static_cast<long long>(duBytes));
    std::printf("items by kind (app, sandbox, internal, log, mail): %d %d %d %d %d\n", perKind[0], perKind[1],
                perKind[2], perKind[3], perKind[4]);
    std::printf("ratio: %.2fx du's time\n", double(bestScan) / double(bestDu));
    return 0;
}

const tidora::bench::Register reg("cache-scan", &cacheScanCommand);

} // namespace
