// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OrphanStore.h"

#include "support/Gate.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;
using test::Gate;

namespace {

CleanTarget orphanTarget(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

const QString kOrphanLibrary = QStringLiteral("/h/Library");

// com.a: two files and data; com.b: files only; com.c: data only.
QList<Orphan> sampleOrphans()
{
    Orphan a;
    a.bundleID = QStringLiteral("com.gone.a");
    a.files = {orphanTarget(kOrphanLibrary + "/Caches/com.gone.a", 300),
               orphanTarget(kOrphanLibrary + "/Logs/com.gone.a", 100)};
    a.kept = {orphanTarget(kOrphanLibrary + "/Application Support/com.gone.a", 5000)};
    a.selected = true;
    Orphan b;
    b.bundleID = QStringLiteral("com.gone.b");
    b.files = {orphanTarget(kOrphanLibrary + "/Caches/com.gone.b", 200)};
    b.selected = true;
    Orphan c;
    c.bundleID = QStringLiteral("com.gone.c");
    c.kept = {orphanTarget(kOrphanLibrary + "/Containers/com.gone.c", 700)};
    return {a, b, c};
}

QString shape(const QList<Orphan>& orphans)
{
    QStringList out;
    for (const Orphan& o : orphans)
        out << QStringLiteral("%1 %2+%3%4")
                   .arg(o.bundleID.section('.', -1))
                   .arg(o.files.size())
                   .arg(o.kept.size())
                   .arg(o.selected ? QStringLiteral(" selected") : QString());
    return out.join(QStringLiteral(", "));
}

} // namespace

TEST(OrphanStore, RemovePrunesTargetsAndDropsEmptyOrphans)
{
    const struct {
        const char* what;
        QSet<QString> cleaned;
        const char* left;
        qint64 total;
    } cases[] = {
        {"the Caches folder", {kOrphanLibrary + "/Caches"}, "a 1+1 selected, c 0+1", 100},
        {"all files of one that has data",
         {kOrphanLibrary + "/Caches/com.gone.a", kOrphanLibrary + "/Logs/com.gone.a"},
         "a 0+1 selected, b 1+0 selected, c 0+1",
         200},
        {"files and data",
         {kOrphanLibrary + "/Caches/com.gone.a", kOrphanLibrary + "/Logs", kOrphanLibrary + "/Application Support"},
         "b 1+0 selected, c 0+1",
         200},
        {"the last file of one without data", {kOrphanLibrary + "/Caches/com.gone.b"}, "a 2+1 selected, c 0+1", 400},
        {"only data",
         {kOrphanLibrary + "/Application Support/com.gone.a", kOrphanLibrary + "/Containers"},
         "a 2+0 selected, b 1+0 selected",
         600},
        {"a namesake and the root",
         {kOrphanLibrary + "/Caches/com.gone", QStringLiteral("/")},
         "a 2+1 selected, b 1+0 selected, c 0+1",
         600},
    };
    for (const auto& c : cases) {
        OrphanStore store;
        store.setItems(sampleOrphans());
        EXPECT_EQ(store.total(), 600);
        store.remove(c.cleaned);
        EXPECT_EQ(shape(store.items()).toStdString(), c.left) << c.what;
        EXPECT_EQ(store.total(), c.total) << c.what;
        QSignalSpy changed(&store, &OrphanStore::itemsChanged);
        store.remove(c.cleaned);
        EXPECT_EQ(changed.count(), 0) << c.what << ": the same set again changes nothing";
    }
}

TEST(OrphanStore, TogglesFlipOneFlagOfTheFirstOrphanWithTheIdentifier)
{
    OrphanStore store;
    QList<Orphan> items = sampleOrphans();
    items << items[0];
    store.setItems(items);
    store.toggleData(QStringLiteral("com.gone.a"));
    EXPECT_TRUE(store.items()[0].dataSelected);
    EXPECT_TRUE(store.items()[0].selected) << "the files card's flag stays";
    EXPECT_FALSE(store.items()[3].dataSelected);
    store.toggleFiles(QStringLiteral("com.gone.a"));
    EXPECT_FALSE(store.items()[0].selected);
    EXPECT_TRUE(store.items()[0].dataSelected);

    QSignalSpy changed(&store, &OrphanStore::itemsChanged);
    store.toggleFiles(QStringLiteral("com.gone.x"));
    store.toggleData(QStringLiteral("com.gone.x"));
    EXPECT_EQ(changed.count(), 0);
}

// The installed applications go to the collection as lower-cased identifiers; none means every
// leftover is a candidate.
TEST(OrphanStore, ScanHandsTheInstalledIdentifiersToTheCollection)
{
    OrphanStore store;
    QList<QSet<QString>> asked;
    store.setScanner([&asked](const QSet<QString>& installed) {
        asked << installed;
        return sampleOrphans();
    });
    InstalledApp app;
    app.bundleID = QStringLiteral("com.Foo.App");
    QCoro::waitFor(store.scan({app}));
    QCoro::waitFor(store.scan({}));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QSet<QString>{QStringLiteral("com.foo.app")});
    EXPECT_TRUE(asked[1].isEmpty());
    EXPECT_EQ(store.items(), sampleOrphans());
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.isScanning());
}

// Overlapping scans: only the newest publishes and clears the flag, whichever finishes first; a
// clean-up while they run stays out of the late result.
TEST(OrphanStore, OnlyTheNewestScanPublishesAndCleanedPathsStayOut)
{
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older first" : "newer first");
        OrphanStore store;
        store.setItems({sampleOrphans()[1]});
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        store.setScanner([older](const QSet<QString>&) {
            older->wait();
            return QList<Orphan>{sampleOrphans()[2]};
        });
        auto first = store.scan({});
        store.setScanner([newer](const QSet<QString>&) {
            newer->wait();
            return sampleOrphans();
        });
        auto second = store.scan({});
        store.remove({kOrphanLibrary + "/Caches/com.gone.a"});
        EXPECT_EQ(shape(store.items()).toStdString(), "b 1+0 selected") << "the old list stays while scanning";

        (olderFinishesFirst ? older : newer)->open();
        if (olderFinishesFirst) {
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
            EXPECT_EQ(shape(store.items()).toStdString(), "b 1+0 selected");
            EXPECT_TRUE(store.isScanning());
            EXPECT_FALSE(store.scanned());
        } else {
            QCoro::waitFor(std::move(second));
        }
        (olderFinishesFirst ? newer : older)->open();
        QCoro::waitFor(std::move(first));
        if (olderFinishesFirst)
            QCoro::waitFor(std::move(second));
        EXPECT_EQ(shape(store.items()).toStdString(), "a 1+1 selected, b 1+0 selected, c 0+1");
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}
