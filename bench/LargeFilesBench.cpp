// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "features/apps/AppIndex.h"
#include "features/largefiles/LargeFileScan.h"
#include "features/largefiles/SizeThreshold.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace tidora;

constexpr int kFiles = 300'000;
constexpr qint64 kBig = 600'000'000;
const QByteArray kTreeVersion = "large-home 1\n";

// Writes `count` files (every 16th with a little data) spread over sub-folders of `folder`, 64 a folder.
class TreeWriter {
public:
    explicit TreeWriter(QString root) : m_root(std::move(root)) {}

    void spread(const QString& folder, int count)
    {
        const QByteArray data(3000, 'd');
        for (int made = 0, leaf = 0; made < count; ++leaf) {
            const QString dir =
                m_root + QLatin1Char('/') + folder + QStringLiteral("/d%1/e%2").arg(leaf / 8).arg(leaf % 8);
            QDir().mkpath(dir);
            for (int i = 0; i < 64 && made < count; ++i, ++made, ++m_written) {
                const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/f%1.dat").arg(i)).constData(),
                                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0)
                    continue;
                if (m_written % 16 == 0 && ::write(fd, data.constData(), size_t(data.size())) < 0)
                    std::perror("write");
                ::close(fd);
            }
        }
    }

    // A file `bytes` long: allocated for real, or a hole that only its length makes large.
    bool big(const QString& rel, bool allocated)
    {
        const QString path = m_root + QLatin1Char('/') + rel;
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok = allocated ? ::posix_fallocate(fd, 0, kBig) == 0 : ::ftruncate(fd, kBig) == 0;
        ::close(fd);
        ++m_written;
        return ok;
    }
    int written() const { return m_written; }

private:
    QString m_root;
    int m_written = 0;
};

// tidora-bench large-home DIR: a home of 300,000 files (the six walked folders, the Library, source
// trees and the hidden folders Linux applications fill), 20 of them sparse past 500 MB and 2 really
// allocated (1.2 GB). Made once; a tree of this version already there is kept.
int largeHomeCommand(int argc, char** argv)
{
    const auto folder = bench::outputFolder(argc, argv, "tidora-bench large-home DIR");
    if (!folder)
        return 2;
    const QString home = *folder;
    if (QFile marker(home + QStringLiteral("/.tree"));
        marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion)
        return 0;
    QDir(home).removeRecursively();
    TreeWriter w(home);
    bool ok = true;
    for (int i = 0; i < 20; ++i) {
        static const char* const places[] = {
            "Movies/Exports", "Downloads", "Documents/VMs", "Projects/assets", "Library/Application Support/Game/data",
            ".cache/huge"};
        ok = w.big(QStringLiteral("%1/sparse-%2.img").arg(QString::fromLatin1(places[i % 6])).arg(i), false) && ok;
    }
    ok = w.big(QStringLiteral("Movies/Holiday.mov"), true) && ok;
    ok = w.big(QStringLiteral("Library/Containers/com.example.editor/Data/cache.bin"), true) && ok;
    if (!ok) {
        std::fprintf(stderr, "tidora-bench: cannot make the large files\n");
        return 1;
    }
    const int rest = kFiles - w.written();
    struct Share {
        const char* folder;
        int percent;
    };
    const Share shares[] = {{"Documents", 12},
                            {"Downloads", 4},
                            {"Pictures", 8},
                            {"Music", 6},
                            {"Movies", 3},
                            {"Desktop", 2},
                            {"Library/Caches", 15},
                            {"Library/Application Support", 15},
                            {"Library/Containers", 5},
                            {"Projects", 20},
                            {".cache", 5},
                            {".local/share", 5}};
    int given = 0;
    for (size_t i = 0; i < std::size(shares); ++i) {
        // The last share takes what rounding left, so the total is exact.
        const int count = i + 1 == std::size(shares) ? rest - given : rest * shares[i].percent / 100;
        w.spread(QString::fromLatin1(shares[i].folder), count);
        given += count;
    }
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::fprintf(stderr, "generated %d files in %s\n", w.written(), qPrintable(home));
    return 0;
}

// tidora-bench large DIR: the large-file scan of DIR as the store runs it at "500MB 이상" (search and
// walk, then each record). Prints the candidates one a line, as find does; the time and the number
// listed go to standard error.
int largeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench large DIR\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    const qint64 min = SizeThresholds::raw(SizeThreshold::half);
    QElapsedTimer t;
    t.start();
    const AppIndex apps;
    const LargeFileScan::Context context = LargeFileScan::contextFor(home, apps);
    const QStringList candidates = LargeFileScan::find(home, min);
    int listed = 0;
    for (const QString& path : candidates)
        listed += LargeFileScan::make(path, min, context).has_value();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    for (const QString& path : candidates)
        std::printf("%s\n", QFile::encodeName(path).constData());
    std::fprintf(stderr, "%.3f s   %lld candidates, %d listed\n", seconds, static_cast<long long>(candidates.size()),
                 listed);
    return 0;
}

const tidora::bench::Register home("large-home", &largeHomeCommand);
const tidora::bench::Register scan("large", &largeCommand);

} // namespace
