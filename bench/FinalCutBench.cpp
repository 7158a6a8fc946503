// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "Du.h"

#include "features/finalcut/FCPScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tidora::FCPKind;
using tidora::FCPKinds::folder;

// Raised whenever the generated library changes shape, so an old one is made again.
const QByteArray kTreeVersion = "fcp-library 1\n";
constexpr int kEvents = 10;

// Writes files in one pass; every fourth cache file holds data, the rest are empty (as many small
// render and analysis files nearly are), so the library stays near 150 MB while every file still
// costs a stat. Originals always hold data: a source without blocks would not count.
class TreeWriter {
public:
    explicit TreeWriter(QString root) : m_root(std::move(root)) {}

    void files(const QString& dir, const QStringList& names, bool alwaysData = false)
    {
        const QString path = m_root + QLatin1Char('/') + dir;
        QDir().mkpath(path);
        const QByteArray data(3000, 'f');
        for (const QString& name : names) {
            QFile f(path + QLatin1Char('/') + name);
            if (!f.open(QIODevice::WriteOnly))
                continue;
            if (alwaysData || m_written % 4 == 0)
                f.write(data);
            ++m_written;
        }
    }
    void frames(const QString& dir, int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("frame-%1.mov").arg(i, 5, 10, QLatin1Char('0'));
        files(dir, names);
    }
    int written() const { return m_written; }

private:
    QString m_root;
    int m_written = 0;
};

QStringList clips(int event, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("E%1-C%2.mov").arg(event).arg(i, 4, 10, QLatin1Char('0'));
    return names;
}

// 100,000 cache files: 45,000 in the library's own render and analysis folders, and in each of ten
// events 2,000 render frames, 1,000 analysis files, 1,250 proxies and 1,250 optimised files, every
// one of those with its original (12,500 originals, which are no cache).
void makeLibrary(const QString& library)
{
    if (QFile existing(library + QStringLiteral("/.tree"));
        existing.open(QIODevice::ReadOnly) && existing.readAll() == kTreeVersion)
        return;
    QDir(library).removeRecursively();
    TreeWriter w(library);
    for (int f = 0; f < 40; ++f)
        w.frames(folder(FCPKind::render) + QStringLiteral("/High Quality Media/RF-%1").arg(f), 1000);
    for (const char* sub : {"Stabilization Files", "Color Adjustment Files"})
        w.frames(folder(FCPKind::analysis) + QLatin1Char('/') + QString::fromLatin1(sub), 2500);
    for (int e = 0; e < kEvents; ++e) {
        const QString event = QStringLiteral("Event %1/").arg(e);
        for (int f = 0; f < 2; ++f)
            w.frames(event + folder(FCPKind::render) + QStringLiteral("/High Quality Media/RF-%1").arg(f), 1000);
        for (const char* sub : {"Stabilization Files", "Color Adjustment Files"})
            w.frames(event + folder(FCPKind::analysis) + QLatin1Char('/') + QString::fromLatin1(sub), 500);
        const QStringList names = clips(e, 1250);
        w.files(event + QStringLiteral("Original Media"), names, true);
        w.files(event + folder(FCPKind::proxy), names);
        w.files(event + folder(FCPKind::optimized), names);
    }
    QFile marker(library + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::printf("generated %d files below %s\n", w.written(), qPrintable(library));
}

// The cache folders of the library and its events, and the blocks the folders themselves hold
// (du counts them; the scan measures only what is inside).
QStringList cacheFolders(const QString& library, qint64* ownBytes)
{
    QStringList roots{library};
    for (int e = 0; e < kEvents; ++e)
        roots << library + QStringLiteral("/Event %1").arg(e);
    QStringList folders;
    *ownBytes = 0;
    for (const QString& root : roots)
        for (FCPKind kind : tidora::FCPKinds::allCases) {
            const QString path = root + QLatin1Char('/') + folder(kind);
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            folders << path;
            *ownBytes += qint64(st.st_blocks) * 512;
        }
    return folders;
}

// tidora-bench fcp-library [RUNS]: the analysis of a generated Final Cut library with 100,000 cache
// files against `du -s -l -B1` of its cache folders, warm, best of RUNS (default 5), taken in turns.
int fcpLibraryCommand(int argc, char** argv)
{
    const int runs = argc > 0 ? std::max(1, std::atoi(argv[0])) : 5;
    const QString library =
        QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
        QStringLiteral("/fcp-home/Movies/Bench.fcpbundle");
    makeLibrary(library);
    qint64 ownBytes = 0;
    const QStringList folders = cacheFolders(library, &ownBytes);

    qint64 duBytes = 0;
    tidora::bench::runDu(folders, &duBytes); // warm the cache for both
    tidora::FCPLibrary measured = tidora::FCPScan::analyze(library);
    qint64 bestScan = -1;
    qint64 bestDu = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        measured = tidora::FCPScan::analyze(library);
        const qint64 scan = t.nsecsElapsed();
        const qint64 du = tidora::bench::runDu(folders, &duBytes);
        if (du < 0) {
            std::fprintf(stderr, "tidora-bench: du could not run\n");
            return 1;
        }
        bestScan = bestScan < 0 ? scan : std::min(bestScan, scan);
        bestDu = bestDu < 0 ? du : std::min(bestDu, du);
    }
    qsizetype items = 0;
    for (const auto& list : measured.targets)
        items += list.size();
    const qint64 total = measured.totalAll();
    std::printf("library: %s   cores: %ld   best of %d\n", qPrintable(library), sysconf(_SC_NPROCESSORS_ONLN), runs);
    std::printf("%-34s %8.3f s   %lld items, %lld bytes (+ %lld of the folders themselves)\n", "analyze",
                double(bestScan) / 1e9, static_cast<long long>(items), static_cast<long long>(total),
                static_cast<long long>(ownBytes));
    std::printf("%-34s %8.3f s   %lld bytes\n", "du -s -l -B1 (cache folders)", double(bestDu) / 1e9,
                static_cast<long long>(duBytes));
    std::printf("bytes: %s\n", total + ownBytes == duBytes ? "same as du" : "DIFFER from du");
    std::printf("offline events: %d\n", measured.offlineEvents);
    std::printf("ratio: %.2fx du's time\n", double(bestScan) / double(bestDu));
    return total + ownBytes == duBytes ? 0 : 1;
}

const tidora::bench::Register reg("fcp-library", &fcpLibraryCommand);

} // namespace
