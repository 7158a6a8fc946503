// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileScan.h"

#include "core/Localization.h"
#include "features/apps/AppIndex.h"
#include "platform/Metadata.h"

#include "support/FaultyDirReader.h"
#include "support/SizedFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kMin = 200'000;

QStringList inHome(const QString& home, const QStringList& rels)
{
    QStringList out;
    for (const QString& r : rels)
        out << home + QLatin1Char('/') + r;
    out.sort();
    return out;
}

// A folder beside the test homes that goes when the test ends.
struct Elsewhere {
    QString path = QStringLiteral(TIDORA_TEST_ROOT "/elsewhere-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    Elsewhere() { QDir().mkpath(path); }
    ~Elsewhere() { QDir(path).removeRecursively(); }
};

// Dates the file system cannot be made to hold.
class FixedMetadata : public Metadata {
public:
    std::optional<QDateTime> added;
    std::optional<QDateTime> used;
    std::optional<QDateTime> dateAdded(const QString&) const override { return added; }
    std::optional<QDateTime> lastUsed(const QString&) const override { return used; }
    QStringList whereFroms(const QString&) const override { return {}; }
    std::optional<QByteArray> quarantine(const QString&) const override { return std::nullopt; }
    std::optional<bool> isScreenCapture(const QString&) const override { return std::nullopt; }
};

} // namespace

// What the search and the walk find in one pass: the size test on the length, inclusive; the home's
// hidden folders are searched, but hidden entries of the user's folders, package insides, links and
// names that could not be moved by their path are never found.
TEST(LargeFileScan, FindsLongEnoughFilesOutsideHiddenEntriesAndPackages)
{
    test::TestHome home;
    home.file(QStringLiteral("Movies/exact.mov"), kMin);
    home.file(QStringLiteral("Movies/short.mov"), kMin - 1);
    home.file(QStringLiteral("Documents/Deep/er/big.iso"), kMin + 1);
    home.file(QStringLiteral("Projects/disk.img"), kMin);                      // outside the six folders
    home.file(QStringLiteral("Library/Application Support/X/store.db"), kMin); // the search covers the Library
    ASSERT_TRUE(test::sparseFile(home.path(QStringLiteral("Downloads/sparse.bin")), 10 * kMin));
    home.file(QStringLiteral(".cache/app/blob"), kMin); // Linux applications' live data
    home.file(QStringLiteral(".var/other/data.bin"), kMin);
    home.file(QStringLiteral("Movies/.hidden.mov"), kMin);
    home.file(QStringLiteral("Movies/.stash/take.mov"), kMin);
    home.file(QStringLiteral("Pictures/Photos.photoslibrary/originals/a.heic"), kMin);
    home.file(QStringLiteral("Applications/Big.app/Contents/Resources/data.pak"), kMin);
    home.file(QStringLiteral("Documents/Deck.key"), kMin); // a package name on a plain file is a file
    home.symlink(QStringLiteral("Movies/link.mov"), home.path(QStringLiteral("Movies/exact.mov")));
    home.symlink(QStringLiteral("Movies/usr"), QStringLiteral("/usr"));
    test::rawFile(home.dir(QStringLiteral("Music")), QByteArray("bad-\xff.flac"), kMin);

    // Length, not allocation, makes a candidate: the sparse file is one, and `make` drops it.
    EXPECT_EQ(LargeFileScan::find(home.root(), kMin),
              inHome(home.root(), {"Movies/exact.mov", "Documents/Deep/er/big.iso", "Projects/disk.img",
                                   "Library/Application Support/X/store.db", "Downloads/sparse.bin",
                                   "Documents/Deck.key", ".cache/app/blob", ".var/other/data.bin"}));
    EXPECT_TRUE(LargeFileScan::find(home.path(QStringLiteral("missing")), kMin).isEmpty());
}

// Once the search has used its time, it stops outside the six folders; they are walked to the end.
TEST(LargeFileScan, AfterTheTimeLimitOnlyTheSixFoldersAreWalked)
{
    test::TestHome home;
    for (const char* folder : {"Desktop", "Documents", "Downloads", "Movies", "Music", "Pictures"})
        home.file(QString::fromLatin1(folder) + QStringLiteral("/sub/big.bin"), kMin);
    home.file(QStringLiteral("Projects/disk.img"), kMin);
    home.file(QStringLiteral("Library/Caches/x.bin"), kMin);
    home.file(QStringLiteral("MoviesOld/clip.mov"), kMin); // a shared prefix is not one of them

    LargeFileScan::SearchOptions options;
    options.limit = std::chrono::milliseconds(0);
    EXPECT_EQ(LargeFileScan::find(home.root(), kMin, options),
              inHome(home.root(), {"Desktop/sub/big.bin", "Documents/sub/big.bin", "Downloads/sub/big.bin",
                                   "Movies/sub/big.bin", "Music/sub/big.bin", "Pictures/sub/big.bin"}));
}

// A folder that cannot be read adds nothing and stops nothing else (CI runs as root, so the refusal
// is injected).
TEST(LargeFileScan, AnUnreadableFolderIsSkipped)
{
    test::TestHome home;
    home.file(QStringLiteral("Movies/Locked/secret.mov"), kMin);
    home.file(QStringLiteral("Movies/open.mov"), kMin);
    home.file(QStringLiteral("Locked/other.bin"), kMin);
    test::FaultyDirReader reader;
    reader.refuse(home.path(QStringLiteral("Movies/Locked")), EACCES);
    reader.refuse(home.path(QStringLiteral("Locked")), EACCES);
    LargeFileScan::SearchOptions options;
    options.reader = &reader;
    EXPECT_EQ(LargeFileScan::find(home.root(), kMin, options), inHome(home.root(), {"Movies/open.mov"}));
    EXPECT_EQ(reader.refusals(), 2);
}

// A home reached through a link is searched where it leads but answered as spelled; a walk folder
// kept on another disk is walked there. Otherwise a Library file would come back under the real
// path: not recognised as the Library's, graded check, ownerless and offered.
TEST(LargeFileScan, PathsComeBackSpelledUnderTheHomeAsGiven)
{
    test::TestHome home;
    Elsewhere outside;
    home.file(QStringLiteral("Library/Application Support/Google/Chrome/Default/History"), kMin);
    home.file(QStringLiteral("Documents/report.pdf"), kMin);
    test::rawFile(outside.path, QByteArray("clip.mov"), kMin);
    home.symlink(QStringLiteral("Movies"), outside.path);
    home.symlink(QStringLiteral("Music"), home.root()); // a link around the home is never walked again
    const QString link = outside.path + QStringLiteral("/home-link");
    ASSERT_EQ(::symlink(QFile::encodeName(home.root()).constData(), QFile::encodeName(link).constData()), 0);
    qputenv("HOME", QFile::encodeName(link));

    const QStringList found = LargeFileScan::find(link, kMin);
    EXPECT_EQ(found, inHome(link, {"Library/Application Support/Google/Chrome/Default/History", "Documents/report.pdf",
                                   "Movies/clip.mov"}));

    const QList<LargeFile> files = LargeFileScan::scan(link, kMin, {});
    ASSERT_EQ(files.size(), 3);
    const LargeFile& chrome = files.at(1);
    EXPECT_EQ(chrome.url, link + QStringLiteral("/Library/Application Support/Google/Chrome/Default/History"));
    EXPECT_EQ(chrome.owner, QStringLiteral("Google Chrome"));
    EXPECT_EQ(chrome.risk, Risk::danger);
    qputenv("HOME", QFile::encodeName(home.root()));
}

// Each candidate's record: which are listed, their grade and owner, both size tests inclusive.
TEST(LargeFileScan, MakeListsGradesAndOwns)
{
    test::TestHome home;
    const QString trash = home.root() + QStringLiteral("/Bin/Trash"); // a Trash that is not hidden
    const AppIndex apps;
    LargeFileScan::Context context;
    context.home = home.root();
    context.homeTrash = trash;
    context.apps = &apps;

    struct Case {
        const char* rel;
        bool listed;
        Risk risk = Risk::check;
        const char* owner = nullptr;
    };
    const Case cases[] = {
        {"Movies/film.mov", true},
        {"Library/Caches/com.example.editor/blob", true, Risk::check, "com.example.editor"},
        {"Library/Logs/Tool/huge.log", true, Risk::check, "Logs"}, // Logs names no application
        {"Library/Application Support/Editor/index.db", true, Risk::danger, "Editor"},
        {"Library/Developer/Xcode/DerivedData/x.o", true, Risk::danger, "Xcode"},
        {"Library Old/x", true, Risk::danger, "Old"},
        {"Library Caches/x", true, Risk::danger, "x"},
        {"Movies/Trip.imovielibrary/Media/a.mov", false},
        {"Music/Music.musiclibrary/lib", false},
        {"Pictures/Photos.photoslibrary/a.heic", false},
        {"Movies/Cut.fcpbundle/a.mov", false},
        {"Music/Song.logicx/a.wav", false},
        {"Movies/TV.tvlibrary/a", false},
        {"Applications/Tool.app/Contents/a", false},
        {"Library/Mobile Documents/com~apple~CloudDocs/a", false},
        {"Library/CloudStorage/Drive/a", false},
        {".Trash/old.mov", false},
        {"Dropbox/a.mov", false},
        {"Google Drive/a.mov", false},
        {"구글 드라이브/a.mov", false},
        {"OneDrive/a.mov", false},
        {"OneDrive - Work/a.mov", false}, // cloud by its folder name
        {"Box/a.mov", false},
        {"Dropbox (Personal)/a.mov", false}, // a second Dropbox account's
        {"Nextcloud2/a.mov", false},
        {"Clips/a.mov", false}, // a link into a synced folder
        {"Bin/Trash/files/a.mov", false},
        {"Documents/Plugin.bundle/Contents/a", false}, // inside a package the markers do not name
    };
    home.symlink(QStringLiteral("Clips"), home.dir(QStringLiteral("SeaDrive/Clips")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        const QString path = home.file(QString::fromUtf8(c.rel), kMin);
        const auto file = LargeFileScan::make(path, kMin, context);
        ASSERT_EQ(file.has_value(), c.listed);
        if (!file)
            continue;
        EXPECT_EQ(file->url, path);
        EXPECT_GE(file->size, kMin);
        EXPECT_EQ(file->risk, c.risk);
        EXPECT_EQ(file->owner, c.owner ? std::optional(QString::fromUtf8(c.owner)) : std::nullopt);
        EXPECT_FALSE(file->selected);
        EXPECT_TRUE(file->created);
    }
}

TEST(LargeFileScan, MakeDropsWhatIsNotAFileOfTheSize)
{
    test::TestHome home;
    LargeFileScan::Context context;
    context.home = home.root();
    const qint64 block = 4096;

    const QString exact = home.file(QStringLiteral("Movies/exact.mov"), 50 * block);
    EXPECT_TRUE(LargeFileScan::make(exact, 50 * block, context)) << "exactly the minimum is listed";
    EXPECT_FALSE(LargeFileScan::make(exact, 50 * block + 1, context)) << "one byte more than it holds is not";

    ASSERT_TRUE(test::sparseFile(home.path(QStringLiteral("Movies/sparse.mov")), 100 * block));
    EXPECT_FALSE(LargeFileScan::make(home.path(QStringLiteral("Movies/sparse.mov")), 50 * block, context));
    home.file(QStringLiteral("Movies/Folder/inside.mov"), 100 * block);
    EXPECT_FALSE(LargeFileScan::make(home.path(QStringLiteral("Movies/Folder")), 1, context)) << "a folder";
    const QString link = home.symlink(QStringLiteral("Movies/link.mov"), exact);
    EXPECT_FALSE(LargeFileScan::make(link, 1, context)) << "a link measures 0";
    EXPECT_FALSE(LargeFileScan::make(home.path(QStringLiteral("Movies/gone.mov")), 1, context)) << "gone meanwhile";
}

TEST(LargeFileScan, KindDatesAndMetadata)
{
    test::TestHome home;
    FixedMetadata metadata;
    metadata.added = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    LargeFileScan::Context context;
    context.home = home.root();
    context.metadata = &metadata;
    context.locale = QLocale(QStringLiteral("ko"));

    const auto kind = [&](const char* rel) {
        const auto file = LargeFileScan::make(home.file(QString::fromUtf8(rel), 8192), 1, context);
        return file ? file->kind : QStringLiteral("<not listed>");
    };
    EXPECT_EQ(kind("Movies/a.mp4"), QStringLiteral("MPEG-4 동영상")) << "the type in the interface language";
    context.locale = QLocale(QStringLiteral("en"));
    EXPECT_EQ(kind("Movies/b.mp4"), QStringLiteral("MPEG-4 video"));
    EXPECT_EQ(kind("Movies/c.zzqx"), QStringLiteral("ZZQX")) << "no type: the extension in upper case";
    EXPECT_EQ(kind("Movies/archive.tar.zzqx"), QStringLiteral("ZZQX"));
    EXPECT_EQ(kind("Movies/no-extension"), QString());
    context.locale = QLocale(QStringLiteral("tr"));
    EXPECT_EQ(kind("Movies/d.zziq"), QStringLiteral("ZZİQ")) << "upper case as the interface language has it";
    context.locale = QLocale(QStringLiteral("en"));

    const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    home.file(QStringLiteral("Movies/old.mov"), 8192);
    home.setTimes(QStringLiteral("Movies/old.mov"), old);
    const auto file = LargeFileScan::make(home.path(QStringLiteral("Movies/old.mov")), 1, context);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->created, old);
    EXPECT_EQ(file->added, metadata.added);
    EXPECT_EQ(file->lastUsed, std::nullopt);
}

// A Linux home: the user's folders under the desktop's names are walked to the end, and every hidden
// folder of the home is searched, its files owned as the Library's are (a cache graded check, other
// data danger), named after the installed application where one answers to the folder. The Trash
// folders and the places the guard forbids stay out, as do hidden entries of the user's folders.
TEST(LargeFileScan, LinuxUserFoldersAndApplicationData)
{
    test::TestHome home;
    home.userDirs(test::TestHome::frenchDirs());
    for (const char* f :
         {"Vidéos/sub/clip.mkv", "Téléchargements/iso/debian.iso", "Images/raw.cr2",
          ".local/share/Steam/steamapps/common/Game/data.pak", ".var/app/org.gimp.GIMP/data/big.xcf",
          ".var/app/org.gimp.GIMP/cache/thumbs.db", ".steam/steam/depotcache/a.manifest",
          ".ollama/models/blobs/sha256-1", ".cache/huggingface/hub/model.safetensors", ".cache/pip/wheel.whl",
          ".local/bin/LM-Studio-0.3.2-x86_64.AppImage", ".local/lib/python3.11/site-packages/torch/lib/libtorch.so",
          ".local/share/.hidden/x", ".var/tmp/y", ".mozilla/firefox/p/places.sqlite", ".lmstudio/models/x.gguf",
          ".joplin/resources/scan.pdf", ".config/Slack/Cache/Cache_Data/data_1",
          // Out: Trash folders, Tidora's own data, keys, hidden entries of the user's folders.
          ".local/share/Trash/files/old.iso", ".Trash-1000/files/old.iso", ".local/share/Tidora/history.json",
          ".ssh/big", "Images/.cache/thumb.db"})
        home.file(QString::fromUtf8(f), kMin);

    LargeFileScan::SearchOptions walkOnly;
    walkOnly.limit = std::chrono::milliseconds(0);
    EXPECT_EQ(LargeFileScan::find(home.root(), kMin, walkOnly),
              inHome(home.root(), {"Vidéos/sub/clip.mkv", "Téléchargements/iso/debian.iso", "Images/raw.cr2"}));

    InstalledApp joplin;
    joplin.kind = AppKind::launcher;
    joplin.url = home.path(QStringLiteral(".local/share/applications/joplin.desktop"));
    joplin.name = QStringLiteral("Joplin");
    InstalledApp gimp;
    gimp.kind = AppKind::flatpakUser;
    gimp.url = home.path(QStringLiteral(".local/share/flatpak/app/org.gimp.GIMP"));
    gimp.bundleID = QStringLiteral("org.gimp.GIMP");
    gimp.name = QStringLiteral("GNU Image Manipulation Program");
    const AppIndex none(QList<InstalledApp>{});
    const AppIndex apps(QList<InstalledApp>{joplin, gimp});
    struct Row {
        const char* path;
        std::optional<QString> owner;
        Risk risk;
        /// The owner when the installed applications are known.
        const char* installedOwner = nullptr;
    };
    const Row rows[] = {
        {"Vidéos/sub/clip.mkv", std::nullopt, Risk::check},
        {"Téléchargements/iso/debian.iso", std::nullopt, Risk::check},
        {"Images/raw.cr2", std::nullopt, Risk::check},
        {".local/share/Steam/steamapps/common/Game/data.pak", "Steam", Risk::danger},
        {".var/app/org.gimp.GIMP/data/big.xcf", "org.gimp.GIMP", Risk::danger, "GNU Image Manipulation Program"},
        {".var/app/org.gimp.GIMP/cache/thumbs.db", "org.gimp.GIMP", Risk::check, "GNU Image Manipulation Program"},
        {".steam/steam/depotcache/a.manifest", "Steam", Risk::danger},
        {".ollama/models/blobs/sha256-1", "Ollama", Risk::danger},
        {".cache/huggingface/hub/model.safetensors", "Hugging Face", Risk::check},
        {".cache/pip/wheel.whl", "pip", Risk::check},
        {".local/bin/LM-Studio-0.3.2-x86_64.AppImage", "LM Studio", Risk::danger},
        {".local/lib/python3.11/site-packages/torch/lib/libtorch.so", "python3.11", Risk::danger},
        {".local/share/.hidden/x", ".hidden", Risk::danger},
        {".var/tmp/y", "Flatpak", Risk::danger},
        {".mozilla/firefox/p/places.sqlite", "Firefox", Risk::danger},
        {".lmstudio/models/x.gguf", "LM Studio", Risk::danger},
        {".joplin/resources/scan.pdf", "joplin", Risk::danger, "Joplin"},
        {".config/Slack/Cache/Cache_Data/data_1", "Slack", Risk::danger},
    };
    QStringList expected;
    for (const Row& r : rows)
        expected << QString::fromUtf8(r.path);
    EXPECT_EQ(LargeFileScan::find(home.root(), kMin), inHome(home.root(), expected));
    for (const AppIndex* index : {&none, &apps}) {
        const LargeFileScan::Context context = LargeFileScan::contextFor(home.root(), *index);
        for (const Row& r : rows) {
            const auto file = LargeFileScan::make(home.path(QString::fromUtf8(r.path)), kMin, context);
            ASSERT_TRUE(file) << r.path;
            const auto owner =
                index == &apps && r.installedOwner ? std::optional(QString::fromUtf8(r.installedOwner)) : r.owner;
            EXPECT_EQ(file->owner, owner) << r.path;
            EXPECT_EQ(file->risk, r.risk) << r.path;
        }
        // Found or not, a file of a forbidden place is never listed.
        for (const char* out : {".local/share/Trash/files/old.iso", ".Trash-1000/files/old.iso",
                                ".local/share/Tidora/history.json", ".ssh/big"})
            EXPECT_FALSE(LargeFileScan::make(home.path(QString::fromUtf8(out)), kMin, context)) << out;
    }
}
