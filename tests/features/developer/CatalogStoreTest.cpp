// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/CatalogStore.h"
#include "features/AppModel.h"

#include "core/FS.h"
#include "support/FaultyDirReader.h"
#include "support/HeldPool.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::TestHome;

namespace {

CatalogItem catalogEntry(const QString& name, QStringList folders, Risk risk = Risk::safe, bool infoOnly = false,
                         CatalogItem::Pick pick = {})
{
    CatalogItem item;
    item.name = name;
    item.path = QStringLiteral("~/") + name;
    item.risk = risk;
    item.folders = std::move(folders);
    item.infoOnly = infoOnly;
    item.pick = std::move(pick);
    return item;
}

QStringList itemNames(const QList<CatalogItem>& items)
{
    QStringList out;
    for (const CatalogItem& item : items)
        out << item.name;
    return out;
}

QStringList targetPaths(const CatalogItem& item)
{
    QStringList out;
    for (const CleanTarget& t : item.targets)
        out << t.url;
    return out;
}

const CatalogItem* findItem(const QList<CatalogItem>& items, const QString& name)
{
    for (const CatalogItem& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace

TEST(CatalogStore, MeasuresTheChildrenOfUsableFoldersOnly)
{
    TestHome h;
    const QString plain = h.dir(QStringLiteral("plain"));
    h.file(QStringLiteral("plain/a.bin"), 8192);
    h.file(QStringLiteral("plain/.hidden"), 4096);
    h.file(QStringLiteral("plain/sub/deep.bin"), 4096);
    h.file(QStringLiteral("elsewhere/big.bin"), 64 << 10);
    h.symlink(QStringLiteral("plain/link"), h.path(QStringLiteral("elsewhere/big.bin")));
    const QString moved = h.symlink(QStringLiteral("moved"), h.path(QStringLiteral("elsewhere")));
    const QString empty = h.dir(QStringLiteral("empty"));
    const QString second = h.dir(QStringLiteral("second"));
    h.file(QStringLiteral("second/z.bin"), 4096);

    CatalogStore store(std::nullopt, [&] {
        return QList<CatalogItem>{
            catalogEntry(QStringLiteral("plain"), {plain}),
            catalogEntry(QStringLiteral("linked folder"), {moved}),
            catalogEntry(QStringLiteral("linked then real"), {moved, second}),
            catalogEntry(QStringLiteral("two folders"), {second, plain}),
            catalogEntry(QStringLiteral("empty"), {empty}),
            catalogEntry(QStringLiteral("missing"), {h.path(QStringLiteral("nowhere"))}),
            catalogEntry(QStringLiteral("nothing picked"), {plain}, Risk::safe, false,
                         [](const QString&) { return false; }),
            catalogEntry(QStringLiteral("picked"), {plain}, Risk::safe, false,
                         [](const QString& c) { return c.endsWith(QLatin1String(".bin")); }),
            catalogEntry(QStringLiteral("no folders"), {}),
        };
    });
    QCoro::waitFor(store.scan());
    const QList<CatalogItem>& items = store.items();
    const QStringList found = itemNames(items);
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()),
              (QSet<QString>{"plain", "linked then real", "two folders", "picked"}));

    const CatalogItem* p = findItem(items, QStringLiteral("plain"));
    ASSERT_TRUE(p);
    QStringList expected = {plain + "/a.bin", plain + "/.hidden", plain + "/sub", plain + "/link"};
    QStringList got = targetPaths(*p);
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    qint64 sum = 0;
    for (const CleanTarget& t : p->targets) {
        EXPECT_EQ(t.size, FS::size(t.url)) << t.url.toStdString();
        EXPECT_FALSE(t.dependsOn || t.sameContentAs || t.requiresPath);
        if (t.url.endsWith(QLatin1String("/link"))) {
            EXPECT_EQ(t.size, 0) << "a linked child is moved as a link and measures nothing";
        }
        sum += t.size;
    }
    EXPECT_EQ(p->size, sum);
    EXPECT_GT(p->targets[0].size + p->targets[1].size, 0);

    EXPECT_EQ(targetPaths(*findItem(items, QStringLiteral("linked then real"))), QStringList{second + "/z.bin"});
    const QStringList both = targetPaths(*findItem(items, QStringLiteral("two folders")));
    ASSERT_EQ(both.size(), 5);
    EXPECT_EQ(both.first(), second + "/z.bin") << "folder after folder";
    QStringList bins = targetPaths(*findItem(items, QStringLiteral("picked")));
    bins.sort();
    EXPECT_EQ(bins, (QStringList{plain + "/a.bin"}));
}

TEST(CatalogStore, PreselectsSafeEntriesAndKeepsInformationOnlyOnesOutOfTheTotal)
{
    TestHome h;
    auto folder = [&h](const QString& name, int files) {
        for (int i = 0; i < files; ++i)
            h.file(name + QStringLiteral("/f%1").arg(i), 4096);
        return h.path(name);
    };
    // Children are single files, so sizes are exact multiples of one block of 4096.
    CatalogStore store(std::nullopt, [=] {
        return QList<CatalogItem>{
            catalogEntry(QStringLiteral("safe small"), {folder(QStringLiteral("a"), 1)}),
            catalogEntry(QStringLiteral("check"), {folder(QStringLiteral("b"), 3)}, Risk::check),
            catalogEntry(QStringLiteral("info"), {folder(QStringLiteral("c"), 4)}, Risk::danger, true),
            catalogEntry(QStringLiteral("safe equal"), {folder(QStringLiteral("d"), 1)}),
            catalogEntry(QStringLiteral("danger"), {folder(QStringLiteral("e"), 2)}, Risk::danger),
            catalogEntry(QStringLiteral("info safe"), {folder(QStringLiteral("f"), 1)}, Risk::safe, true),
        };
    });
    QCoro::waitFor(store.scan());

    EXPECT_EQ(itemNames(store.items()),
              (QStringList{"info", "check", "danger", "safe small", "safe equal", "info safe"}))
        << "largest first; equal sizes keep the catalogue order";
    EXPECT_EQ(itemNames(store.cleanable()), (QStringList{"check", "danger", "safe small", "safe equal"}));
    EXPECT_EQ(itemNames(store.infoItems()), (QStringList{"info", "info safe"}));

    for (const CatalogItem& item : store.items()) {
        const bool safe = item.risk == Risk::safe && !item.infoOnly;
        EXPECT_EQ(item.selected, safe) << item.name.toStdString();
        EXPECT_EQ(item.targets.isEmpty(), item.infoOnly) << item.name.toStdString();
    }
    EXPECT_EQ(findItem(store.items(), QStringLiteral("info"))->size, 4 * 4096);
    EXPECT_EQ(store.total(), (3 + 2 + 1 + 1) * 4096);
}

TEST(CatalogStore, ScanFlagsAndAnEmptyCatalogue)
{
    TestHome h;
    CatalogStore store(std::nullopt, [&h] {
        return QList<CatalogItem>{catalogEntry(QStringLiteral("x"), {h.path(QStringLiteral("missing"))})};
    });
    QSignalSpy scanning(&store, &CategoryStore::isScanningChanged);
    QSignalSpy items(&store, &CatalogStore::itemsChanged);
    test::HeldPool pool;
    auto task = store.scan();
    EXPECT_TRUE(store.isScanning());
    pool.release();
    QCoro::waitFor(std::move(task));
    EXPECT_FALSE(store.isScanning());
    EXPECT_TRUE(store.scanned());
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_EQ(store.total(), 0);
    EXPECT_FALSE(store.needsAccess());
    EXPECT_EQ(scanning.count(), 2);
    EXPECT_EQ(items.count(), 0) << "an empty result over an empty store changes nothing";
}

// Two scans out at once: only the newer one publishes, and the older one's caller resumes with it.
TEST(CatalogStore, AnOlderScanFinishingFirstWaitsForTheNewerOne)
{
    TestHome h;
    h.file(QStringLiteral("old/a.bin"), 4096);
    h.file(QStringLiteral("new/b.bin"), 8192);
    QSemaphore olderGate;
    std::atomic_int calls{0};
    std::atomic_bool olderBuilt{false};
    CatalogStore store(std::nullopt, [&] {
        if (calls++ == 0) {
            olderGate.acquire();
            olderBuilt = true;
            return QList<CatalogItem>{catalogEntry(QStringLiteral("old"), {h.path(QStringLiteral("old"))})};
        }
        return QList<CatalogItem>{catalogEntry(QStringLiteral("new"), {h.path(QStringLiteral("new"))})};
    });
    auto older = store.scan();
    ASSERT_TRUE(test::spinUntil([&] { return calls.load() == 1; }));
    auto newer = store.scan();
    QCoro::waitFor(std::move(newer));
    EXPECT_EQ(itemNames(store.items()), QStringList{"new"});

    olderGate.release();
    QCoro::waitFor(std::move(older));
    EXPECT_TRUE(olderBuilt.load());
    EXPECT_EQ(itemNames(store.items()), QStringList{"new"}) << "a superseded result never lands";

    // And the other way round: the older result comes back first and its caller waits.
    QSemaphore newerGate;
    calls = 0;
    olderBuilt = false;
    CatalogStore second(std::nullopt, [&] {
        if (calls++ == 0) {
            olderGate.acquire();
            olderBuilt = true;
            return QList<CatalogItem>{catalogEntry(QStringLiteral("old"), {h.path(QStringLiteral("old"))})};
        }
        newerGate.acquire();
        return QList<CatalogItem>{catalogEntry(QStringLiteral("new"), {h.path(QStringLiteral("new"))})};
    });
    auto first = second.scan();
    ASSERT_TRUE(test::spinUntil([&] { return calls.load() == 1; }));
    auto latest = second.scan();
    ASSERT_TRUE(test::spinUntil([&] { return calls.load() == 2; }));
    olderGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return olderBuilt.load(); }));
    EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
    EXPECT_TRUE(second.isScanning());
    newerGate.release();
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(itemNames(second.items()), QStringList{"new"});
    EXPECT_FALSE(second.isScanning());
    EXPECT_TRUE(second.scanned());
    QCoro::waitFor(std::move(latest));
}

TEST(CatalogStore, ToggleFlipsTheEntryWithTheIdentifier)
{
    CatalogStore store(std::nullopt, {});
    CatalogItem a = catalogEntry(QStringLiteral("dev"), {}, Risk::safe);
    CatalogItem b = catalogEntry(QStringLiteral("dev"), {}, Risk::danger); // same path, other grade
    store.setItems({a, b});
    QSignalSpy changed(&store, &CatalogStore::itemsChanged);
    store.toggle(QStringLiteral("~/dev#3"));
    EXPECT_FALSE(store.items()[0].selected);
    EXPECT_TRUE(store.items()[1].selected);
    store.toggle(QStringLiteral("~/dev#2"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(CatalogStore, AccessProbe)
{
    TestHome h;
    const QString readable = h.dir(QStringLiteral("Library/Mail"));
    const QString missing = h.path(QStringLiteral("Library/Safari"));
    tidora::test::FaultyDirReader reader;
    EXPECT_FALSE(CatalogStore::probeDenied(readable, reader));
    EXPECT_FALSE(CatalogStore::probeDenied(missing, reader)) << "a folder that is not there needs no access";
    reader.refuse(readable, EACCES);
    EXPECT_TRUE(CatalogStore::probeDenied(readable, reader));

    for (const std::optional<QString>& probe :
         {std::optional<QString>(), std::optional(readable), std::optional(missing)}) {
        CatalogStore store(probe, [] { return QList<CatalogItem>{}; });
        QCoro::waitFor(store.scan());
        EXPECT_FALSE(store.needsAccess()) << probe.value_or(QStringLiteral("no probe")).toStdString();
    }
}

TEST(CatalogStore, DeveloperStoreMeasuresTheCatalogueAndKeepsItAfterACleanUp)
{
    TestHome h;
    h.file(QStringLiteral(".npm/_cacache/content-v2/sha512/aa/blob"), 256 << 10);
    h.file(QStringLiteral(".npm/_cacache/index-v5/00/idx"), 4096);
    h.file(QStringLiteral("Library/Developer/Xcode/Archives/2025-01-01/App.xcarchive/Info.plist"), 8192);
    AppModel model;
    QCoro::waitFor(model.dev().scan());
    const QList<CatalogItem> before = model.dev().items();
    EXPECT_EQ(itemNames(before), (QStringList{QStringLiteral("npm 캐시"), QStringLiteral("Xcode Archives")}));
    EXPECT_TRUE(before[0].selected);
    EXPECT_FALSE(before[1].selected);
    EXPECT_EQ(targetPaths(before[0]).size(), 2);

    model.didClean({before[0].targets[0].url});
    EXPECT_FALSE(model.dev().scanned());
    EXPECT_EQ(model.dev().items(), before) << "the old measurement stays until the next scan";
}
