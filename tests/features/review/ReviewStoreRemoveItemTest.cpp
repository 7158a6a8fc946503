// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks that removing an item by id takes it out of every group, and that the groups, the total
// and the signals follow. Three groups are built from pathItem, two of them holding the same id
// with different paths, and the store is read after one removal that matches and one that doesn't.
ReviewItem pathItem(const char* id, const char* path, qint64 size)
{
    ReviewItem i;
    i.id = QString::fromUtf8(id);
    CleanTarget t;
    t.url = QString::fromUtf8(path);
    t.size = size;
    i.targets = {t};
    i.size = size;
    return i;
}

} // namespace

// An item goes from every group that lists it; a group left empty goes with it; totals follow.
TEST(ReviewStoreRemoveItem, DropsTheItemEverywhereAndRecounts)
{
    ReviewStore store;
    ReviewGroup system{QStringLiteral("system"),        {}, {}, {}, ReviewGroup::Tone::accent,
                       {pathItem("snapshots", "/s", 0)}};
    ReviewGroup mixed{QStringLiteral("mixed"),
                      {},
                      {},
                      {},
                      ReviewGroup::Tone::accent,
                      {pathItem("a", "/h/a", 100), pathItem("snapshots", "/h/s", 20)}};
    ReviewGroup other{QStringLiteral("other"), {}, {}, {}, ReviewGroup::Tone::accent, {pathItem("b", "/h/b", 3)}};
    store.setGroups({system, mixed, other});
    // 0 + 100 + 20 + 3, as no path here lies inside another.
    ASSERT_EQ(store.total(), 123);
    QSignalSpy totals(&store, &ReviewStore::totalChanged);

    store.removeItem(QStringLiteral("snapshots"));
    ASSERT_EQ(store.groups().size(), 2);
    EXPECT_EQ(store.groups()[0].id, QStringLiteral("mixed"));
    EXPECT_EQ(store.groups()[0].items.size(), 1);
    EXPECT_EQ(store.groups()[1].id, QStringLiteral("other"));
    EXPECT_EQ(store.total(), 103);
    // The id leaves two groups, yet the total is announced once.
    EXPECT_EQ(totals.count(), 1);

    // Created after the first removal, so it counts the second alone.
    QSignalSpy groups(&store, &ReviewStore::groupsChanged);
    store.removeItem(QStringLiteral("unknown"));
    EXPECT_EQ(groups.count(), 0) << "nothing to remove, nothing changes";
}
