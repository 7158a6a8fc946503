// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ZipIndex.h"

#include "support/TestHome.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;
using test::ZipEntry;
using test::ZipLayout;

namespace {

using Entries = QList<ZipIndex::Entry>;

// "한글.txt" in EUC-KR.
const QByteArray kEucKrName("\xC7\xD1\xB1\xDB.txt");

// Takes the name as raw bytes, so a test can store bytes that are valid in no encoding and set the
// UTF-8 flag independently of them.
ZipEntry raw(const QByteArray& name, const QByteArray& data, bool utf8Flag)
{
    ZipEntry e;
    e.name = name;
    e.data = data;
    e.utf8Flag = utf8Flag;
    return e;
}

// Overwrites two bytes in place, low byte first as ZIP stores numbers: 3 becomes 03 00. The array
// must already reach at + 1, and bits above the sixteenth are dropped.
void put16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Low half first, through put16: 64,000,000 is 0x03D09000 and is stored as 00 90 D0 03. The
// parameter is 64 bits wide, but only its low 32 bits are written.
void put32(QByteArray& b, qsizetype at, quint64 v)
{
    put16(b, at, quint32(v & 0xFFFF));
    put16(b, at + 2, quint32((v >> 16) & 0xFFFF));
}

void put64(QByteArray& b, qsizetype at, quint64 v)
{
    put32(b, at, v & 0xFFFFFFFFu);
    put32(b, at + 4, v >> 32);
}

class ZipIndexTest : public ::testing::Test {
protected:
    test::TestHome home;

    // An absent result means the archive was refused; an empty list means it was accepted and has
    // no entries. Tests must keep the two apart.
    std::optional<Entries> read(const QByteArray& bytes)
    {
        return ZipIndex::sizedEntries(home.file(QStringLiteral("a.zip"), bytes));
    }
};

// An end record whose directory is a sparse stretch of `directory` bytes: entries named "a" whose
// comments fill it, written as holes.
QString sparseDirectory(const QString& path, qint64 directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The largest entry possible with a one-byte name: 46 fixed header bytes, the name, and the
    // longest comment a 16-bit length can state.
    const qint64 perEntry = 46 + 1 + 65535;
    // Rounds up, so that the entries can fill the whole stretch: 64,000,000 / 65,582 is a little
    // under 976, which gives 976 entries.
    const qint64 count = (directory + perEntry - 1) / perEntry;
    // The fixed 47 bytes of every entry are set aside first, so the last one always has room for
    // its header. For 64,000,000 bytes, 63,954,128 remain: 975 full comments and a last one of
    // 57,503.
    qint64 commentsLeft = directory - count * 47;
    qint64 at = 0;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 comment = std::min<qint64>(65535, commentsLeft);
        commentsLeft -= comment;
        QByteArray header(47, '\0');
        header.replace(0, 4, "PK\x01\x02");
        // Offset 28 holds the name length and offset 32 the comment length. The reader finds the
        // next header from these, so they must agree with the step taken below.
        put16(header, 28, 1);
        put16(header, 32, quint32(comment));
        header[46] = 'a';
        (void)::pwrite(fd, header.constData(), size_t(header.size()), off_t(at));
        // Skips the comment without writing it. The gap reads back as zeros but needs almost no
        // disk space.
        at += 47 + comment;
    }
    QByteArray end(22, '\0');
    end.replace(0, 4, "PK\x05\x06");
    // The count must stay below 0xFFFF, the value that refers a reader to the ZIP64 record. The
    // directory starts at offset 0 with no file data before it, so its size is also where the end
    // record goes.
    put16(end, 10, quint32(count));
    put32(end, 12, quint64(directory));
    put32(end, 16, 0);
    (void)::pwrite(fd, end.constData(), size_t(end.size()), off_t(directory));
    ::close(fd);
    return path;
}

} // namespace

TEST_F(ZipIndexTest, ListsNamesAndSizesInDirectoryOrder)
{
    // The content is 5 bytes long, yet the expected size is absent: the reader must not report the
    // placeholder in the classic field as a size.
    ZipEntry unsized = ZipEntry::file(QStringLiteral("big.bin"), "12345");
    unsized.sizeInZip64 = true;
    const auto entries = read(test::zipBytes({ZipEntry::folder(QStringLiteral("proj/")),
                                              ZipEntry::file(QStringLiteral("proj/a.txt"), "hello"), unsized,
                                              ZipEntry::file(QStringLiteral("empty"), "")}));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (Entries{{"proj/", 0}, {"proj/a.txt", 5}, {"big.bin", std::nullopt}, {"empty", 0}}))
        << "folders are listed; a size kept only in the ZIP64 field is absent";
    EXPECT_EQ(read(test::zipBytes({})), Entries{}) << "an archive that states no entries is an empty list";
}

TEST_F(ZipIndexTest, Zip64EndRecordsReplaceTheClassicFields)
{
    const QByteArray good = test::zipBytes({ZipEntry::file(QStringLiteral("a"), "xy")}, ZipLayout{true, {}});
    ASSERT_EQ(read(good), (Entries{{"a", 2}}));

    // The locator is the 20 bytes before the 22-byte end record; the ZIP64 record the 56 before it.
    const qsizetype locator = good.size() - 22 - 20;
    const qsizetype record = locator - 56;
    QByteArray noLocator = good;
    noLocator.remove(locator, 20);
    QByteArray badLocator = good;
    badLocator[locator + 3] = 0;
    QByteArray badRecord = good;
    badRecord[record + 3] = 0;
    QByteArray recordOutside = good;
    // Leaves 30 bytes between the stated start of the record and the end of the file, fewer than
    // the 56 it needs.
    put64(recordOutside, locator + 8, quint64(good.size()) - 30);
    QByteArray hugeCount = good;
    put64(hugeCount, record + 32, ~quint64(0));
    QByteArray offsetOverflows = good;
    // The offset becomes 2^64 - 2. Adding a directory size of 47 would wrap round to 45, which
    // lies inside the file, so a bounds check made on the plain sum would pass.
    put64(offsetOverflows, record + 48, ~quint64(0) - 1);
    // Only the end record is kept, and its count is set to 0xFFFF to call for ZIP64. The locator
    // would then have to start 20 bytes before the file does.
    QByteArray locatorAtStart = good.right(22);
    locatorAtStart[10] = char(0xFF);
    locatorAtStart[11] = char(0xFF);

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"the count 0xFFFF without a locator", noLocator},
        {"a locator with a wrong signature", badLocator},
        {"a ZIP64 record with a wrong signature", badRecord},
        {"a ZIP64 record running past the end", recordOutside},
        {"a count of 2^64 - 1 (nothing is reserved for it)", hugeCount},
        {"a directory offset whose sum with the size overflows", offsetOverflows},
        {"no room for a locator before the end record", locatorAtStart},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.bytes)) << c.what;
        int seen = 0;
        EXPECT_FALSE(ZipIndex::visit(home.file(QStringLiteral("b.zip"), c.bytes), [&](auto, auto) { ++seen; }));
        EXPECT_EQ(seen, 0) << c.what << ": no entry of a bad directory reaches the visitor";
    }
}

TEST_F(ZipIndexTest, TheEndRecordNearestTheEndWinsEvenInsideTheComment)
{
    // The comment holds a second end record that states an empty directory.
    QByteArray fake(22, '\0');
    fake.replace(0, 4, "PK\x05\x06");
    const QByteArray bytes =
        test::zipBytes({ZipEntry::file(QStringLiteral("a"), "x")}, ZipLayout{false, "note " + fake});
    EXPECT_EQ(read(bytes), Entries{});

    // The comment's record points at a directory that is not there.
    put32(fake, 16, 3);
    // One entry of 46 bytes at offset 3 fits inside the file, but no directory header starts
    // there. The reader must refuse it and not fall back to the real end record further forward.
    put32(fake, 12, 46);
    put16(fake, 10, 1);
    EXPECT_FALSE(read(test::zipBytes({ZipEntry::file(QStringLiteral("a"), "x")}, ZipLayout{false, fake})));
}

TEST_F(ZipIndexTest, MalformedArchivesGiveNothing)
{
    const QByteArray good = test::zipBytes(
        {ZipEntry::file(QStringLiteral("one.txt"), "1"), ZipEntry::file(QStringLiteral("two.txt"), "22")});
    ASSERT_TRUE(read(good));
    const qsizetype end = good.size() - 22;
    const qsizetype directory = good.indexOf("PK\x01\x02");

    QByteArray moreStated = good;
    // Two entries are held and three stated, so the walk reaches the end of the directory with one
    // still to read.
    put16(moreStated, end + 10, 3);
    QByteArray badHeader = good;
    badHeader[directory + 2] = 'X';
    QByteArray nameTooLong = good;
    put16(nameTooLong, directory + 28, 2000);
    QByteArray directoryOutside = good;
    put32(directoryOutside, end + 16, quint64(good.size()));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // An end record is 22 bytes and its comment at most 65,535, together 65,557. That many spaces
    // after a good archive push its end record just out of the range searched.
    const QList<Case> cases{
        {"21 bytes", QByteArray(21, 'P')},
        {"no end record", QByteArray(4096, 'x')},
        {"the end record beyond the last 65,557 bytes", good + QByteArray(65557, ' ')},
        {"more entries stated than held", moreStated},
        {"a header with a wrong signature", badHeader},
        {"a name longer than the directory", nameTooLong},
        {"the directory outside the file", directoryOutside},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.bytes)) << c.what;
        // Counting calls shows that the directory is checked before anything is handed out. With
        // three entries stated and two held, a visitor called during the walk would already have
        // seen two.
        int seen = 0;
        EXPECT_FALSE(ZipIndex::visit(home.file(QStringLiteral("b.zip"), c.bytes), [&](auto, auto) { ++seen; }));
        EXPECT_EQ(seen, 0) << c.what << ": no entry of a bad directory reaches the visitor";
    }
    // Every cut, from the empty file to one missing byte, leaves the end record incomplete or
    // gone.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(read(good.left(n))) << "cut to " << n << " bytes";
}

TEST_F(ZipIndexTest, TheDirectoryLimitIsSixtyFourMillionBytes)
{
    const auto atLimit = ZipIndex::sizedEntries(sparseDirectory(home.path(QStringLiteral("at.zip")), 64'000'000));
    ASSERT_TRUE(atLimit);
    // The count proves that the directory was walked to its end at the limit itself; one byte more
    // is refused below.
    EXPECT_EQ(atLimit->size(), 976);
    EXPECT_FALSE(ZipIndex::sizedEntries(sparseDirectory(home.path(QStringLiteral("over.zip")), 64'000'001)));
}

TEST_F(ZipIndexTest, NamesDecodeStrictlyAsUtf8ThenEucKr)
{
    struct Case {
        const char* what;
        QByteArray name;
        bool flag;
        std::optional<QString> expected;
    };
    // With bit 11 set the name must be UTF-8 and EUC-KR is not tried; without it EUC-KR is the
    // second choice. The overlong name is written as two literals because a hex escape would
    // otherwise take in the "b" after it.
    const Case cases[] = {
        {"UTF-8 with bit 11", "사진/여름.jpg", true, QStringLiteral("사진/여름.jpg")},
        {"UTF-8 without bit 11", "사진/여름.jpg", false, QStringLiteral("사진/여름.jpg")},
        {"EUC-KR without bit 11", kEucKrName, false, QStringLiteral("한글.txt")},
        {"EUC-KR with bit 11", kEucKrName, true, std::nullopt},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         true, std::nullopt},
        {"an encoded surrogate", "\xED\xA0\x80", true, std::nullopt},
        {"a cut sequence", "\xEC\x82", true, std::nullopt},
        {"a byte neither encoding has", "a\xFF", false, std::nullopt},
        {"EUC-KR cut after its lead byte", "\xC7", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZipIndex::decodeName(c.name, c.flag), c.expected) << c.what;
        // The same name goes through a whole archive, so decodeName and the index reader are held
        // to the same verdict.
        const auto entries = read(test::zipBytes({raw(c.name, "x", c.flag)}));
        EXPECT_EQ(entries.has_value(), c.expected.has_value()) << c.what << ": one bad name spoils the archive";
    }
}

TEST_F(ZipIndexTest, OnlyRegularFilesAreReadAndTheirAccessTimeStays)
{
    const QString zip =
        home.file(QStringLiteral("real.zip"), test::zipBytes({ZipEntry::file(QStringLiteral("a"), "1")}));
    // Many Linux mounts renew an access time on reading only if it is over a day old or not newer
    // than the modification time. Setting both 200 days back makes an ordinary read show up.
    const QDateTime old = QDateTime::currentDateTime().addDays(-200);
    home.setTimes(QStringLiteral("real.zip"), old, old);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(zip).constData(), &before), 0);

    EXPECT_TRUE(ZipIndex::sizedEntries(home.symlink(QStringLiteral("link.zip"), zip))) << "behind a link";
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(zip).constData(), &after), 0);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec) << "reading the index does not mark the file used";

    const QString fifo = home.path(QStringLiteral("pipe.zip"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that did so would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ZipIndex::sizedEntries(fifo)) << "a FIFO is refused without waiting for a writer";
    EXPECT_FALSE(ZipIndex::sizedEntries(home.dir(QStringLiteral("folder.zip"))));
    EXPECT_FALSE(ZipIndex::sizedEntries(home.path(QStringLiteral("missing.zip"))));
    // A link is followed and judged by its target: the one to a regular file was read above, while
    // this one leads to a device that never ends.
    EXPECT_FALSE(ZipIndex::sizedEntries(home.symlink(QStringLiteral("zero.zip"), QStringLiteral("/dev/zero"))));
}
