// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "features/extras/ExtraScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tidora;

constexpr int kFolders = 60;
constexpr int kSubfolders = 25;
constexpr int kFilesPerFolder = 50; // 60 × 25 × 50 = 75,000 files
const QByteArray kTreeVersion = "dupes-tree 2\n";

// A small, fast generator, so the tree is the same on every machine and every run.
struct Rng {
    quint64 s;
    explicit Rng(quint64 seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    quint64 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    qint64 between(qint64 lo, qint64 hi) { return lo + qint64(next() % quint64(hi - lo + 1)); }
};

// What one file holds: the bytes of `seed`, except that a non-zero `tail` changes the last byte,
// so a file can share its size and its first 64 KiB with another and still differ.
struct Content {
    quint64 seed;
    qint64 size;
    int tail = 0;
};

bool write(const QString& path, const Content& c, std::vector<char>& buffer)
{
    buffer.resize(size_t(c.size));
    Rng r(c.seed);
    for (qint64 i = 0; i < c.size; i += 8) {
        const quint64 v = r.next();
        std::memcpy(buffer.data() + i, &v, size_t(std::min<qint64>(8, c.size - i)));
    }
    if (c.tail && c.size > 0)
        buffer[size_t(c.size - 1)] = char(buffer[size_t(c.size - 1)] ^ c.tail);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, buffer.data(), buffer.size()) == ssize_t(buffer.size());
    ::close(fd);
    return ok;
}

// tidora-bench dupes-tree DIR: 75,000 files in 1,500 folders, 1.4 GB: mostly small documents of
// many sizes (so equal sizes with different content are common), a share of larger files, about
// one file in eight a copy of another elsewhere in the tree (groups of two to four), and files that
// share size and first 64 KiB with another but not their end. No links, hidden entries or project
// folders. Made once; a tree of this version already there is kept.
int dupesTreeCommand(int argc, char** argv)
{
    const auto folder = bench::outputFolder(argc, argv, "tidora-bench dupes-tree DIR");
    if (!folder)
        return 2;
    const QString root = *folder;
    if (QFile marker(root + QStringLiteral("/tree-version"));
        marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion)
        return 0;
    QDir(root).removeRecursively();

    Rng r(42);
    std::vector<Content> made;
    std::vector<Content> large; // longer than the head digest
    std::vector<char> buffer;
    qint64 bytes = 0;
    int files = 0;
    for (int f = 0; f < kFolders; ++f) {
        for (int s = 0; s < kSubfolders; ++s) {
            const QString dir = root + QStringLiteral("/area%1/set%2").arg(f, 2, 10, QLatin1Char('0')).arg(s);
            if (!QDir().mkpath(dir)) {
                std::fprintf(stderr, "tidora-bench: cannot make %s\n", qPrintable(dir));
                return 1;
            }
            for (int i = 0; i < kFilesPerFolder; ++i, ++files) {
                Content c;
                const quint64 roll = r.next() % 1000;
                if (roll < 125 && !made.empty()) {
                    c = made[size_t(r.next() % made.size())]; // a copy of an earlier file
                } else if (roll < 135 && !large.empty()) {
                    // Same size and head as an earlier large file, another end.
                    c = large[size_t(r.next() % large.size())];
                    c.tail = int(1 + r.next() % 255);
                } else {
                    c.seed = r.next();
                    const quint64 kind = r.next() % 1000;
                    c.size = kind < 720   ? r.between(1, 12'000)
                             : kind < 950 ? r.between(12'000, 40'000)
                             : kind < 995 ? r.between(40'000, 160'000)
                                          : r.between(160'000, 1'000'000);
                    made.push_back(c);
                    if (c.size > ExtraScan::headBytes)
                        large.push_back(c);
                }
                const QString path = dir + QStringLiteral("/file%1.dat").arg(i);
                if (!write(path, c, buffer)) {
                    std::fprintf(stderr, "tidora-bench: cannot write %s\n", qPrintable(path));
                    return 1;
                }
                bytes += c.size;
            }
        }
    }
    QFile marker(root + QStringLiteral("/tree-version"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::fprintf(stderr, "generated %d files, %.2f GB in %s\n", files, double(bytes) / 1e9, qPrintable(root));
    return 0;
}

// tidora-bench dupes DIR… [--sets]: the duplicate search of the folders at a 1-byte minimum. Prints the
// groups of identical files as jdupes does (paths one a line, a blank line after each group); the
// time goes to standard error. With --sets the second step (kept copy and loose copies of each
// group) runs afterwards and its time is added.
int dupesCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench dupes DIR... [--sets]\n");
        return 2;
    }
    QStringList roots;
    bool sets = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sets") == 0)
            sets = true;
        else
            roots << QDir(QString::fromLocal8Bit(argv[i])).absolutePath();
    }
    QElapsedTimer t;
    t.start();
    const QList<ExtraScan::IdenticalGroup> groups = ExtraScan::identicalGroups(roots, 1);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    qint64 files = 0;
    for (const auto& g : groups) {
        for (const QString& path : g.paths)
            std::printf("%s\n", QFile::encodeName(path).constData());
        std::printf("\n");
        files += g.paths.size();
    }
    std::fprintf(stderr, "%.3f s   %lld groups of %lld files", seconds, static_cast<long long>(groups.size()),
                 static_cast<long long>(files));
    if (sets) {
        t.restart();
        const QList<DuplicateSet> found = ExtraScan::duplicateSets(groups);
        std::fprintf(stderr, "; sets %.3f s (%lld)", double(t.nsecsElapsed()) / 1e9,
                     static_cast<long long>(found.size()));
    }
    std::fprintf(stderr, "\n");
    return 0;
}

const bench::Register tree("dupes-tree", &dupesTreeCommand);
const bench::Register dupes("dupes", &dupesCommand);

} // namespace
