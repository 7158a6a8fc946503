#include "BenchCommands.h"

#include "platform/ZipIndex.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <cstdio>

// The ZIP index reader against `zipinfo -1` (bench/zip-vs-zipinfo times the two).
namespace {

// tidora-bench zip FILE: the entry names one a line, as `zipinfo -1` prints them; on stderr the
// time from opening the archive to the last name written.
int zipCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench zip FILE\n");
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    qint64 count = 0;
    QByteArray line;
    QElapsedTimer t;
    t.start();
    const bool ok = tidora::ZipIndex::visit(QString::fromLocal8Bit(argv[0]), [&](QStringView name, auto) {
        line = name.toUtf8();
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        ++count;
    });
    std::fflush(stdout);
    const qint64 ns = t.nsecsElapsed();
    if (!ok) {
        std::fprintf(stderr, "tidora-bench: %s is no readable ZIP archive\n", argv[0]);
        return 1;
    }
    std::fprintf(stderr, "%.4f s  %lld entries\n", double(ns) / 1e9, static_cast<long long>(count));
    return 0;
}

QList<tidora::test::ZipEntry> entries(int count, bool sizeInZip64)
{
    QList<tidora::test::ZipEntry> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto e = tidora::test::ZipEntry::file(QStringLiteral("project/src/module-%1/file-%2.txt").arg(i / 500).arg(i),
                                              QByteArray::number(i));
        e.sizeInZip64 = sizeInZip64;
        list << e;
    }
    return list;
}

// tidora-bench zip-make DIR: DIR/entries-200000.zip (200,000 members; its count needs the ZIP64
// end records) and DIR/zip64.zip (100,000 members whose sizes only their ZIP64 fields hold).
// Kept once made.
int zipMakeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench zip-make DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[0]);
    QDir().mkpath(dir);
    const QString many = dir + QStringLiteral("/entries-200000.zip");
    const QString zip64 = dir + QStringLiteral("/zip64.zip");
    bool ok = true;
    if (!QFileInfo::exists(many))
        ok = tidora::test::writeZip(many, entries(200'000, false));
    if (!QFileInfo::exists(zip64))
        ok = tidora::test::writeZip(zip64, entries(100'000, true), {true, {}}) && ok;
    return ok ? 0 : 1;
}

const tidora::bench::Register read("zip", &zipCommand);
const tidora::bench::Register make("zip-make", &zipMakeCommand);

} // namespace
