// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Spot.h"
#include "platform/LinuxDirReader.h"

#include "support/FaultyDirReader.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <atomic>
#include <condition_variable>
#include <dirent.h>
#include <gtest/gtest.h>
#include <mutex>

using namespace tidora;

namespace {

// Sorted because search results are compared as whole lists, order included. The order is by
// character code: "Foo Copy.app" comes before "Foo.app", as a space sorts before a dot.
QStringList inHome(const test::TestHome& home, const QStringList& rels)
{
    QStringList out;
    for (const QString& r : rels)
        out << home.path(r);
    out.sort();
    return out;
}

// Holds the walk at one folder until released, as a slow disk or a hung mount would.
class StallingReader : public test::FaultyDirReader {
public:
    explicit StallingReader(QByteArray stallAt) : m_stallAt(std::move(stallAt)) {}
    // Runs on the walking thread. Waiting on the flag, not on the bare signal, means a release
    // that comes before the walk gets here is not missed, and a stray wake-up does not let it
    // through. Other folders open without delay.
    int openDir(int parentFd, const char* name, std::string_view path) const override
    {
        if (QByteArray(path.data(), qsizetype(path.size())) == m_stallAt) {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_released; });
            passed = true;
        }
        return FaultyDirReader::openDir(parentFd, name, path);
    }
    // The flag is set under the same lock the waiting thread checks it with, so the wake-up cannot
    // slip in between its check and its sleep.
    void release()
    {
        std::lock_guard guard(m_lock);
        m_released = true;
        m_wake.notify_all();
    }

    // Written by the walking thread and read by the test without the lock, hence atomic; mutable
    // because openDir is const.
    mutable std::atomic<bool> passed{false};

private:
    QByteArray m_stallAt;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_wake;
    bool m_released = false;
};

// Counts the status reads; with `unknownKinds` the listings name no entry's kind, as some file
// systems' listings do not.
class ListingReader : public LinuxDirReader {
public:
    explicit ListingReader(bool unknownKinds) : m_unknownKinds(unknownKinds) {}
    // Lets the real listing fill the buffer, then wipes the kind of each entry in place. Entries
    // differ in length, so the step is the record's own d_reclen. At the end of a folder or on an
    // error n is not positive and the loop does not run.
    long readEntries(int fd, char* buffer, std::size_t size) const override
    {
        const long n = LinuxDirReader::readEntries(fd, buffer, size);
        if (m_unknownKinds)
            for (long off = 0; off < n;) {
                auto* d = reinterpret_cast<struct dirent64*>(buffer + off);
                d->d_type = DT_UNKNOWN;
                off += d->d_reclen;
            }
        return n;
    }
    int statAt(int dirFd, const char* name, struct stat* st) const override
    {
        ++stats;
        return LinuxDirReader::statAt(dirFd, name, st);
    }

    // Atomic so that the count holds even if several threads read statuses; mutable because statAt
    // is const.
    mutable std::atomic<int> stats{0};

private:
    const bool m_unknownKinds;
};

} // namespace

// A search by name reads only the listings; where a listing does not tell an entry's kind, its
// status does, so a link is still never taken for a match and a folder is still entered.
TEST(Spot, NameSearchReadsStatusesOnlyWhereTheListingIsSilent)
{
    test::TestHome home;
    home.dir(QStringLiteral("Movies/A.fcpbundle/Render Files"));
    home.file(QStringLiteral("Work/deep/er/B.fcpbundle"), 10);
    home.file(QStringLiteral("Work/other.mov"), 10);
    // The link's name matches and it leads to a real match, so it would show up in the result if
    // its kind were ignored or the link followed.
    home.symlink(QStringLiteral("Work/link.fcpbundle"), home.path(QStringLiteral("Movies/A.fcpbundle")));
    const QStringList expected = inHome(home, {"Movies/A.fcpbundle", "Work/deep/er/B.fcpbundle"});
    const auto byName = SpotPredicate::nameEndsWith(QStringLiteral(".fcpbundle"));

    // Where the listing tells each kind, the count must be exactly zero. With silent listings the
    // same result is required and some status reads must occur; how many is left open.
    const ListingReader kinds(false);
    EXPECT_EQ(Spot::search(byName, Spot::homeScope(), nullptr, &kinds), expected);
    EXPECT_EQ(kinds.stats.load(), 0);

    const ListingReader silent(true);
    EXPECT_EQ(Spot::search(byName, Spot::homeScope(), nullptr, &silent), expected);
    EXPECT_GT(silent.stats.load(), 0);

    // A size is not part of a listing, so this search needs statuses even with the kinds known.
    // Both files are exactly 10 bytes and match, while folders are not reported.
    const ListingReader sizes(false);
    EXPECT_EQ(Spot::search(SpotPredicate::sizeAtLeast(10), Spot::homeScope(), nullptr, &sizes),
              inHome(home, {"Work/deep/er/B.fcpbundle", "Work/other.mov"}));
    EXPECT_GT(sizes.stats.load(), 0);
}

TEST(Spot, PredicatesOnAFixture)
{
    test::TestHome home;
    // Sizes on both sides of the limit used below: 200000 is still in, 199999 is out.
    home.file(QStringLiteral("Movies/big.mov"), 300000);
    home.file(QStringLiteral("Movies/edge.mov"), 200000);
    home.file(QStringLiteral("Movies/small.mov"), 199999);
    home.dir(QStringLiteral("Movies/Wedding.fcpbundle/Render Files"));
    home.file(QStringLiteral("Movies/Old.FCPBundle/x"), 10);
    home.file(QStringLiteral("Movies/notes.fcpbundle.txt"), 10);
    home.symlink(QStringLiteral("Movies/link.fcpbundle"), home.path(QStringLiteral("Movies/Wedding.fcpbundle")));
    home.symlink(QStringLiteral("Movies/link-to-big.mov"), home.path(QStringLiteral("Movies/big.mov")));
    home.symlink(QStringLiteral("Movies/outside"), QStringLiteral("/usr"));
    home.file(QStringLiteral("Movies/라이브러리.fcpbundle/a"), 10);
    home.dir(QStringLiteral("Movies/.Hidden.fcpbundle"));
    home.file(QStringLiteral(".cache/big.mov"), 300000);
    home.dir(QStringLiteral(".local/share/Old.fcpbundle"));
    home.dir(QStringLiteral(".hidden scope/In.fcpbundle"));
    // The bytes FF and FE never occur in UTF-8. One name would otherwise match the search by
    // suffix and the other the search by size, so both searches prove that such names are left
    // out.
    test::rawFile(home.dir(QStringLiteral("Movies")), QByteArray("bad-\xff.fcpbundle"), 10);
    test::rawFile(home.dir(QStringLiteral("Movies")), QByteArray("bad-\xfe.mov"), 300000);
    // The identifier is written once with a capital and searched in lower case. The helper shows
    // that the search enters a bundle whose own identifier differs, and NotABundle has the right
    // property list but no .app name, so it must not be found.
    home.app(QStringLiteral("Applications/Foo.app"), QStringLiteral("com.example.Foo"));
    home.app(QStringLiteral("Applications/Foo Copy.app"), QStringLiteral("com.example.foo"));
    home.app(QStringLiteral("Applications/Bar.app"), QStringLiteral("com.example.bar"));
    home.app(QStringLiteral("Applications/Bar.app/Contents/Helpers/Foo Helper.app"), QStringLiteral("com.example.foo"));
    home.plist(QStringLiteral("Applications/NotABundle/Contents/Info.plist"),
               {{"CFBundleIdentifier", "com.example.foo"}});

    const QStringList scopes = Spot::homeScope();
    EXPECT_EQ(Spot::search(SpotPredicate::sizeAtLeast(200000), scopes),
              inHome(home, {"Movies/big.mov", "Movies/edge.mov"}))
        << "inclusive; links, undecodable names and hidden items left out";
    EXPECT_EQ(Spot::search(SpotPredicate::nameEndsWith(QStringLiteral(".fcpbundle")), scopes),
              inHome(home, {"Movies/Old.FCPBundle", "Movies/Wedding.fcpbundle", "Movies/라이브러리.fcpbundle"}));
    EXPECT_EQ(Spot::search(SpotPredicate::nameEndsWith(QStringLiteral(".fcpbundle")),
                           {home.path(QStringLiteral(".hidden scope"))}),
              inHome(home, {".hidden scope/In.fcpbundle"}))
        << "a hidden scope is searched";
    // The suffix starts in the middle of the Korean name and has its Latin part in capitals, so
    // case is ignored without any need for a whole extension.
    EXPECT_EQ(Spot::search(SpotPredicate::nameEndsWith(QStringLiteral("리.FCPBUNDLE")), scopes),
              inHome(home, {"Movies/라이브러리.fcpbundle"}));
    EXPECT_EQ(Spot::search(SpotPredicate::bundleIdentifier(QStringLiteral("com.example.foo")), scopes),
              inHome(home, {"Applications/Bar.app/Contents/Helpers/Foo Helper.app", "Applications/Foo Copy.app",
                            "Applications/Foo.app"}));

    // With two conditions set, an item must meet both: big.mov has 300000 bytes and the suffix,
    // while edge.mov fails on size with 200000.
    SpotPredicate both = SpotPredicate::sizeAtLeast(250000);
    both.nameSuffix = QStringLiteral(".MOV");
    EXPECT_EQ(Spot::search(both, scopes), inHome(home, {"Movies/big.mov"}));
    EXPECT_TRUE(Spot::search(SpotPredicate{}, scopes).isEmpty()) << "an empty predicate matches nothing";
    // A limit of 0 would accept any file, so the empty result is due to the missing scope alone.
    EXPECT_TRUE(Spot::search(SpotPredicate::sizeAtLeast(0), {home.path(QStringLiteral("missing"))}).isEmpty());
}

TEST(Spot, OverlappingScopesReportEachItemOnce)
{
    test::TestHome home;
    home.file(QStringLiteral("Movies/a.mov"), 10);
    // The file can be reached through the root, through Movies and through the root again, yet the
    // list must hold it once.
    const QStringList found = Spot::search(SpotPredicate::nameEndsWith(QStringLiteral(".mov")),
                                           {home.root(), home.path(QStringLiteral("Movies")), home.root()});
    EXPECT_EQ(found, inHome(home, {"Movies/a.mov"}));
}

// With nothing to walk the answer does not wait for the limit: an hour would outlast the test's own.
TEST(Spot, QueryWithoutScopesAnswersAtOnce)
{
    const QStringList found = QCoro::waitFor(
        Spot::query(SpotPredicate::sizeAtLeast(1), {QStringLiteral("/no/such/scope")}, std::chrono::hours(1)));
    EXPECT_TRUE(found.isEmpty());
}

TEST(Spot, QueryGivesUpAtTheTimeLimitWithWhatItHas)
{
    test::TestHome home;
    home.file(QStringLiteral("a/found.mov"), 10);
    home.file(QStringLiteral("z/stuck/never.mov"), 10);
    // Leaked on purpose: the stalled walk thread still holds it after the test returns.
    auto* reader = new StallingReader(QFile::encodeName(home.path(QStringLiteral("z/stuck"))));

    // The limit of 300 ms is what ends this wait, since the release comes only afterwards. The
    // result must then hold what was found outside the stuck folder.
    const QStringList found = QCoro::waitFor(Spot::query(SpotPredicate::nameEndsWith(QStringLiteral(".mov")),
                                                         {home.root()}, std::chrono::milliseconds(300), reader));
    EXPECT_FALSE(reader->passed.load()) << "answered while the walk was still stuck";
    EXPECT_EQ(found, inHome(home, {"a/found.mov"}));

    // The walk ends later: its answer must be dropped, not delivered a second time.
    reader->release();
    // Waits for the held thread to leave its wait, so that the walk does go on after the query has
    // been answered.
    EXPECT_TRUE(test::spinUntil([reader] { return reader->passed.load(); }));
}
