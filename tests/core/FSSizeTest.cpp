// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Background.h"
#include "core/FS.h"

#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;
using tidora::test::duBytes;

namespace {

// Gives the space allocated to one item, not its length: st_blocks counts 512-byte units whatever
// the file system's own block size. Because lstat does not follow links, a symbolic link reports
// its own blocks. A path that cannot be read gives -1, which no real item can have.
qint64 blocksOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// A tree with everything a walk can trip over, and enough folders that helpers join the walk.
QString hostileTree(test::TestHome& home)
{
    const QString root = home.dir(QStringLiteral("tree"));
    home.file(QStringLiteral("tree/a.bin"), 123457);
    home.file(QStringLiteral("tree/.hidden"), 9000);
    home.file(QStringLiteral("tree/empty"), 0);
    home.hardlink(QStringLiteral("tree/sub/a-again.bin"), QStringLiteral("tree/a.bin"));
    // Following this link would add all of /usr to the total, so a walk that does so misses the
    // expected sum by far.
    home.symlink(QStringLiteral("tree/to-usr"), QStringLiteral("/usr"));
    home.symlink(QStringLiteral("tree/long-link"), QString(300, QLatin1Char('x'))); // target stored in a block
    home.symlink(QStringLiteral("tree/dangling"), home.path(QStringLiteral("nowhere")));
    // The newline would split this name in two for code that reads a listing line by line.
    home.file(QStringLiteral("tree/이름 with space\nand newline.txt"), 5000);
    home.app(QStringLiteral("tree/Apps/Foo.app"), QStringLiteral("com.example.foo"));
    home.dir(QStringLiteral("tree/empty-dir"));
    ::mkfifo(QFile::encodeName(home.path(QStringLiteral("tree/fifo"))).constData(), 0600);
    // These bytes are not valid UTF-8, so the name is passed as raw bytes; a walk that turned
    // names into QString and back could fail to find the file.
    test::rawFile(home.path(QStringLiteral("tree")), QByteArray("bad-\xff\xfe-name"), 7000);
    // Both %1 marks take the same number, so i = 7 makes many/d7/e/f7.dat with 701 bytes. Tests
    // below name d3, d7 and d9 directly and depend on this layout.
    for (int i = 0; i < 60; ++i)
        home.file(QStringLiteral("tree/many/d%1/e/f%1.dat").arg(i), 100 * i + 1);
    QString deep = QStringLiteral("tree/deep");
    for (int i = 0; i < 40; ++i)
        deep += QStringLiteral("/level%1").arg(i);
    home.file(deep + QStringLiteral("/bottom.txt"), 10);
    return root;
}

} // namespace

TEST(FSSize, MatchesDuOnAHostileTree)
{
    test::TestHome home;
    const QString root = hostileTree(home);
    const qint64 du = duBytes(root);
    // Stops here if du measured nothing, since two zeros would otherwise count as a match.
    ASSERT_GT(du, 0);
    EXPECT_EQ(FS::size(root), du);
    // The same through a trailing slash and from inside a bundle.
    EXPECT_EQ(FS::size(root + QLatin1Char('/')), du);
    EXPECT_EQ(FS::size(home.path(QStringLiteral("tree/Apps/Foo.app"))),
              duBytes(home.path(QStringLiteral("tree/Apps/Foo.app"))));
}

TEST(FSSize, MatchesDuOnARealSystemFolder)
{
    const QString doc = QStringLiteral("/usr/share/doc");
    if (!QFileInfo::exists(doc))
        GTEST_SKIP() << "no " << doc.toStdString();
    EXPECT_EQ(FS::size(doc), duBytes(doc));
}

TEST(FSSize, SingleItems)
{
    test::TestHome home;
    const QString big = home.file(QStringLiteral("big.bin"), 1 << 20);
    const QString link = home.symlink(QStringLiteral("link-to-big"), big);
    const QString pair = home.dir(QStringLiteral("pair"));
    home.file(QStringLiteral("pair/one"), 40000);
    home.hardlink(QStringLiteral("pair/two"), QStringLiteral("pair/one"));

    EXPECT_EQ(FS::size(big), blocksOf(big));
    EXPECT_GE(FS::size(big), 1 << 20);
    // The target is a short path, unlike the 300-character one in the hostile tree, so the link is
    // expected to take no block of its own.
    EXPECT_EQ(FS::size(link), 0) << "a link's target is never counted";
    EXPECT_EQ(FS::size(home.path(QStringLiteral("missing"))), 0);
    EXPECT_EQ(FS::size(QString()), 0);
    // The folder's own blocks count too. With 4096-byte blocks, one 40000-byte file takes 40960
    // bytes, and its two names add 81920.
    EXPECT_EQ(FS::size(pair), blocksOf(pair) + 2 * blocksOf(home.path(QStringLiteral("pair/one"))))
        << "hard links count once per link";
}

TEST(FSSize, KernelFileSystemsAreNeverEntered)
{
    EXPECT_EQ(FS::size(QStringLiteral("/proc")), 0);
    EXPECT_EQ(FS::size(QStringLiteral("/sys")), 0);
}

TEST(FSSize, UnreadableFolderAddsNothingAndTheWalkGoesOn)
{
    test::TestHome home;
    const QString root = hostileTree(home);
    const QString locked = home.path(QStringLiteral("tree/many/d7"));
    // Subtracting the whole of d7 means that a refused folder loses its own blocks as well as its
    // contents.
    const qint64 expected = duBytes(root) - duBytes(locked);

    test::FaultyDirReader reader;
    reader.refuse(locked, EACCES);
    EXPECT_EQ(FS::size(root, reader), expected);
    EXPECT_EQ(reader.refusals(), 1);
}

TEST(FSSize, EntryVanishingMidWalkIsNotAnError)
{
    test::TestHome home;
    const QString root = hostileTree(home);
    const QString doomed = home.path(QStringLiteral("tree/many/d9/e/f9.dat"));
    const qint64 before = duBytes(root);
    // Both sizes must be taken before the walk, because the hook deletes the file and blocksOf
    // would then give -1.
    const qint64 doomedBytes = blocksOf(doomed);

    test::FaultyDirReader reader;
    // Listed, then gone before its status is read.
    reader.beforeStat("f9.dat", [doomed] { QFile::remove(doomed); });
    EXPECT_EQ(FS::size(root, reader), before - doomedBytes);
    EXPECT_EQ(FS::size(root), duBytes(root));
}

TEST(FSSize, FolderSwappedForALinkMidWalkIsNotFollowed)
{
    test::TestHome home;
    const QString root = hostileTree(home);
    const QString victim = home.path(QStringLiteral("tree/many/d3"));
    const qint64 expected = duBytes(root) - duBytes(victim);

    test::FaultyDirReader reader;
    // The swap happens after the walk has met d3 as a folder but before it opens it, so an earlier
    // type check alone cannot keep it out of /usr.
    reader.beforeOpen(victim, [victim] {
        QDir(victim).removeRecursively();
        QFile::link(QStringLiteral("/usr"), victim);
    });
    // The link itself is a few bytes at most; /usr would be gigabytes.
    const qint64 measured = FS::size(root, reader);
    EXPECT_GE(measured, expected);
    // blocksOf now measures the link that replaced the folder. Had the link not been made, it
    // would give -1 and the two bounds would contradict each other, so a failed swap cannot pass
    // unnoticed.
    EXPECT_LE(measured, expected + blocksOf(victim));
}

TEST(FSSize, ManyParallelMeasurementsFromThePoolAllFinish)
{
    test::TestHome home;
    const QString root = hostileTree(home);
    const qint64 du = duBytes(root);
    // More callers than pool threads: every walk must finish on its own thread if no helper is free.
    QList<QFuture<qint64>> futures;
    // With 8 pool threads this starts 12 walks, so 4 have to wait for a thread while the running
    // ones also look for helpers.
    for (int i = 0; i < Background::workPool()->maxThreadCount() + 4; ++i)
        futures << Background::run([root] { return FS::size(root); });
    // result() blocks until its walk ends, so a deadlock shows as a hang here. Waiting for every
    // future also keeps the tree on disk until the last walk is done.
    for (auto& f : futures)
        EXPECT_EQ(f.result(), du);
}
