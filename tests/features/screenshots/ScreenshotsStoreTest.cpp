// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/screenshots/ScreenshotsStore.h"

#include "support/Gate.h"
#include "support/Spin.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;
using test::Gate;

namespace {

Shot shot(const QString& path, const QDateTime& date = {}, bool selected = false)
{
    Shot s;
    s.url = path;
    s.date = date;
    s.size = 1000;
    s.selected = selected;
    return s;
}

QStringList storedShotPaths(const QList<Shot>& shots)
{
    QStringList out;
    for (const Shot& s : shots)
        out << s.url;
    return out;
}

QDateTime at(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

} // namespace

// The date titles, seen from a fixed now, in the local time zone.
TEST(ScreenshotsStore, DateGroups)
{
    const struct {
        const char* what;
        QDateTime now;
        QDateTime date;
        QString title;
    } cases[] = {
        {"today", at(2024, 5, 20, 18), at(2024, 5, 20, 0), L("오늘")},
        {"yesterday", at(2024, 5, 20, 8), at(2024, 5, 19, 23), L("어제")},
        {"3 days", at(2024, 5, 20), at(2024, 5, 17), L("이번 주")},
        {"6 days and a bit", at(2024, 5, 20, 12), at(2024, 5, 14, 11), L("이번 주")},
        {"7 whole days", at(2024, 5, 20, 12), at(2024, 5, 13, 12), L("이번 달")},
        {"8 days, this month", at(2024, 5, 20), at(2024, 5, 12), L("이번 달")},
        {"5 days, last month", at(2024, 6, 3), at(2024, 5, 29), L("이번 주")},
        {"an earlier month", at(2024, 6, 20), at(2024, 4, 2), Fmt::formatters().month(at(2024, 4, 2))},
        {"a year ago, same month", at(2024, 6, 20), at(2023, 6, 25), Fmt::formatters().month(at(2023, 6, 25))},
    };
    for (const auto& c : cases) {
        ScreenshotsStore store;
        store.setShots({shot(QStringLiteral("/h/Desktop/a.png"), c.date)});
        const auto groups = store.groups(c.now);
        ASSERT_EQ(groups.size(), 1) << c.what;
        EXPECT_EQ(groups[0].title, c.title) << c.what;
    }
    EXPECT_NE(Fmt::formatters().month(at(2024, 4, 2)), Fmt::formatters().month(at(2024, 5, 2)));

    // Titles in order of first use, each with its paths in list order.
    ScreenshotsStore store;
    store.setShots({shot("/a", at(2024, 5, 20, 9)), shot("/b", at(2024, 5, 20, 8)), shot("/c", at(2024, 5, 17)),
                    shot("/d", at(2024, 4, 30)), shot("/e", at(2024, 4, 2)), shot("/f", at(2024, 3, 1))});
    const auto groups = store.groups(at(2024, 5, 20, 10));
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0], (ScreenshotsStore::DateGroup{L("오늘"), {"/a", "/b"}}));
    EXPECT_EQ(groups[1], (ScreenshotsStore::DateGroup{L("이번 주"), {"/c"}}));
    EXPECT_EQ(groups[2].ids, (QStringList{"/d", "/e"}));
    EXPECT_EQ(groups[3].ids, QStringList{"/f"});
}

TEST(ScreenshotsStore, RemoveAndSelect)
{
    const QList<Shot> shots{shot("/h/Desktop/a.png", {}, true), shot("/h/Pictures/Captures/b.png"),
                            shot("/h/Desktop/c.png"), shot("/h/Desktop Extra/d.png")};
    const struct {
        const char* what;
        QSet<QString> removed;
        QStringList kept;
    } cases[] = {
        {"the Desktop itself", {"/h/Desktop"}, {"/h/Pictures/Captures/b.png", "/h/Desktop Extra/d.png"}},
        {"the root is never an ancestor", {"/"}, storedShotPaths(shots)},
        {"one file",
         {"/h/Desktop/c.png"},
         {"/h/Desktop/a.png", "/h/Pictures/Captures/b.png", "/h/Desktop Extra/d.png"}},
        {"nothing", {}, storedShotPaths(shots)},
    };
    for (const auto& c : cases) {
        ScreenshotsStore store;
        store.setShots(shots);
        QSignalSpy changed(&store, &ScreenshotsStore::shotsChanged);
        store.remove(c.removed);
        EXPECT_EQ(storedShotPaths(store.shots()), c.kept) << c.what;
        EXPECT_EQ(changed.size(), c.kept.size() == shots.size() ? 0 : 1) << c.what;
        if (store.shots().first().url == shots.first().url) {
            EXPECT_TRUE(store.shots().first().selected) << "the choice of what stays is kept";
        }
    }

    ScreenshotsStore store;
    store.setShots(shots);
    store.toggle("/h/Desktop/c.png");
    store.toggle("/nowhere");
    EXPECT_TRUE(store.shots()[2].selected);
    store.setSelected({"/h/Desktop/a.png", "/h/Pictures/Captures/b.png"}, false);
    EXPECT_FALSE(store.shots()[0].selected);
    EXPECT_FALSE(store.shots()[1].selected);
    EXPECT_TRUE(store.shots()[2].selected);
}

// An older scan that lands late must not put back what a newer one or a clean-up took away.
TEST(ScreenshotsStore, OnlyTheNewestScanPublishesAndCleanedPathsStayOut)
{
    ScreenshotsStore store;
    auto older = std::make_shared<Gate>();
    auto newer = std::make_shared<Gate>();
    std::atomic<int> calls{0};
    store.setScanner([older, newer, &calls] {
        const int n = ++calls;
        (n == 1 ? older : newer)->wait();
        return n == 1 ? QList<Shot>{shot("/h/Desktop/trashed.png"), shot("/h/Desktop/kept.png")}
                      : QList<Shot>{shot("/h/Desktop/trashed.png"), shot("/h/Desktop/new.png")};
    });
    auto first = store.scan();
    ASSERT_TRUE(test::spinUntil([&] { return calls == 1; }));
    auto second = store.scan();
    store.remove({QStringLiteral("/h/Desktop/trashed.png")});

    older->open();
    EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
    EXPECT_TRUE(store.shots().isEmpty()) << "the older result is dropped";
    EXPECT_TRUE(store.isScanning());
    newer->open();
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(storedShotPaths(store.shots()), QStringList{"/h/Desktop/new.png"});
    EXPECT_TRUE(store.scanned());
    EXPECT_FALSE(store.isScanning());
}

// A path is asked for once while the process lives, whether its picture came or not.
TEST(ScreenshotsStore, EachThumbnailIsRequestedOnce)
{
    ScreenshotsStore store;
    std::atomic<int> made{0};
    auto gate = std::make_shared<Gate>();
    store.setThumbMaker([&made, gate](const QString& path, qreal) {
        ++made;
        gate->wait();
        return path.endsWith(QLatin1String(".png")) ? QImage(168, 104, QImage::Format_RGB32) : QImage();
    });
    const Shot good = shot("/h/Desktop/a.png");
    const Shot bad = shot("/h/Desktop/b.heic");
    QSignalSpy ready(&store, &ScreenshotsStore::thumbReady);
    store.thumb(good);
    store.thumb(good);
    store.thumb(bad);
    EXPECT_EQ(store.thumbsPending(), 2);
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return store.thumbsPending() == 0; }));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(ready.size(), 2);
    EXPECT_FALSE(store.thumbs().value(good.url).isNull());
    ASSERT_TRUE(store.thumbs().contains(bad.url));
    EXPECT_TRUE(store.thumbs().value(bad.url).isNull()) << "a failure is kept: the tile shows the file icon";
    store.thumb(bad);
    EXPECT_EQ(store.thumbsPending(), 0);
    EXPECT_EQ(made, 2);
}

TEST(ScreenshotsStore, OneCollectionAtATime)
{
    ScreenshotsStore store;
    QSignalSpy changed(&store, &ScreenshotsStore::gatheringChanged);
    EXPECT_TRUE(store.beginGathering());
    EXPECT_FALSE(store.beginGathering());
    store.endGathering();
    EXPECT_TRUE(store.beginGathering());
    EXPECT_EQ(changed.size(), 3);
}
