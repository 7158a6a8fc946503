// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewStore.h"
#include "core/AppPaths.h"

#include "support/TestHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks the review store on its own, with groups built by hand and no scan: progress, the saved
// finishing date, choosing items, sums, pruning after a clean-up and changing the language of the
// texts. In most tests ItemSpec rows go through specItem and specGroup into setGroups(), store
// calls follow, and flags() or ids() turn the outcome into a short list to compare. Two rules
// recur: application and information-only items can't be toggled, and the store's sums count a
// path once, even if a second item repeats it or lies inside it.
CleanTarget storeTarget(const char* path, qint64 size)
{
    CleanTarget t;
    t.url = QString::fromUtf8(path);
    t.size = size;
    return t;
}

// Shorthand for one item in a table. The tests fill it by position, so the order of the fields
// matters. What is left out gives a safe, unselected, ordinary item without targets.
struct ItemSpec {
    const char* id;
    Risk risk = Risk::safe;
    bool selected = false;
    bool info = false;
    bool app = false;
    QList<CleanTarget> targets = {};
};

// The size is the sum of the targets, so an item without targets has size 0. The app flag works by
// setting a bundle path.
ReviewItem specItem(const ItemSpec& s)
{
    ReviewItem i;
    i.id = QString::fromUtf8(s.id);
    i.risk = s.risk;
    i.selected = s.selected;
    i.infoOnly = s.info;
    if (s.app)
        i.appURL = QStringLiteral("/Applications/A.app");
    i.targets = s.targets;
    for (const CleanTarget& t : s.targets)
        i.size += t.size;
    return i;
}

ReviewGroup specGroup(const char* id, const QList<ItemSpec>& items)
{
    ReviewGroup g;
    g.id = QString::fromUtf8(id);
    for (const ItemSpec& s : items)
        g.items << specItem(s);
    return g;
}

// Selected flags of one group in item order; a group index that doesn't exist gives an empty list
// instead of a crash.
QList<bool> flags(const ReviewStore& store, int group = 0)
{
    QList<bool> out;
    for (const ReviewItem& i : store.groups().value(group).items)
        out << i.selected;
    return out;
}

// Writes one text per group, such as "g:three,nested", so groups, items and their order are
// compared at once.
QStringList ids(const ReviewStore& store)
{
    QStringList out;
    for (const ReviewGroup& g : store.groups()) {
        QStringList items;
        for (const ReviewItem& i : g.items)
            items << i.id;
        out << g.id + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

// Only done steps count: with three done and the fourth running, progress is 3/9. A store without
// steps gives 0 rather than dividing by zero.
TEST(ReviewStore, ProgressCountsDoneStepsExactly)
{
    ReviewStore store;
    EXPECT_EQ(store.progress(), 0.0);
    QList<ReviewStep> steps = ReviewStore::plan();
    ASSERT_EQ(steps.size(), 9);
    for (int i = 0; i < 3; ++i)
        steps[i].state = ReviewStep::State::done;
    steps[3].state = ReviewStep::State::running;
    store.setSteps(steps);
    EXPECT_EQ(store.progress(), 3.0 / 9.0);
}

// The first store has its own block so that it is gone before the second is built; the date must
// then come from the settings. The phase and the steps are not restored.
TEST(ReviewStore, FinishingDateSurvivesARelaunchAndAnythingElseReadsAsNone)
{
    test::TestHome home;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    {
        ReviewStore store;
        EXPECT_FALSE(store.finishedAt());
        QSignalSpy changed(&store, &ReviewStore::finishedAtChanged);
        store.setFinishedAt(when);
        EXPECT_EQ(changed.count(), 1);
    }
    ReviewStore relaunched;
    EXPECT_EQ(relaunched.finishedAt(), when);
    EXPECT_EQ(relaunched.phase(), ReviewStore::Phase::idle);
    EXPECT_TRUE(relaunched.steps().isEmpty());

    // A date written as text, two plain values and a list holding a real date: each must read as
    // no date.
    const QList<QVariant> notDates = {QStringLiteral("2024-01-01T00:00:00"), 17, true, QVariantList{when}};
    for (const QVariant& value : notDates) {
        SCOPED_TRACE(value.typeName());
        AppPaths::defaults()->setValue(QStringLiteral("reviewFinishedAt"), value);
        EXPECT_FALSE(ReviewStore().finishedAt());
    }

    // The key still holds the last wrong value here, so its absence afterwards proves that
    // clearing the date removes the entry.
    relaunched.setFinishedAt(std::nullopt);
    EXPECT_FALSE(AppPaths::defaults()->contains(QStringLiteral("reviewFinishedAt")));
}

// Each case starts from three unselected items, so a true in the result is the flip and all false
// means the call was ignored.
TEST(ReviewStore, ToggleFlipsOnlySelectableItems)
{
    struct Case {
        const char* what;
        const char* group;
        const char* item;
        QList<bool> after;
    };
    const std::vector<Case> cases = {
        {"a plain item flips", "g", "plain", {true, false, false}},
        {"an application item stays", "g", "app", {false, false, false}},
        {"an information-only item stays", "g", "info", {false, false, false}},
        {"an unknown item changes nothing", "g", "nope", {false, false, false}},
        {"an unknown group changes nothing", "x", "plain", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewStore store;
        store.setGroups({specGroup("g", {{"plain", Risk::check, false, false, false, {storeTarget("/h/p", 10)}},
                                         {"app", Risk::check, false, false, true, {storeTarget("/h/a", 20)}},
                                         {"info", Risk::check, false, true, false, {storeTarget("/h/i", 30)}}})});
        store.toggle(QString::fromUtf8(c.group), QString::fromUtf8(c.item));
        EXPECT_EQ(flags(store), c.after);
    }
}

// A group counts as fully selected when it has selectable safe items and all of them are chosen;
// check items have no say. toggleAll() then clears everything selectable. Otherwise it chooses the
// safe items and drops the rest.
TEST(ReviewStore, ToggleAllRestoresTheSafeChoiceOrClearsAFullGroup)
{
    struct Case {
        const char* what;
        QList<ItemSpec> items;
        QList<bool> after;
    };
    // In the third case s2 is missing, so both safe items end chosen and the danger item is
    // dropped. In the last, the informational item stays true and the application stays false
    // although its risk is safe.
    const std::vector<Case> cases = {
        {"only check items: never all selected, so all end unselected",
         {{"c1", Risk::check, true}, {"c2", Risk::check, false}},
         {false, false}},
        {"safe all selected and a check item too: everything selectable clears",
         {{"s1", Risk::safe, true}, {"s2", Risk::safe, true}, {"c", Risk::check, true}},
         {false, false, false}},
        {"a safe item missing: safe ones chosen, others dropped",
         {{"s1", Risk::safe, true}, {"s2", Risk::safe, false}, {"d", Risk::danger, true}},
         {true, true, false}},
        {"informational items keep their flag",
         {{"s", Risk::safe, false}, {"i", Risk::safe, true, true}, {"a", Risk::safe, false, false, true}},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewStore store;
        store.setGroups({specGroup("g", c.items)});
        store.toggleAll(QStringLiteral("g"));
        EXPECT_EQ(flags(store), c.after);
    }
}

// The group adds up item by item while the store looks at paths, so the selected sizes differ: 100
// + 40 + 7 = 147 for the group, 100 + 7 = 107 for the store, where the inner file is part of its
// folder.
TEST(ReviewStore, GroupFiguresAndStoreTotals)
{
    ReviewStore store;
    QSignalSpy totals(&store, &ReviewStore::totalChanged);
    // A folder and a file inside it, both selected; an informational item; a repeated path.
    store.setGroups({specGroup("g", {{"folder", Risk::safe, true, false, false, {storeTarget("/h/a", 100)}},
                                     {"inner", Risk::safe, true, false, false, {storeTarget("/h/a/f", 40)}},
                                     {"info", Risk::check, true, true, false, {storeTarget("/h/i", 7)}},
                                     {"again", Risk::check, false, false, false, {storeTarget("/h/a", 100)}},
                                     {"other", Risk::check, false, false, false, {storeTarget("/h/b", 5)}}})});
    const ReviewGroup& g = store.groups()[0];
    EXPECT_EQ(g.selectable().size(), 4);
    EXPECT_EQ(g.selectedSize(), 147); // item sizes as stored, the informational one included
    // True although two check items are unselected, because both safe ones are chosen.
    EXPECT_TRUE(g.allSelected());
    EXPECT_TRUE(g.anySelected());
    EXPECT_EQ(store.total(), 105);        // /h/a and /h/b; the informational item does not count
    EXPECT_EQ(store.selectedSize(), 107); // /h/a once, plus the selected informational /h/i
    EXPECT_EQ(store.selectedItems().size(), 3);
    EXPECT_EQ(totals.count(), 1);

    store.setGroups(store.groups()); // an unchanged total notifies nobody
    EXPECT_EQ(totals.count(), 1);

    // The one item is safe and selected but informational. With nothing selectable, allSelected()
    // is false, not true as for an empty list.
    ReviewGroup onlyInfo = specGroup("i", {{"x", Risk::safe, true, true}});
    EXPECT_FALSE(onlyInfo.allSelected());
    EXPECT_FALSE(onlyInfo.anySelected());
}

// A target goes when its path is cleaned or lies inside a cleaned folder, an item with its last
// target, a group with its last item; snapshots has no targets and stays. The start total is 100 +
// 20 + 3 = 123: nested lies inside /h/a, and the application's 9 isn't counted.
TEST(ReviewStore, RemovePrunesTargetsItemsAndGroups)
{
    struct Case {
        const char* what;
        QStringList cleaned;
        QStringList left;
        qint64 total;
    };
    // Cleaning /h/b leaves 123 - 20 = 103. Cleaning /h/a/in must not touch /h/a/inner, so a folder
    // has to match up to a path separator, not just as a common beginning.
    const std::vector<Case> cases = {
        {"an empty set changes nothing", {}, {"g:three,nested", "info:snapshots,app"}, 123},
        {"one of three targets", {"/h/b"}, {"g:three,nested", "info:snapshots,app"}, 103},
        {"a cleaned folder takes every target inside it", {"/h"}, {"info:snapshots,app"}, 0},
        {"\"/\" alone hits only a target that is exactly \"/\"", {"/"}, {"g:three,nested", "info:snapshots,app"}, 123},
        {"an exact text: a sibling with a longer name stays",
         {"/h/a/in"},
         {"g:three,nested", "info:snapshots,app"},
         123},
        {"all targets of both items: the group goes", {"/h/a", "/h/b", "/h/c"}, {"info:snapshots,app"}, 0},
        {"an application item goes with its bundle",
         {"/Applications/A.app"},
         {"g:three,nested", "info:snapshots"},
         123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewStore store;
        store.setGroups(
            {specGroup("g", {{"three",
                              Risk::safe,
                              true,
                              false,
                              false,
                              {storeTarget("/h/a", 100), storeTarget("/h/b", 20), storeTarget("/h/c", 3)}},
                             {"nested", Risk::safe, true, false, false, {storeTarget("/h/a/inner", 50)}}}),
             specGroup("info", {{"snapshots", Risk::check, false, true},
                                {"app", Risk::check, false, false, true, {storeTarget("/Applications/A.app", 9)}}})});
        // Created after setGroups(), so it counts what remove() signals and not the setup.
        QSignalSpy changed(&store, &ReviewStore::groupsChanged);
        QSet<QString> paths(c.cleaned.begin(), c.cleaned.end());
        store.remove(paths);
        EXPECT_EQ(ids(store), c.left);
        EXPECT_EQ(store.total(), c.total);
        if (c.cleaned.isEmpty()) {
            EXPECT_EQ(changed.count(), 0);
        }
    }
}

// The item's size follows its targets, 123 - 100 = 23, and the selected size with it. The item
// stays chosen for what is left.
TEST(ReviewStore, PartlyCleanedItemKeepsTheRestAndItsChoice)
{
    ReviewStore store;
    store.setGroups({specGroup("g", {{"three",
                                      Risk::safe,
                                      true,
                                      false,
                                      false,
                                      {storeTarget("/h/a", 100), storeTarget("/h/b", 20), storeTarget("/h/c", 3)}}})});
    store.remove({QStringLiteral("/h/a")});
    const ReviewItem& left = store.groups()[0].items[0];
    EXPECT_EQ(left.targets, (QList<CleanTarget>{storeTarget("/h/b", 20), storeTarget("/h/c", 3)}));
    EXPECT_EQ(left.size, 23);
    EXPECT_TRUE(left.selected);
    EXPECT_EQ(store.selectedSize(), 23);

    store.remove({QStringLiteral("/h/b"), QStringLiteral("/h/c")});
    EXPECT_TRUE(store.groups().isEmpty());
    EXPECT_EQ(store.phase(), ReviewStore::Phase::idle); // pruning never moves the phase
}

// remove() works by path and can't reach an item without targets; removeItem() goes by id. The
// group system held nothing else, so it disappears too.
TEST(ReviewStore, RemoveItemTakesAnIdFromEveryGroup)
{
    ReviewStore store;
    store.setGroups({specGroup("a", {{"snapshots", Risk::check, false, true}, {"keep", Risk::safe, true}}),
                     specGroup("system", {{"snapshots", Risk::check, false, true}})});
    store.remove({QStringLiteral("/anything")}); // no targets: survives every clean-up
    EXPECT_EQ(ids(store), (QStringList{"a:snapshots,keep", "system:snapshots"}));
    store.removeItem(QStringLiteral("snapshots"));
    EXPECT_EQ(ids(store), (QStringList{"a:keep"}));
}

// A language switch writes the finished review's cards again: the words come from the groups built
// anew, the choices, sizes and items from the review as the user left it.
TEST(ReviewStore, RetranslateTakesTheWordsAndKeepsTheChoices)
{
    test::TestHome home;
    ReviewStore store;
    QList<ReviewGroup> shown{specGroup("caches", {{"a", Risk::safe, true, false, false, {storeTarget("/h/a", 10)}},
                                              {"b", Risk::check, false, false, false, {storeTarget("/h/b", 20)}}}),
                             specGroup("old", {{"c", Risk::check, true}})};
    shown[0].title = QStringLiteral("캐시");
    shown[0].items[0].title = QStringLiteral("앱 캐시");
    shown[0].items[1].sub = QStringLiteral("마지막 사용 · 어제");
    shown[1].title = QStringLiteral("오래된 항목");
    store.setGroups(shown);

    // Built again in English: "b" gone from its source, "d" new, other choices and sizes.
    QList<ReviewGroup> fresh{specGroup("caches", {{"a", Risk::safe, false, false, false, {storeTarget("/h/a", 99)}},
                                              {"d", Risk::safe, true}})};
    fresh[0].title = QStringLiteral("Caches");
    fresh[0].sub = QStringLiteral("Rebuilt by apps");
    fresh[0].items[0].title = QStringLiteral("App caches");
    fresh[0].items[0].consequence = QStringLiteral("Apps rebuild them");

    QSignalSpy changed(&store, &ReviewStore::groupsChanged);
    // Groups and items are matched by id. For a, the fresh build says unselected and 99; the store
    // keeps selected and 10 and takes only the words. The new d is not added, and b, missing from
    // the fresh build, is not removed.
    store.retranslate(fresh);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ids(store), (QStringList{QStringLiteral("caches:a,b"), QStringLiteral("old:c")}));
    const ReviewGroup& caches = store.groups()[0];
    EXPECT_EQ(caches.title, QStringLiteral("Caches"));
    EXPECT_EQ(caches.sub, QStringLiteral("Rebuilt by apps"));
    EXPECT_EQ(caches.items[0].title, QStringLiteral("App caches"));
    EXPECT_EQ(caches.items[0].consequence, QStringLiteral("Apps rebuild them"));
    EXPECT_TRUE(caches.items[0].selected);
    EXPECT_EQ(caches.items[0].size, 10);
    // Nothing new to say for what the fresh build lacks: its words stay.
    EXPECT_EQ(caches.items[1].sub, QStringLiteral("마지막 사용 · 어제"));
    // The whole group is missing from the fresh build, so even its title stays in the former
    // language.
    EXPECT_EQ(store.groups()[1].title, QStringLiteral("오래된 항목"));
    EXPECT_EQ(flags(store), (QList<bool>{true, false}));
}
