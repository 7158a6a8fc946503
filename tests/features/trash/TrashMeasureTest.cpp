// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashScan.h"
#include "features/trash/TrashSizeCache.h"
#include "features/trash/TrashStore.h"

#include "TrashFixture.h"
#include "core/FS.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
using test::TestHome;

namespace {

// Builds home and volume Trash folders inside a temporary test home, scans them and checks the
// totals, counts and dates that come back. The mount list given to a FixtureTrash decides which
// folders outside the home Trash a scan can reach. The TrashSizeCache passed to a scan carries
// sizes over to the next one, and its counters show what was measured afresh. Dates are fixed
// local midnights from this helper, so the expected oldest deletion does not shift with the time
// of the run.
QDateTime day(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay();
}

} // namespace

TEST(TrashScan, CountsTheHomeTrashAndThisUsersTrashOnEveryVolume)
{
    TestHome home;
    const QString t = test::homeTrashRel();
    const QString a = test::trashFile(home, t, QStringLiteral("a.bin"), 40000, day(2024, 3, 1));
    // If the file's own time were used, the oldest date would come out as 2020 instead of 1 March
    // 2024.
    home.setTimes(t + QStringLiteral("/files/a.bin"), day(2020, 1, 1)); // the deletion date wins
    home.file(t + QStringLiteral("/files/tree/one"), 8192);
    home.file(t + QStringLiteral("/files/tree/deep/two"), 8192);
    // Set after both files exist, because creating an entry in the folder would move its time back
    // to now.
    home.setTimes(t + QStringLiteral("/files/tree"), day(2024, 5, 1)); // no record: its own time counts
    home.file(QStringLiteral("outside/big"), 100000);
    home.symlink(t + QStringLiteral("/files/link"), home.path(QStringLiteral("outside")));
    const QString hidden = test::trashFile(home, t, QStringLiteral(".profile"), 4096, day(2024, 6, 1));

    // Volumes: own .Trash-$uid; shared sticky .Trash/$uid; a shared .Trash that is a link or not
    // sticky is not trusted and not measured.
    const QString v1 = test::trashFile(home, QStringLiteral("vol1/.Trash-") + test::uid(), QStringLiteral("v1"), 12000);
    test::stickyShared(home, QStringLiteral("vol2"));
    const QString v2 = test::trashFile(home, QStringLiteral("vol2/.Trash/") + test::uid(), QStringLiteral("v2"), 16000);
    test::stickyShared(home, QStringLiteral("elsewhere"));
    test::trashFile(home, QStringLiteral("elsewhere/.Trash/") + test::uid(), QStringLiteral("no1"), 50000);
    // The link's target is sticky and holds an item for this user, so being a link is all that
    // keeps its 50000 bytes out.
    home.symlink(QStringLiteral("vol3/.Trash"), home.path(QStringLiteral("elsewhere/.Trash")));
    test::trashFile(home, QStringLiteral("vol4/.Trash/") + test::uid(), QStringLiteral("no2"), 50000);

    const test::FixtureTrash trash({home.path(QStringLiteral("vol1")), home.path(QStringLiteral("vol2")),
                                    home.path(QStringLiteral("vol3")), home.path(QStringLiteral("vol4"))});
    TrashSizeCache cache;
    const TrashInfo info = TrashStore::scan(cache, trash);

    // The 100000 bytes of outside/big are left out of the sum, so a scan that followed the link
    // would exceed it.
    const qint64 local = FS::size(a) + FS::size(home.path(t + QStringLiteral("/files/tree"))) + FS::size(hidden);
    EXPECT_TRUE(info.readable);
    EXPECT_EQ(info.local, local) << "the link counts 0, a trashed dot-file counts";
    EXPECT_EQ(info.external, FS::size(v1) + FS::size(v2));
    EXPECT_EQ(info.icloud, 0);
    EXPECT_EQ(info.total, info.local + info.external);
    // Only top-level items count: a.bin, tree, link and .profile at home, v1 and v2 on the
    // volumes. The two files inside tree add size but no items.
    EXPECT_EQ(info.count, 6);
    EXPECT_EQ(info.oldest, day(2024, 3, 1));
}

TEST(TrashScan, AHomeTrashThatIsMissingOrEmptyIsReadableAndOneThatRefusesIsNot)
{
    struct Case {
        const char* what;
        bool make;
        bool refuse;
        bool readable;
    };
    const Case cases[] = {
        {"not made yet", false, false, true},
        {"made and empty", true, false, true},
        {"refused", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        if (c.make)
            home.dir(test::homeTrashRel() + QStringLiteral("/files"));
        // Present in all three cases, so a count of 0 can only mean that the volumes were skipped.
        test::trashFile(home, QStringLiteral("vol/.Trash-") + test::uid(), QStringLiteral("v"), 12000);
        test::FaultyDirReader reader;
        // The refusal comes from the reader, not from permission bits, which would not stop a test
        // run as root.
        if (c.refuse)
            reader.refuse(home.path(test::homeTrashRel() + QStringLiteral("/files")), EACCES);
        TrashSizeCache cache;
        const TrashInfo info = TrashScan::scan(cache, test::FixtureTrash({home.path(QStringLiteral("vol"))}), reader);
        EXPECT_EQ(info.readable, c.readable);
        EXPECT_EQ(info.local, 0);
        // The home Trash holds no items here, so an oldest date can only come from the volume's
        // item.
        EXPECT_EQ(info.oldest.has_value(), c.readable);
        // Without the home Trash the volumes are not looked at either.
        EXPECT_EQ(info.count, c.readable ? 1 : 0);
        EXPECT_EQ(info.external > 0, c.readable);
    }
    // Not used by name, but the scan is given no home path, so this object has to be alive while
    // it runs.
    TestHome empty;
    TrashSizeCache cache;
    EXPECT_EQ(TrashStore::scan(cache, test::FixtureTrash()), TrashInfo{});
}

TEST(TrashScan, SizesAreReusedWhileAnItemIsUnchangedAndForgottenWhenItGoes)
{
    TestHome home;
    const QString t = test::homeTrashRel();
    test::trashFile(home, t, QStringLiteral("keep"), 8192);
    const QString gone = test::trashFile(home, t, QStringLiteral("gone"), 8192);
    home.file(t + QStringLiteral("/files/tree/a"), 8192);
    // Backdated so that adding a file later surely changes the folder's time, however coarse the
    // file system's clock is.
    home.setTimes(t + QStringLiteral("/files/tree"), day(2024, 1, 1));
    const test::FixtureTrash trash;
    TrashSizeCache cache;

    const TrashInfo first = TrashStore::scan(cache, trash);
    // One measurement per top-level item: keep, gone and tree.
    EXPECT_EQ(cache.measured(), 3);
    EXPECT_EQ(TrashStore::scan(cache, trash), first);
    EXPECT_EQ(cache.measured(), 3) << "an unchanged Trash measures nothing again";

    // A new file directly inside a trashed folder touches the folder: it is measured again.
    home.file(t + QStringLiteral("/files/tree/b"), 8192);
    const TrashInfo second = TrashStore::scan(cache, trash);
    // 3 + 1: only tree is measured again, while keep and gone still come from the cache.
    EXPECT_EQ(cache.measured(), 4);
    EXPECT_GT(second.total, first.total);

    // Only the file in files/ goes; its record stays in info/, and that alone must not keep the
    // cache entry alive.
    QFile::remove(gone);
    TrashStore::scan(cache, trash);
    EXPECT_EQ(cache.entries(), 2);
}

// Names that are not UTF-8 are measured by their bytes: two of them that would read alike once
// decoded are still two items, each with its real size.
TEST(TrashScan, NamesThatAreNotUtf8CountTheirRealSize)
{
    TestHome home;
    const QString files = home.dir(test::homeTrashRel() + QStringLiteral("/files"));
    // Bytes E9 and E8 are each invalid UTF-8 at this place, so decoding would make both names the
    // same. The dot also ends the hex escape; a hex digit there would be read as part of it.
    test::rawFile(files, QByteArray("caf\xe9.bin"), 40960);
    test::rawFile(files, QByteArray("caf\xe8.bin"), 8192);
    const QByteArray folder = QFile::encodeName(files) + "/dir\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // The first argument works out to the same folder as files. The odd byte travels in the
    // QByteArray, so it never passes through a QString.
    test::rawFile(QFile::decodeName(folder.left(folder.lastIndexOf('/'))), QByteArray("dir\xff/inner"), 16384);

    TrashSizeCache cache;
    const TrashInfo info = TrashStore::scan(cache, test::FixtureTrash());
    EXPECT_EQ(info.count, 3);
    // The sum is 65536. It is a lower bound, since allocation and the folder itself may add to it.
    EXPECT_GE(info.local, 40960 + 8192 + 16384);
    EXPECT_EQ(cache.entries(), 3);
}
