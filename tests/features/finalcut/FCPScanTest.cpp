// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPScan.h"

#include "core/Localization.h"

#include "support/FCPFixtures.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Runs the Final Cut library scan on folder trees built in a test home. The stages are tested one
// by one: walkMovies() proposes paths, keep() filters them, analyze() turns one library folder
// into targets and sizes per kind, and collect() joins a search result with the walk and sorts the
// measured libraries. The cases build their trees from paths relative to the home, such as kLib,
// and h.path() makes them absolute for the scan. The small helpers flatten target lists for
// comparison and check that no target lies outside its library.
const QString kLib = QStringLiteral("Movies/Film.fcpbundle");

// Keeps the order of the list, so a comparison through this helper also pins the order in which
// analyze() adds targets.
QStringList targetUrls(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url;
    return out;
}

// Keeps the last path component alone, which hides the folder an item came from; cases where that
// folder matters compare targetUrls() instead.
QStringList targetNames(const QList<CleanTarget>& targets)
{
    QStringList out;
    for (const CleanTarget& t : targets)
        out << t.url.section(QLatin1Char('/'), -1);
    return out;
}

// Every target lies inside the library once its links are resolved (the item itself, a link or
// not, is what moves).
void expectInside(const FCPLibrary& lib)
{
    // Both sides are compared in resolved form, so a home reached through a link does not cause a
    // false mismatch. The library has to exist, because canonicalFilePath() returns an empty
    // string for a missing path.
    const QString real = QFileInfo(lib.url).canonicalFilePath();
    for (const auto& list : lib.targets)
        for (const CleanTarget& t : list) {
            // path() drops the last component before the links are resolved, so a target that is
            // itself a link is judged by where it sits, not by where it points.
            const QString parent = QFileInfo(QFileInfo(t.url).path()).canonicalFilePath();
            // The added slash is what tells a child from a sibling: without it, "Film.fcpbundle
            // Backup" would pass as lying inside "Film.fcpbundle".
            EXPECT_TRUE(parent == real || parent.startsWith(real + QLatin1Char('/'))) << qPrintable(t.url);
        }
}

} // namespace

TEST(FCPScan, KindsKeepTheirOrderRawValuesAndFolders)
{
    QStringList raws;
    for (FCPKind kind : FCPKinds::allCases) {
        raws << FCPKinds::raw(kind);
        EXPECT_EQ(FCPKinds::fromRaw(FCPKinds::raw(kind)), kind);
        EXPECT_FALSE(FCPKinds::label(kind).isEmpty());
    }
    // One list comparison pins both the spelling of the raw values and the order of allCases.
    EXPECT_EQ(raws, (QStringList{"render", "analysis", "proxy", "optimized"}));
    // The lookup respects case: "Render" is no raw value, and the answer is nullopt instead of a
    // fallback kind.
    EXPECT_EQ(FCPKinds::fromRaw(QStringLiteral("Render")), std::nullopt);
    EXPECT_EQ(FCPKinds::folder(FCPKind::optimized), QStringLiteral("Transcoded Media/High Quality Media"));
}

TEST(FCPScan, MoviesWalkTakesTwoLevelsAndOnlyTheExactExtension)
{
    test::TestHome h;
    h.dir(QStringLiteral("Movies/A.fcpbundle"));
    h.dir(QStringLiteral("Movies/Projects/B.fcpbundle"));
    // Levels count from Movies: A is on the first, B on the second, and C on the third, which is
    // out of reach.
    h.dir(QStringLiteral("Movies/Projects/Deeper/C.fcpbundle"));
    h.dir(QStringLiteral("Movies/.hidden/D.fcpbundle"));
    h.dir(QStringLiteral("Movies/.E.fcpbundle"));
    // The extension is matched with its case, so this is an ordinary folder to the walk. It is
    // entered instead of listed, and F turns up on the second level.
    h.dir(QStringLiteral("Movies/Upper.FCPBUNDLE/F.fcpbundle"));
    h.file(QStringLiteral("Movies/G.fcpbundle"));
    h.file(QStringLiteral("Movies/clip.mov"));
    QStringList found = FCPScan::walkMovies(h.root());
    // The order of the walk is not under test here, so the result is sorted before it is compared
    // with an alphabetical list.
    found.sort();
    // A file with the name is a candidate here; the filter drops it.
    EXPECT_EQ(found,
              (QStringList{h.path("Movies/A.fcpbundle"), h.path("Movies/G.fcpbundle"),
                           h.path("Movies/Projects/B.fcpbundle"), h.path("Movies/Upper.FCPBUNDLE/F.fcpbundle")}));
    // A home that does not exist yields an empty list, not an error.
    EXPECT_TRUE(FCPScan::walkMovies(h.path(QStringLiteral("nobody"))).isEmpty());
}

TEST(FCPScan, FilterKeepsExistingLibrariesOutsideTrashAndCloudOnce)
{
    test::TestHome h;
    // "make" creates the folder, and "kept" says whether keep() must return it. The "./" row
    // creates nothing because the first row already made that folder, so it is dropped as a
    // duplicate and not as a missing path.
    const struct {
        const char* rel;
        bool make;
        bool kept;
    } cases[] = {
        {"Movies/A.fcpbundle", true, true},
        {"Movies/./A.fcpbundle", false, false}, // the same cleaned path: the first one wins
        {"Movies/Missing.fcpbundle", false, false},
        {".Trash/Old.fcpbundle", true, false},
        {"Media/.Trashes/501/Old.fcpbundle", true, false},
        {"Media/.Trash-1000/files/Old.fcpbundle", true, false},
        {"Media/.Trash/1000/files/Old.fcpbundle", true, false},
        {".local/share/Trash/files/Old.fcpbundle", true, false},
        {"Library/CloudStorage/Drive/Shared.fcpbundle", true, false},
        {"Dropbox/Team.fcpbundle", true, false},
        {"OneDrive - Studio/Team.fcpbundle", true, false},
        {"Projects/B.fcpbundle", true, true},
    };
    QStringList candidates;
    QStringList expected;
    for (const auto& c : cases) {
        const QString rel = QString::fromUtf8(c.rel);
        if (c.make)
            h.dir(rel);
        // Plain concatenation hands the "./" of the second row to keep() as written.
        candidates << h.root() + QLatin1Char('/') + rel;
        // Expected paths are gathered in candidate order, so the final comparison also requires
        // keep() to preserve the order of its input.
        if (c.kept)
            expected << candidates.last();
    }
    // This is a regular file with a library's name. It joins the candidates but not the expected
    // list, so existing is not enough: the path must lead to a folder.
    h.file(QStringLiteral("Movies/File.fcpbundle"));
    candidates << h.path(QStringLiteral("Movies/File.fcpbundle"));
    // A link to a library counts: links are followed.
    const QString linked =
        h.symlink(QStringLiteral("Movies/Linked.fcpbundle"), h.path(QStringLiteral("Projects/B.fcpbundle")));
    // The library behind this link is already among the candidates, and both are expected back.
    // Duplicates are therefore recognised by cleaned path, not by the folder a link resolves to.
    candidates << linked;
    expected << linked;
    EXPECT_EQ(FCPScan::keep(candidates), expected);
}

TEST(FCPScan, HomeTrashOutsideHiddenFoldersIsSkippedToo)
{
    test::TestHome h;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    // With the data home moved here, the home trash becomes Data/Trash, a path without a hidden
    // folder. A filter that looked just for dot folders or ".local/share" would let the old
    // library through.
    qputenv("XDG_DATA_HOME", QFile::encodeName(h.dir(QStringLiteral("Data"))));
    const QString trashed = h.dir(QStringLiteral("Data/Trash/files/Old.fcpbundle"));
    const QString kept = h.dir(QStringLiteral("Data/Projects/New.fcpbundle"));
    EXPECT_EQ(FCPScan::keep({trashed, kept}), QStringList{kept});
    qputenv("XDG_DATA_HOME", before);
}

TEST(FCPScan, ProxiesAndOptimisedMediaNeedTheirSourcePerFolder)
{
    test::TestHome h;
    const QString event = kLib + QStringLiteral("/Day 1");
    // Keys ignore case and extension; a source must be no link and hold blocks.
    test::fcpOriginals(h, event, {QStringLiteral("clip.MOV"), QStringLiteral("Empty.mov")});
    // Replaces the original written above with an empty file. The name still matches, but the
    // source holds no blocks, so the proxy called Empty.mov must not count as replaceable.
    h.file(event + QStringLiteral("/Original Media/Empty.mov"), QByteArray());
    h.symlink(event + QStringLiteral("/Original Media/Linked.mov"), h.path(QStringLiteral("Elsewhere/Linked.mov")));
    h.file(QStringLiteral("Elsewhere/Linked.mov"));
    h.symlink(event + QStringLiteral("/Original Media/Dangling.mov"), h.path(QStringLiteral("gone.mov")));
    // Of these four proxies one qualifies: Clip.mov pairs with clip.MOV. The sources of the others
    // are an empty file, a link to a real file and a dangling link.
    test::fcpMedia(h, event, FCPKind::proxy,
                   {QStringLiteral("Clip.mov"), QStringLiteral("Empty.mov"), QStringLiteral("Linked.mov"),
                    QStringLiteral("Dangling.mov")});
    test::fcpMedia(h, event, FCPKind::optimized, {QStringLiteral("clip.mov")});
    // Two skipped items in one folder and one in another: two offline folders.
    const QString other = kLib + QStringLiteral("/Day 2");
    // Day 2 has no originals at all. The clip.MOV in Day 1 must not vouch for this proxy, since
    // sources are looked up within the same event.
    test::fcpMedia(h, other, FCPKind::proxy, {QStringLiteral("Clip.mov")});
    // The library itself is a folder too; its own sources do not serve the events.
    test::fcpOriginals(h, kLib, {QStringLiteral("Root.mov")});
    test::fcpMedia(h, kLib, FCPKind::optimized, {QStringLiteral("Root.mov")});

    const FCPLibrary lib = FCPScan::analyze(h.path(kLib));
    EXPECT_EQ(targetNames(lib.targets.value(FCPKind::proxy)), QStringList{"Clip.mov"});
    // The list is not sorted first, so the library's own folder must come before those of its
    // events.
    EXPECT_EQ(targetUrls(lib.targets.value(FCPKind::optimized)),
              (QStringList{h.path(kLib + "/Transcoded Media/High Quality Media/Root.mov"),
                           h.path(event + "/Transcoded Media/High Quality Media/clip.mov")}));
    // Day 1 leaves out three proxies and Day 2 one, but a folder counts once however many items it
    // skips: 1 + 1 = 2.
    EXPECT_EQ(lib.offlineEvents, 2);
    // One proxy was accepted, so the total of the kind must equal the size of that target; skipped
    // proxies add nothing to it.
    EXPECT_EQ(lib.sizes.value(FCPKind::proxy), lib.targets.value(FCPKind::proxy).first().size);
    EXPECT_GT(lib.sizes.value(FCPKind::proxy), 0);
    expectInside(lib);
}

TEST(FCPScan, RenderAndAnalysisTakeEveryEntryWholeAndZeroBytesToo)
{
    test::TestHome h;
    test::fcpRenderFolders(h, kLib, 2, 10000);
    h.file(kLib + QStringLiteral("/Render Files/empty.mov"), QByteArray());
    // Expected in neither the targets nor the sizes: the Finder's bookkeeping file is the
    // exception to taking every entry.
    h.file(kLib + QStringLiteral("/Render Files/.DS_Store"));
    h.file(kLib + QStringLiteral("/Event/Analysis Files/Stabilization Files/a.stab"), 9000);
    // An empty cache folder adds no entry.
    test::fcpMedia(h, kLib + QStringLiteral("/Event"), FCPKind::proxy, {});

    const FCPLibrary lib = FCPScan::analyze(h.path(kLib));
    QStringList render = targetNames(lib.targets.value(FCPKind::render));
    render.sort();
    // The folder is one target, not one per file inside it. It sorts before "empty.mov" because
    // upper-case letters compare lower.
    EXPECT_EQ(render, (QStringList{"High Quality Media", "empty.mov"}));
    EXPECT_EQ(targetNames(lib.targets.value(FCPKind::analysis)), QStringList{"Stabilization Files"});
    qint64 sum = 0;
    for (const CleanTarget& t : lib.targets.value(FCPKind::render))
        sum += t.size;
    EXPECT_EQ(lib.sizes.value(FCPKind::render), sum);
    // The size of the kind equals the disk usage of the folder alone, so empty.mov is listed as a
    // target yet adds zero bytes.
    EXPECT_EQ(lib.sizes.value(FCPKind::render), test::duBytes(h.path(kLib + "/Render Files/High Quality Media")));
    // A kind without items has no key at all. Callers can tell it from a kind whose items take no
    // space, which is present with the value 0, as the second home below shows.
    EXPECT_FALSE(lib.sizes.contains(FCPKind::proxy));
    EXPECT_EQ(lib.totalAll(), lib.sizes.value(FCPKind::render) + lib.sizes.value(FCPKind::analysis));

    test::TestHome zero;
    zero.file(kLib + QStringLiteral("/Render Files/zero.mov"), QByteArray());
    const FCPLibrary empty = FCPScan::analyze(zero.path(kLib));
    ASSERT_TRUE(empty.sizes.contains(FCPKind::render));
    EXPECT_EQ(empty.sizes.value(FCPKind::render), 0);
    EXPECT_EQ(empty.targets.value(FCPKind::render).size(), 1);
}

TEST(FCPScan, LinksNeverLeadACacheFolderOutOfItsLibrary)
{
    test::TestHome h;
    // A sibling that shares the library's name as a prefix, as a backup copy does.
    const QString backup = QStringLiteral("Movies/Film.fcpbundle Backup");
    // The backup gets its own original, proxy and render file, so a scan that followed one of the
    // links below would have something to report.
    test::fcpOriginals(h, backup, {QStringLiteral("Clip.mov")});
    test::fcpMedia(h, backup, FCPKind::proxy, {QStringLiteral("Clip.mov")});
    test::fcpMedia(h, backup, FCPKind::render, {QStringLiteral("r.mov")});
    // The library holds a matching original, so the missing proxy entry checked below cannot be
    // put down to a missing source; it has to come from refusing the link.
    test::fcpOriginals(h, kLib, {QStringLiteral("Clip.mov")});
    // The link replaces the parent of the proxy folder, not the proxy folder itself, so a link
    // halfway down the path has to be noticed as well.
    h.symlink(kLib + QStringLiteral("/Transcoded Media"), h.path(backup + QStringLiteral("/Transcoded Media")));
    h.symlink(kLib + QStringLiteral("/Render Files"), h.path(backup + QStringLiteral("/Render Files")));
    // A linked event folder is no root, and a cache folder that is a link inside the library is
    // refused too.
    h.symlink(kLib + QStringLiteral("/Linked Event"), h.path(backup));
    // A real event beside the linked one shows that a refused link does not end the scan: kept.mov
    // must still be found.
    test::fcpMedia(h, kLib + QStringLiteral("/Event"), FCPKind::render, {QStringLiteral("kept.mov")});
    h.symlink(kLib + QStringLiteral("/Event/Analysis Files"), h.path(kLib + QStringLiteral("/Event/Render Files")));

    const FCPLibrary lib = FCPScan::analyze(h.path(kLib));
    EXPECT_EQ(targetUrls(lib.targets.value(FCPKind::render)),
              QStringList{h.path(kLib + QStringLiteral("/Event/Render Files/kept.mov"))});
    EXPECT_FALSE(lib.targets.contains(FCPKind::proxy));
    EXPECT_FALSE(lib.targets.contains(FCPKind::analysis));
    expectInside(lib);
}

TEST(FCPScan, HostileLibrariesNeitherCrashNorReachOutside)
{
    test::TestHome h;
    // A ".fcpbundle" that is a file.
    h.file(QStringLiteral("Movies/File.fcpbundle"), 8192);
    // analyze() is called directly, without keep() in front of it, so it has to cope with a path
    // that is no folder by itself.
    const FCPLibrary file = FCPScan::analyze(h.path(QStringLiteral("Movies/File.fcpbundle")));
    EXPECT_TRUE(file.targets.isEmpty());
    EXPECT_EQ(file.totalAll(), 0);

    // Names with a newline, an unreadable event and a dangling source link, all in one library.
    const QString odd = QStringLiteral("Movies/Odd\nName.fcpbundle");
    h.file(odd + QStringLiteral("/Render Files/frame\n1.mov"), 8192);
    const QString locked = odd + QStringLiteral("/Locked");
    test::fcpOriginals(h, locked, {QStringLiteral("Clip.mov")});
    test::fcpMedia(h, locked, FCPKind::proxy, {QStringLiteral("Clip.mov")});
    test::fcpMedia(h, locked, FCPKind::render, {QStringLiteral("r.mov")});
    h.symlink(odd + QStringLiteral("/Event/Original Media/Gone.mov"), h.path(QStringLiteral("nowhere.mov")));
    test::fcpMedia(h, odd + QStringLiteral("/Event"), FCPKind::proxy, {QStringLiteral("Gone.mov")});
    // An event whose own folder cannot be read, though its cache folders would open by name.
    const QString sealed = odd + QStringLiteral("/Sealed");
    // The sealed event holds a proxy with its original, a render file and an analysis file, so a
    // scan that went in anyway would show up under one of the three kinds.
    test::fcpOriginals(h, sealed, {QStringLiteral("Shot.mov")});
    test::fcpMedia(h, sealed, FCPKind::proxy, {QStringLiteral("Shot.mov")});
    test::fcpMedia(h, sealed, FCPKind::render, {QStringLiteral("s.mov")});
    h.file(sealed + QStringLiteral("/Analysis Files/a.stab"), 8192);
    test::FaultyDirReader reader;
    // CI runs as root, which reads any folder: the refusals are injected.
    for (const char* sub : {"/Original Media", "/Render Files", "/Transcoded Media/Proxy Media"})
        reader.refuse(QFileInfo(h.path(locked)).canonicalFilePath() + QString::fromUtf8(sub), EACCES);
    // Just the event folder is refused here, while the folders below it stay readable. Nothing
    // from it may be listed, so a refused event has to stop the scan from opening its cache
    // folders by name.
    reader.refuse(QFileInfo(h.path(sealed)).canonicalFilePath(), EACCES);

    const FCPLibrary lib = FCPScan::analyze(h.path(odd), &reader);
    EXPECT_EQ(targetUrls(lib.targets.value(FCPKind::render)),
              QStringList{h.path(odd + QStringLiteral("/Render Files/frame\n1.mov"))});
    EXPECT_FALSE(lib.targets.contains(FCPKind::proxy));
    EXPECT_FALSE(lib.targets.contains(FCPKind::analysis));
    // The one offline folder is Event, whose proxy points to a dangling source. Locked does not
    // add to the count, because its proxy folder cannot be read and so shows no skipped item.
    EXPECT_EQ(lib.offlineEvents, 1) << "the dangling source is no source";
    // Guards the test itself: if the injected paths never matched what the scan opens, the
    // refusals would not take place and the checks above would prove nothing about them.
    EXPECT_GT(reader.refusals(), 0);
    expectInside(lib);
}

TEST(FCPScan, LocationNamesTheVolumeOrTheFolderUnderTheHome)
{
    test::TestHome h;
    // The first folder below a mount parent names the volume and the rest follows it, so
    // "/Volumes/Media/Projects" reads "Media › Projects". Paths under the home are shortened with
    // "~", and others stay as they are.
    const struct {
        QString parent;
        QString location;
    } cases[] = {
        {QStringLiteral("/Volumes/Media/Projects"), L("외장 · %1$@", QStringLiteral("Media › Projects"))},
        {QStringLiteral("/Volumes/Media"), L("외장 · %1$@", QStringLiteral("Media"))},
        {QStringLiteral("/Volumes"), QStringLiteral("/Volumes")},
        {h.path(QStringLiteral("Movies")), QStringLiteral("~/Movies")},
        {h.root(), QStringLiteral("~")},
        {QStringLiteral("/Users/Shared/Edits"), QStringLiteral("/Users/Shared/Edits")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FCPScan::location(c.parent), c.location) << qPrintable(c.parent);
    // The table uses L() on the expected side too, so it would not notice a wrong substitution;
    // this line compares against the finished text.
    EXPECT_EQ(L("외장 · %1$@", QStringLiteral("Media › Projects")), QStringLiteral("외장 · Media › Projects"));
    // Where a Linux desktop mounts volumes.
    const QStringList parents{QStringLiteral("/media/ann"), QStringLiteral("/run/media/ann"), QStringLiteral("/mnt")};
    EXPECT_EQ(FCPScan::location(QStringLiteral("/media/ann/Media/Projects"), parents),
              L("외장 · %1$@", QStringLiteral("Media › Projects")));
    EXPECT_EQ(FCPScan::location(QStringLiteral("/run/media/ann/USB"), parents),
              L("외장 · %1$@", QStringLiteral("USB")));
    EXPECT_EQ(FCPScan::location(QStringLiteral("/mnt/edit"), parents), L("외장 · %1$@", QStringLiteral("edit")));
    // A mount parent itself has no volume name after it, so it comes back unchanged, as "/Volumes"
    // does above.
    EXPECT_EQ(FCPScan::location(QStringLiteral("/media/ann"), parents), QStringLiteral("/media/ann"));

    h.dir(kLib + QStringLiteral("/Render Files"));
    const FCPLibrary lib = FCPScan::analyze(h.path(kLib));
    // analyze() describes the folder that holds the library, so the bundle's own name is not part
    // of the location.
    EXPECT_EQ(lib.location, QStringLiteral("~/Movies"));
    EXPECT_TRUE(lib.modified.has_value());
    EXPECT_TRUE(lib.selected);
    EXPECT_EQ(lib.name(), QStringLiteral("Film"));
}

TEST(FCPScan, CollectSpellsTheSearchUnderTheHomeAsGivenListsOnceAndSortsBySize)
{
    test::TestHome h;
    test::fcpMedia(h, QStringLiteral("Movies/Small.fcpbundle"), FCPKind::render, {QStringLiteral("a")}, 4096);
    test::fcpMedia(h, QStringLiteral("Movies/Big.fcpbundle"), FCPKind::analysis, {QStringLiteral("a")}, 400000);
    h.dir(QStringLiteral("Movies/Empty.fcpbundle"));
    test::fcpMedia(h, QStringLiteral("Movies/Also Small.fcpbundle"), FCPKind::render, {QStringLiteral("a")}, 4096);
    // Outside Movies and too deep for the walk, so this library can reach the result just through
    // the list handed to collect().
    test::fcpMedia(h, QStringLiteral("Work/Deep/Far/Remote.fcpbundle"), FCPKind::render, {QStringLiteral("a")}, 8192);
    // The home as $HOME names it may be a link; the search walks where it leads.
    const QString spelled = h.symlink(QStringLiteral("Link Home"), h.root());
    const QString real = QFileInfo(h.root()).canonicalFilePath();
    // These paths use the resolved home, while the walk starts from the link. Big is in both, so
    // it can be listed once only if the two spellings are brought together first.
    const QStringList found{real + QStringLiteral("/Movies/Big.fcpbundle"),
                            real + QStringLiteral("/Work/Deep/Far/Remote.fcpbundle")};

    const QList<FCPLibrary> libs = FCPScan::collect(found, spelled);
    QStringList paths;
    // Cuts off the home and the slash after it, leaving a path such as "Movies/Big.fcpbundle".
    for (const FCPLibrary& l : libs)
        paths << l.url.mid(spelled.size() + 1);
    // Walk order decides between Small and Also Small, both of one size; the sort keeps it.
    const QStringList walked = FCPScan::walkMovies(spelled);
    const qsizetype small = walked.indexOf(spelled + QStringLiteral("/Movies/Small.fcpbundle"));
    const qsizetype alsoSmall = walked.indexOf(spelled + QStringLiteral("/Movies/Also Small.fcpbundle"));
    QStringList smalls{QStringLiteral("Movies/Small.fcpbundle"), QStringLiteral("Movies/Also Small.fcpbundle")};
    // The file system decides which of the two the walk meets first, so the expectation follows
    // the walk instead of fixing an order.
    if (alsoSmall < small)
        smalls.swapItemsAt(0, 1);
    // Largest first: the 400000-byte library, the 8192-byte one, the two of 4096, then Empty. A
    // library without cache media stays in this list with a total of zero; the store is what
    // leaves it out.
    EXPECT_EQ(paths,
              (QStringList{QStringLiteral("Movies/Big.fcpbundle"), QStringLiteral("Work/Deep/Far/Remote.fcpbundle"),
                           smalls[0], smalls[1], QStringLiteral("Movies/Empty.fcpbundle")}));
    for (const FCPLibrary& l : libs)
        EXPECT_TRUE(l.url.startsWith(spelled + QLatin1Char('/'))) << qPrintable(l.url);
}
