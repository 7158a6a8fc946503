// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "features/downloads/DownloadsStore.h"

#include "support/FaultyDirReader.h"
#include "support/Gate.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;
using test::dlItem;

namespace {

QStringList downloadPaths(const QList<DLItem>& items)
{
    QStringList p;
    for (const DLItem& d : items)
        p << d.url;
    return p;
}

QList<DLItem> sampleDownloads()
{
    return {dlItem("/h/Downloads/a.dmg", DLGroup::installer, Risk::safe, 30, true),
            dlItem("/h/Downloads/b.zip", DLGroup::archive, Risk::danger, 20),
            dlItem("/h/Downloads/Folder/c", DLGroup::old, Risk::check, 10),
            dlItem("/h/Downloads/d.pkg", DLGroup::installer, Risk::safe, 5, true)};
}

} // namespace

TEST(DownloadsStore, RemoveDropsItemsAtOrBelowACleanedPath)
{
    struct Case {
        const char* what;
        QSet<QString> cleaned;
        QStringList left;
    };
    const Case cases[] = {
        {"one item", {"/h/Downloads/b.zip"}, {"/h/Downloads/a.dmg", "/h/Downloads/Folder/c", "/h/Downloads/d.pkg"}},
        {"a folder above an item",
         {"/h/Downloads/Folder"},
         {"/h/Downloads/a.dmg", "/h/Downloads/b.zip", "/h/Downloads/d.pkg"}},
        {"the Downloads folder itself", {"/h/Downloads"}, {}},
        {"a name that only starts alike",
         {"/h/Downloads/b"},
         {"/h/Downloads/a.dmg", "/h/Downloads/b.zip", "/h/Downloads/Folder/c", "/h/Downloads/d.pkg"}},
        {"the root is never an ancestor",
         {"/"},
         {"/h/Downloads/a.dmg", "/h/Downloads/b.zip", "/h/Downloads/Folder/c", "/h/Downloads/d.pkg"}},
    };
    for (const Case& c : cases) {
        DownloadsStore store;
        store.setItems(sampleDownloads());
        QSignalSpy changed(&store, &DownloadsStore::itemsChanged);
        store.remove(c.cleaned);
        EXPECT_EQ(downloadPaths(store.items()), c.left) << c.what;
        EXPECT_EQ(changed.count(), c.left.size() == 4 ? 0 : 1) << c.what << ": one notice, none without a change";
    }
}

TEST(DownloadsStore, ChoiceAndSafeItems)
{
    DownloadsStore store;
    store.setItems(sampleDownloads());
    EXPECT_EQ(downloadPaths(store.safe()), (QStringList{"/h/Downloads/a.dmg", "/h/Downloads/d.pkg"}));

    QSignalSpy changed(&store, &DownloadsStore::itemsChanged);
    store.toggle(QStringLiteral("/h/Downloads/none"));
    EXPECT_EQ(changed.count(), 0) << "a path no item has changes nothing";
    store.toggle(QStringLiteral("/h/Downloads/b.zip"));
    EXPECT_TRUE(store.items()[1].selected);
    store.setSelected({"/h/Downloads/a.dmg", "/h/Downloads/b.zip", "/h/elsewhere"}, false);
    EXPECT_FALSE(store.items()[0].selected);
    EXPECT_FALSE(store.items()[1].selected);
    EXPECT_TRUE(store.items()[3].selected);
    EXPECT_EQ(changed.count(), 2);
    store.setSelected({"/h/Downloads/a.dmg"}, false);
    EXPECT_EQ(changed.count(), 2) << "nothing changed, nothing told";
}

// Two scans overlap: the one started last publishes, whichever lands first, and an item cleaned
// while they ran does not come back with it. A caller of the older scan resumes only once the newer
// one has published.
TEST(DownloadsStore, OnlyTheNewestScanPublishesWithoutCleanedPaths)
{
    for (const bool olderFinishesFirst : {false, true}) {
        SCOPED_TRACE(olderFinishesFirst ? "the older scan lands first" : "the newer scan lands first");
        DownloadsStore store;
        auto gates = std::make_shared<std::array<test::Gate, 2>>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        store.setScanner([gates, calls](const QList<InstalledApp>&) {
            const int n = (*calls)++;
            (*gates)[size_t(n)].wait();
            QList<DLItem> items = sampleDownloads();
            items[0].badge = QString::number(n);
            return items;
        });
        auto first = store.scan({});
        ASSERT_TRUE(test::spinUntil([&] { return *calls == 1; }));
        auto second = store.scan({});
        ASSERT_TRUE(test::spinUntil([&] { return *calls == 2; }));
        EXPECT_TRUE(store.isScanning());
        store.setItems(sampleDownloads());
        store.remove({"/h/Downloads/b.zip"});

        if (olderFinishesFirst) {
            (*gates)[0].open();
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
            EXPECT_EQ(store.items().size(), 3) << "the older result is dropped";
            EXPECT_TRUE(store.isScanning());
            (*gates)[1].open();
            QCoro::waitFor(std::move(first));
            QCoro::waitFor(std::move(second));
        } else {
            (*gates)[1].open();
            QCoro::waitFor(std::move(second));
            (*gates)[0].open();
            QCoro::waitFor(std::move(first));
        }
        EXPECT_EQ(store.items()[0].badge, QStringLiteral("1"));
        EXPECT_EQ(downloadPaths(store.items()),
                  (QStringList{"/h/Downloads/a.dmg", "/h/Downloads/Folder/c", "/h/Downloads/d.pkg"}));
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}

TEST(DownloadsStore, AFolderThatCannotBeListedIsTold)
{
    test::TestHome home;
    home.file(QStringLiteral("Downloads/a.dmg"));
    DownloadsStore store;
    EXPECT_TRUE(store.folderReadable());
    test::FaultyDirReader reader;
    reader.refuse(home.path(QStringLiteral("Downloads")), EACCES);
    store.setDirReader(&reader);
    QCoro::waitFor(store.scan({}));
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_TRUE(store.scanned()) << "an unreadable folder is scanned all the same";
    EXPECT_FALSE(store.folderReadable());

    store.setDirReader(nullptr);
    QCoro::waitFor(store.scan({}));
    EXPECT_EQ(store.items().size(), 1);
    EXPECT_TRUE(store.folderReadable());

    // No Downloads folder at all: nothing to show, nothing to ask for.
    QDir(home.path(QStringLiteral("Downloads"))).removeRecursively();
    QCoro::waitFor(store.scan({}));
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_TRUE(store.folderReadable());
}

TEST(DownloadsStore, KeysAndVersionsOfTheInstalledApplications)
{
    const QList<InstalledApp> apps{test::installed(QStringLiteral("Firefox"), QStringLiteral("121")),
                                   test::installed(QStringLiteral("Go"), QStringLiteral("1")),
                                   test::installed(QStringLiteral("Firefox"), QStringLiteral("99"))};
    EXPECT_EQ(DownloadsStore::appKeys(apps),
              (QList<DownloadsStore::AppKey>{{"firefox", "Firefox"}, {"firefox", "Firefox"}}))
        << "keys of two letters are left out";
    EXPECT_EQ(DownloadsStore::versions(apps).value(QStringLiteral("Firefox")), QStringLiteral("121"));
}
