// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OfflineApps.h"
#include "features/leftovers/OrphanStore.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
using namespace std::chrono_literals;

// Checks how ids of applications on volumes that are not mounted are drawn from a registry dump
// and then cached, and how a container's creator is read from its metadata list. The parser is
// handed a predicate that says which volume folders exist, and the cache a reader and a clock, so
// neither test depends on real disks or waiting. The shared cache is driven through a fake tool
// steered by environment variables; it lives as long as the process, so it has to be emptied
// before its runs can be counted.
TEST(OfflineApps, DumpLinesOfUnmountedVolumes)
{
    // Only /Volumes/Here is mounted.
    const auto exists = [](const QString& path) { return path == QLatin1String("/Volumes/Here"); };
    // Ids are expected in lower case, so com.Foo.App gives com.foo.app. A path is used up by the
    // first identifier after it: com.foo.other has no path of its own and is dropped. Lines of
    // other kinds in between do not break the pair.
    const struct {
        const char* what;
        const char* dump;
        QSet<QString> ids;
    } cases[] = {
        {"an application on a missing volume",
         "path: /Volumes/Ext/Applications/Foo.app (0x1a2b)\nidentifier: com.Foo.App\n",
         {"com.foo.app"}},
        {"too shallow to be inside a volume's folder", "path: /Volumes/Ext/Foo.app\nidentifier: com.foo.app\n", {}},
        {"on a mounted volume", "path: /Volumes/Here/Apps/Foo.app\nidentifier: com.foo.app\n", {}},
        {"not on a volume", "path: /Applications/Sub/Foo.app\nidentifier: com.foo.app\n", {}},
        {"an identifier without a path", "identifier: com.foo.app\n", {}},
        {"one path, one identifier",
         "path:\t/Volumes/Ext/A/Foo.app (0x1) (0x2)\nidentifier:   com.foo.app\t\nidentifier: com.foo.other\n",
         {"com.foo.app"}},
        {"other lines between",
         "path: /Volumes/Ext/A/B.app\nname: B\nflags: x\nidentifier: com.b.app\n",
         {"com.b.app"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfflineApps::parse(QByteArrayView(c.dump), exists), c.ids) << c.what;

    // A Linux desktop's volumes: /media/ann/Here is mounted.
    const QStringList parents{QStringLiteral("/media/ann"), QStringLiteral("/mnt")};
    // Mounted or not is decided by the volume's own folder, here /media/ann/Here. /media/bob is
    // below neither parent, so its application is not counted although nothing there is mounted.
    const auto mounted = [](const QString& path) { return path == QLatin1String("/media/ann/Here"); };
    const struct {
        const char* dump;
        QSet<QString> ids;
    } linuxCases[] = {
        {"path: /media/ann/Ext/Apps/Foo.app\nidentifier: com.foo.app\n", {"com.foo.app"}},
        {"path: /mnt/ext/Apps/Foo.app\nidentifier: com.foo.app\n", {"com.foo.app"}},
        {"path: /media/ann/Ext/Foo.app\nidentifier: com.foo.app\n", {}},
        {"path: /media/ann/Here/Apps/Foo.app\nidentifier: com.foo.app\n", {}},
        {"path: /media/bob/Ext/Apps/Foo.app\nidentifier: com.foo.app\n", {}},
    };
    // The parents passed here take the place of /Volumes, which the loop above gets by leaving the
    // argument out.
    for (const auto& c : linuxCases)
        EXPECT_EQ(OfflineApps::parse(QByteArrayView(c.dump), mounted, parents), c.ids) << c.dump;
}

// The cache runs on a steady clock: fresh below 600 s, read again from then on; a failed read
// answers nothing and leaves the old set, which is not used while stale.
TEST(OfflineApps, CachedForSixHundredSecondsOfTheSteadyClock)
{
    // Time moves only where the test adds to it.
    auto now = std::chrono::steady_clock::time_point(1000s);
    int reads = 0;
    std::optional<QSet<QString>> next = QSet<QString>{QStringLiteral("com.foo.app")};
    // Both callables capture by reference, so later changes to next and now are what the cache
    // sees.
    OfflineApps cache(
        [&] {
            ++reads;
            return next;
        },
        [&] { return now; });

    EXPECT_EQ(cache.get(), next);
    now += 599s;
    // At 1599 s the set is 599 s old, the last whole second at which it still counts.
    EXPECT_EQ(cache.get(), next);
    EXPECT_EQ(reads, 1);
    now += 1s;
    // Changed before the call, so that an answer from the old set would show.
    next = QSet<QString>{QStringLiteral("com.bar.app")};
    EXPECT_EQ(cache.get(), next);
    EXPECT_EQ(reads, 2);

    // The last good read was at 1600 s; at 2300 s it is 700 s old.
    now += 700s;
    // Makes the next reads fail while failed keeps the com.bar.app set to be put back below.
    const auto failed = std::exchange(next, std::nullopt);
    EXPECT_EQ(cache.get(), std::nullopt);
    EXPECT_EQ(cache.get(), std::nullopt); // the stale set is not used: each call tries again
    // Two reads before, and one for each of the two failed calls.
    EXPECT_EQ(reads, 4);
    next = failed;
    EXPECT_EQ(cache.get(), failed);
    EXPECT_EQ(cache.get(), failed);
    // The first successful call reads and restarts the 600 s; the second is answered from the
    // cache.
    EXPECT_EQ(reads, 5);
}

// Through the real runner and the fake tool: two searches in a row run it once; without the tool
// there is no answer.
TEST(OfflineApps, SharedCacheRunsTheToolOnce)
{
    test::TestHome home;
    test::FakeTools tools;
    // The volume's name has a space, so the path must not be cut at the first one.
    const QString out =
        home.file(QStringLiteral("dump.txt"),
                  QByteArray("path: /Volumes/Gone Drive/Apps/Foo.app (0x10)\nidentifier: com.foo.app\n"));
    const QString log = home.path(QStringLiteral("runs.log"));
    qputenv("TIDORA_FAKE_LSREGISTER_OUT", QFile::encodeName(out));
    qputenv("TIDORA_FAKE_LSREGISTER_LOG", QFile::encodeName(log));
    // Another test in this process may have filled the shared cache within its 600 s.
    OfflineApps::shared().forget();

    EXPECT_EQ(OrphanStore::appsOnOfflineVolumes(), QSet<QString>{QStringLiteral("com.foo.app")});
    EXPECT_EQ(OrphanStore::appsOnOfflineVolumes(), QSet<QString>{QStringLiteral("com.foo.app")});
    QFile runs(log);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    // A single line for two calls: the second was answered from the cache.
    EXPECT_EQ(runs.readAll(), QByteArray("run\n"));

    qputenv("TIDORA_FAKE_LSREGISTER_EXIT", "1");
    // Asks read() directly, since the shared cache still holds a fresh set and would hide the
    // failure.
    EXPECT_EQ(OfflineApps::read(), std::nullopt);
    qunsetenv("TIDORA_FAKE_LSREGISTER_EXIT");
    qunsetenv("TIDORA_FAKE_LSREGISTER_OUT");
    EXPECT_EQ(OfflineApps::read(), std::nullopt);
    // The environment belongs to the whole process, so later tests must not inherit these
    // variables.
    qunsetenv("TIDORA_FAKE_LSREGISTER_LOG");
}

TEST(OfflineApps, ContainerCreatorFromTheMetadataList)
{
    test::TestHome home;
    const QString meta = QStringLiteral("/.com.apple.containermanagerd.metadata.plist");
    const QString made = home.dir(QStringLiteral("group.com.foo.app"));
    home.plist(QStringLiteral("group.com.foo.app") + meta,
               {{QStringLiteral("MCMMetadataCreator"), QStringLiteral("com.Foo.App")}});
    const QString number = home.dir(QStringLiteral("number"));
    // The key is there but holds a number, which is no creator.
    home.plist(QStringLiteral("number") + meta, {{QStringLiteral("MCMMetadataCreator"), 7}});
    const QString fifo = home.dir(QStringLiteral("fifo"));
    // Opening a FIFO to read blocks until a writer comes, and none does here. The reader has to
    // turn down anything but a regular file, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo + meta).constData(), 0600), 0);

    EXPECT_EQ(OrphanStore::containerCreator(made), QStringLiteral("com.Foo.App")); // as stored
    EXPECT_EQ(OrphanStore::containerCreator(number), std::nullopt);
    EXPECT_EQ(OrphanStore::containerCreator(fifo), std::nullopt);
    EXPECT_EQ(OrphanStore::containerCreator(home.path(QStringLiteral("none"))), std::nullopt);
}
