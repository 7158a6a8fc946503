// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/CategoryStore.h"
#include "features/addons/AddonStore.h"
#include "features/extras/ExtraStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks what the stores do with their lists once a set of paths has been cleaned. The first test
// fixes the rule for when a path counts as cleaned; the others fill a store by hand, call remove
// with such a set and look at what is left. The stores differ in what they let go: some shrink an
// entry file by file, while add-ons stay whole until all their targets are gone. Nothing is read
// from or deleted on disk, so the paths are plain text.
CleanTarget removalTarget(const char* path, qint64 size = 1)
{
    CleanTarget t;
    t.url = QString::fromUtf8(path);
    t.size = size;
    return t;
}

QSet<QString> pathSet(std::initializer_list<const char*> list)
{
    QSet<QString> s;
    for (const char* p : list)
        s.insert(QString::fromUtf8(p));
    return s;
}

} // namespace

TEST(StoreRemoval, APathGoesWhenItOrAFolderAboveItWasCleaned)
{
    struct Case {
        const char* path;
        std::initializer_list<const char*> cleaned;
        bool covered;
    };
    // Coverage runs downwards only: cleaning /Users takes /Users/ann/x/y/z with it, but cleaning
    // /Users/ann/x/y leaves its parent /Users/ann/x uncovered. Whole path components must match,
    // so /Users/an says nothing about /Users/ann.
    const Case cases[] = {
        {"/Users/ann/x", {"/Users/ann"}, true},
        {"/Users/ann/x", {"/Users/ann/x"}, true},
        {"/Users/ann/x/y/z", {"/Users"}, true},
        {"/Users/ann/x", {"/Users/an"}, false},    // a shared prefix is no ancestor
        {"/ab", {"/a"}, false},
        {"/Users/ann/x", {"/"}, false},            // the root is never looked up as an ancestor
        {"/", {"/"}, true},                        // but a path that is the root itself matches
        {"/Users/ann/x", {"/Users/ann/x/y"}, false},
        {"/Users/ann/x", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryStore::isCovered(QString::fromUtf8(c.path), pathSet(c.cleaned)), c.covered) << c.path;
}

TEST(StoreRemoval, OrphansKeepWhatIsLeftAndGoWhenNothingIs)
{
    OrphanStore store;
    Orphan withData;
    withData.bundleID = QStringLiteral("com.gone.a");
    withData.files = {removalTarget("/h/Library/Caches/com.gone.a")};
    // A kept target is enough to hold the entry in the list after its files are gone.
    withData.kept = {removalTarget("/h/Library/Application Support/A")};
    withData.selected = true;
    Orphan filesOnly;
    filesOnly.bundleID = QStringLiteral("com.gone.b");
    filesOnly.files = {removalTarget("/h/Library/Caches/com.gone.b/x"), removalTarget("/h/Library/Logs/B")};

    store.setItems({withData, filesOnly});
    // The one folder covers a file of each orphan. The first is left with no files but one kept
    // target, the second with its log folder, so both stay.
    store.remove(pathSet({"/h/Library/Caches"}));
    ASSERT_EQ(store.items().size(), 2);
    EXPECT_TRUE(store.items()[0].files.isEmpty());
    EXPECT_TRUE(store.items()[0].selected); // untouched
    EXPECT_EQ(store.items()[1].files.size(), 1);

    // Attached after the first removal, so it counts only what the repeated one emits.
    QSignalSpy changed(&store, &OrphanStore::itemsChanged);
    store.remove(pathSet({"/h/Library/Caches"})); // the same set again changes nothing
    EXPECT_EQ(changed.count(), 0);

    // Takes the last file of one orphan and the last kept target of the other, which empties the
    // list.
    store.remove(pathSet({"/h/Library/Logs/B", "/h/Library/Application Support/A"}));
    EXPECT_TRUE(store.items().isEmpty());
}

TEST(StoreRemoval, ExtrasDropCleanedInstallersCopiesAndSetsThatProveNothing)
{
    ExtraStore store;
    BigInstaller installer;
    installer.url = QStringLiteral("/h/Downloads/Install macOS.app");
    store.setInstallers({installer});
    // The first path is the copy to keep, the list holds the extras. A set is useful only while it
    // has both.
    const DuplicateSet twoCopies{QStringLiteral("/h/Documents/a.pdf"),
                                 {QStringLiteral("/h/Downloads/a.pdf"), QStringLiteral("/h/Desktop/a.pdf")}, 10};
    const DuplicateSet keepGoes{QStringLiteral("/h/Old/b.pdf"), {QStringLiteral("/h/Downloads/b.pdf")}, 10};
    const DuplicateSet lastCopyGoes{QStringLiteral("/h/Documents/c.pdf"), {QStringLiteral("/h/Desktop/c.pdf")}, 10};
    store.setDuplicates({twoCopies, keepGoes, lastCopyGoes});

    // The first set loses its copy in Downloads and keeps the one on the Desktop. The second loses
    // its kept file along with its extra, and the third keeps its file but has no extra left, so
    // both sets go. The installer goes with the Downloads folder above it.
    store.remove(pathSet({"/h/Downloads", "/h/Old", "/h/Desktop/c.pdf"}));

    EXPECT_TRUE(store.installers().isEmpty());
    ASSERT_EQ(store.duplicates().size(), 1);
    EXPECT_EQ(store.duplicates()[0].keep, twoCopies.keep);
    EXPECT_EQ(store.duplicates()[0].extras, QList<QString>{QStringLiteral("/h/Desktop/a.pdf")});
}

TEST(StoreRemoval, AddOnsGoOnlyWhenEveryTargetWasCleaned)
{
    AddonStore store;
    MediaAddon product;
    product.name = QStringLiteral("Product");
    // Three targets in three different folders, so that a removal can hit one and miss the others.
    product.targets = {QStringLiteral("/L/Plug-Ins/FxPlug/P.fxplug"), QStringLiteral("/L/Application Support/P"),
                       QStringLiteral("/L/Preferences/p.plist")};
    MediaAddon templates;
    templates.name = QStringLiteral("Titles");
    templates.targets = {QStringLiteral("/h/Movies/Motion Templates.localized/Titles.localized/Pack")};
    AddonVendor maker{QStringLiteral("Maker"), {product}};
    AddonVendor generic{QStringLiteral("Templates"), {templates}};
    store.setVendors({maker, generic});
    // Leftovers follow another rule than add-ons: their files drop out one at a time, and the
    // group goes with the last of them.
    ManagerLeftovers leftovers{QStringLiteral("Manager"),
                               {AddonLeftover{QStringLiteral("/L/Manager/a"), 1, Risk::safe, {}, true},
                                AddonLeftover{QStringLiteral("/L/Manager/b"), 1, Risk::safe, {}, true}}};
    store.setLeftovers({leftovers});
    TemplateIssue issue;
    issue.level = TemplateIssue::Level::problem;
    store.setIssues({issue});

    // One of three files moved: the product stays with all three; the template pack's folder moved.
    store.remove(pathSet({"/L/Preferences/p.plist", "/h/Movies/Motion Templates.localized", "/L/Manager/a"}));
    // The vendor of the template pack is gone too, because its only add-on went.
    ASSERT_EQ(store.vendors().size(), 1);
    EXPECT_EQ(store.vendors()[0].items[0].targets.size(), 3);
    EXPECT_EQ(store.leftovers()[0].files.size(), 1);

    // Preferences is named again because the product still lists its settings file after the first
    // removal. This time one set covers all three targets.
    store.remove(pathSet({"/L/Plug-Ins", "/L/Application Support", "/L/Preferences", "/L/Manager/b"}));
    EXPECT_TRUE(store.vendors().isEmpty());
    EXPECT_TRUE(store.leftovers().isEmpty());
    EXPECT_EQ(store.problems(), 1); // the diagnosis is not touched by removals
}

TEST(StoreRemoval, ReviewItemsShrinkToTheirRemainingTargets)
{
    ReviewStore store;
    ReviewItem three;
    three.id = QStringLiteral("three");
    three.targets = {removalTarget("/h/a", 100), removalTarget("/h/b", 20), removalTarget("/h/c", 3)};
    // The sum of the three targets, 100 + 20 + 3. The checks below expect it to be worked out
    // again as targets go.
    three.size = 123;
    three.selected = true;
    ReviewItem nested;
    nested.id = QStringLiteral("nested");
    // Lies inside /h/a, a target of the other item. Adding its 50 to the total would give 173
    // instead of 123.
    nested.targets = {removalTarget("/h/a/inner", 50)};
    ReviewItem snapshots;
    snapshots.id = QStringLiteral("snapshots");
    ReviewGroup group;
    group.id = QStringLiteral("g");
    group.items = {three, nested};
    ReviewGroup info;
    info.id = QStringLiteral("info");
    info.items = {snapshots};
    store.setGroups({group, info});
    EXPECT_EQ(store.total(), 123); // the file inside /h/a is counted once, with its folder

    QSignalSpy changed(&store, &ReviewStore::groupsChanged);
    // An empty set must not emit a change, or views would be told to update for nothing.
    store.remove({});
    EXPECT_EQ(changed.count(), 0);

    // Drops the 20 of /h/b, so both the item and the total go from 123 to 103. The item keeps its
    // selection.
    store.remove(pathSet({"/h/b"}));
    const ReviewItem& left = store.groups()[0].items[0];
    EXPECT_EQ(left.targets.size(), 2);
    EXPECT_EQ(left.size, 103);
    EXPECT_TRUE(left.selected);
    EXPECT_EQ(store.total(), 103);

    // Cleaning /h/a also covers /h/a/inner, so the nested item goes in the same call as the last
    // two targets of the first.
    store.remove(pathSet({"/h/a", "/h/c"}));
    ASSERT_EQ(store.groups().size(), 1); // the group went with its last items
    EXPECT_EQ(store.groups()[0].id, QStringLiteral("info"));
    EXPECT_EQ(store.groups()[0].items.size(), 1); // an item without targets survives every removal
    EXPECT_EQ(store.total(), 0);
}
