// SPDX-License-Identifier: GPL-3.0-or-later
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

// The names one a line on standard output through one buffer: a name that is ASCII throughout,
// nearly every one, is narrowed into it directly instead of being encoded into an array of its own.
class NameOut {
public:
    ~NameOut() { flush(); }

    void put(QStringView name)
    {
        const size_t n = size_t(name.size()) + 1;
        if (m_used + n > sizeof m_buffer)
            flush();
        if (n <= sizeof m_buffer) {
            char* to = m_buffer + m_used;
            qsizetype i = 0;
            while (i < name.size() && name[i].unicode() < 0x80) {
                to[i] = char(name[i].unicode());
                ++i;
            }
            if (i == name.size()) {
                to[i] = '\n';
                m_used += n;
                return;
            }
        }
        flush();
        const QByteArray utf8 = name.toUtf8() + '\n';
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    }

    void flush()
    {
        std::fwrite(m_buffer, 1, m_used, stdout);
        m_used = 0;
    }

private:
    char m_buffer[1 << 16];
    size_t m_used = 0;
};

// tidora-bench zip FILE: the entry names one a line, as `zipinfo -1` prints them; on stderr the
// time from opening the archive to the last name written.
int zipCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench zip FILE\n");
        return 2;
    }
    qint64 count = 0;
    QElapsedTimer t;
    t.start();
    bool ok = false;
    {
        NameOut out;
        ok = tidora::ZipIndex::visit(QString::fromLocal8Bit(argv[0]), [&](QStringView name, auto) {
            out.put(name);
            ++count;
        });
    }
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
    const auto folder = tidora::bench::outputFolder(argc, argv, "tidora-bench zip-make DIR");
    if (!folder)
        return 2;
    const QString dir = *folder;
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
