// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

namespace {

// Writes real files into a test home and checks what ExtraScan says of their content: the digest
// of a whole file or of its first bytes, and whether a target still equals its kept copy. Expected
// digests are fixed hex strings or hashes of the same bytes in memory, so the file reading is
// measured against something that reads no file. Content that cannot be read as asked must give no
// digest, which is not the digest of an empty file. The comparison is as strict: only two
// separate, equal, readable files pass.
QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Content that differs in every mebibyte, so a skipped or repeated read changes the digest.
QByteArray pattern(qint64 bytes)
{
    // The bytes start out undefined, so the loop has to write every one of them.
    QByteArray data(bytes, Qt::Uninitialized);
    // The remainder keeps each value in 0 to 250, and the chunk number shifts the sequence by one
    // per chunk. In the first chunk byte 36 is 252 % 251 = 1.
    for (qint64 i = 0; i < bytes; ++i)
        data[i] = char((i * 7 + i / ExtraScan::readChunk) % 251);
    return data;
}

} // namespace

TEST(ExtraScanDigest, WholeFilesAndPrefixesAcrossReadChunks)
{
    test::TestHome home;
    // Two full chunks and a tail, so the file does not end on a chunk edge.
    const QByteArray big = pattern(2 * ExtraScan::readChunk + 12345);
    const QString bigFile = home.file(QStringLiteral("Documents/big.bin"), big);
    const QString abc = home.file(QStringLiteral("Documents/abc.txt"), QByteArray("abcdef"));
    const QString empty = home.file(QStringLiteral("Documents/empty"), QByteArray());

    EXPECT_EQ(ExtraScan::digest(empty),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // Three of the six bytes are hashed, so this is the digest of "abc".
    EXPECT_EQ(ExtraScan::digest(abc, 3),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // A limit of 0 means an empty prefix, not "no limit".
    EXPECT_EQ(ExtraScan::digest(abc, 0), sha256({}));
    // A limit past the end is no failure: all six bytes are hashed.
    EXPECT_EQ(ExtraScan::digest(abc, 100), sha256("abcdef"));
    EXPECT_EQ(ExtraScan::digest(bigFile), sha256(big));
    // The limits sit on and just past the chunk edges: exactly one chunk, 5 bytes into the second,
    // 1 byte into the third. A read that rounds up to whole chunks would hash too much.
    for (const qint64 limit :
         {qint64(65536), ExtraScan::readChunk, ExtraScan::readChunk + 5, 2 * ExtraScan::readChunk + 1})
        EXPECT_EQ(ExtraScan::digest(bigFile, limit), sha256(big.left(limit))) << limit;

    EXPECT_EQ(ExtraScan::digest(home.path(QStringLiteral("Documents/missing"))), std::nullopt);
    // A pipe in a file's place must not stall the check that runs just before a move, nor pass for
    // an empty file.
    const QString fifo = home.path(QStringLiteral("Documents/fifo"));
    // This has to stop the test on failure: with no pipe there, the next check would pass merely
    // because the path is missing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ExtraScan::digest(fifo), std::nullopt);
    // A folder opens but every read fails: that is no content at all, not the content "nothing".
    EXPECT_EQ(ExtraScan::digest(home.path(QStringLiteral("Documents"))), std::nullopt);
}

// A file that ends before its size says (a kernel attribute file announces a page and holds a
// line) gives no digest: its first bytes prove nothing about content of that size.
TEST(ExtraScanDigest, NoDigestOfAFileThatEndsBeforeItsSize)
{
    for (const char* candidate : {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online",
                                  "/sys/kernel/uevent_seqnum"}) {
        // The keyword is needed because the function stat hides the type of the same name.
        struct stat st {};
        const QString path = QString::fromLatin1(candidate);
        // A size of 0 promises nothing, so such a file could not end too early.
        if (::stat(candidate, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
            continue;
        QFile f(path);
        // The file only serves if a plain read really yields less than its stated size; otherwise
        // the next candidate is tried.
        if (!f.open(QIODevice::ReadOnly) || f.readAll().size() >= st.st_size)
            continue;
        EXPECT_EQ(ExtraScan::digest(path), std::nullopt) << candidate;
        // The shortfall matters only when the digest needs bytes that never come; three are there.
        EXPECT_EQ(ExtraScan::digest(path, 3).has_value(), true) << "a limit within what is there reads whole";
        return;
    }
    // Reached when no candidate fits, so the run reports a skip instead of a pass that checked
    // nothing.
    GTEST_SKIP() << "no kernel attribute file that reads shorter than its size";
}

// Comparing content must not make the files look used: the access time stays as it was.
TEST(ExtraScanDigest, ReadingLeavesTheAccessTime)
{
    test::TestHome home;
    const QString kept = home.file(QStringLiteral("Documents/a.bin"), pattern(70'000));
    const QString target = home.file(QStringLiteral("Downloads/a.bin"), pattern(70'000));
    const QDateTime modified = QDateTime::currentDateTime().addDays(-10);
    const QDateTime accessed = QDateTime::currentDateTime().addDays(-5);
    // The times are set after both files are written, since writing would move them. Five days is
    // also beyond the one day after which a relatime mount renews the access time, so an ordinary
    // read would show there.
    home.setTimes(QStringLiteral("Documents/a.bin"), modified, accessed);
    home.setTimes(QStringLiteral("Downloads/a.bin"), modified, accessed);

    EXPECT_TRUE(ExtraScan::stillIdentical(target, kept));
    EXPECT_TRUE(ExtraScan::digest(target, ExtraScan::headBytes).has_value());
    for (const QString& path : {kept, target}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Both sides are whole seconds; fractions are not compared.
        EXPECT_EQ(qint64(st.st_atime), accessed.toSecsSinceEpoch()) << path.toStdString();
    }
}

TEST(ExtraScanDigest, StillIdenticalOnlyForTwoSeparateEqualFiles)
{
    const QByteArray content = pattern(ExtraScan::readChunk + 100);
    QByteArray edited = content;
    // Flipping the lowest bit always changes the byte and keeps the size. It lies 50 bytes into
    // the second chunk, so comparing only the first chunk would miss it.
    edited[ExtraScan::readChunk + 50] = char(edited[ExtraScan::readChunk + 50] ^ 1);

    const struct {
        const char* name;
        // Prepares Downloads/a.bin (the target) and Documents/a.bin (the kept copy).
        std::function<void(test::TestHome&)> make;
        bool identical;
    } cases[] = {
        {"equal copies",
         [&](test::TestHome& h) {
             h.file(QStringLiteral("Downloads/a.bin"), content);
             h.file(QStringLiteral("Documents/a.bin"), content);
         },
         true},
        {"target edited to the same size",
         [&](test::TestHome& h) {
             h.file(QStringLiteral("Downloads/a.bin"), edited);
             h.file(QStringLiteral("Documents/a.bin"), content);
         },
         false},
        {"sizes differ",
         [&](test::TestHome& h) {
             h.file(QStringLiteral("Downloads/a.bin"), content + "x");
             h.file(QStringLiteral("Documents/a.bin"), content);
         },
         false},
        {"kept copy gone", [&](test::TestHome& h) { h.file(QStringLiteral("Downloads/a.bin"), content); }, false},
        {"target gone", [&](test::TestHome& h) { h.file(QStringLiteral("Documents/a.bin"), content); }, false},
        {"kept copy replaced by a link to the target",
         [&](test::TestHome& h) {
             const QString t = h.file(QStringLiteral("Downloads/a.bin"), content);
             h.dir(QStringLiteral("Documents"));
             // Read through the link, both paths give the same bytes, yet moving the target would
             // leave no copy behind.
             h.symlink(QStringLiteral("Documents/a.bin"), t);
         },
         false},
        {"two names of one file",
         [&](test::TestHome& h) {
             h.file(QStringLiteral("Documents/a.bin"), content);
             h.dir(QStringLiteral("Downloads"));
             // The content is equal here too, but both names lead to one file, so there is no
             // second copy.
             h.hardlink(QStringLiteral("Downloads/a.bin"), QStringLiteral("Documents/a.bin"));
         },
         false},
        {"two folders of one size",
         [&](test::TestHome& h) {
             h.dir(QStringLiteral("Downloads/a.bin"));
             h.dir(QStringLiteral("Documents/a.bin"));
         },
         false},
        {"empty files",
         [&](test::TestHome& h) {
             // Two empty files do have equal content, unlike the two folders above, which have
             // none to compare.
             h.file(QStringLiteral("Downloads/a.bin"), QByteArray());
             h.file(QStringLiteral("Documents/a.bin"), QByteArray());
         },
         true},
    };
    for (const auto& c : cases) {
        // A new home for each case keeps one case's files from standing in for those another
        // leaves out.
        test::TestHome home;
        c.make(home);
        EXPECT_EQ(ExtraScan::stillIdentical(home.path(QStringLiteral("Downloads/a.bin")),
                                            home.path(QStringLiteral("Documents/a.bin"))),
                  c.identical)
            << c.name;
    }
}
