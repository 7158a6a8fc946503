// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxPlaces.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;
using UserDir = LinuxPlaces::UserDir;

namespace {

// Builds the places from text alone, without touching the disk. hasSpectacle is separate from the
// content because a spectaclerc that sets no folder means something else than having no such file.
LinuxPlaces placesOf(const QString& home, const QByteArray& userDirs, const QByteArray& spectacle = {},
                     bool hasSpectacle = false)
{
    // The base folders are left unset here, so they take their defaults below the home.
    LinuxPlaces::Sources s;
    s.userDirs = userDirs;
    s.spectacle = spectacle;
    s.hasSpectacle = hasSpectacle;
    s.user = QStringLiteral("ann");
    return LinuxPlaces::from(home, s);
}

} // namespace

TEST(LinuxPlaces, UserFoldersInAnyLanguageWithTheEnglishNameAsFallback)
{
    const QString h = QStringLiteral("/home/ann");
    const QByteArray french = "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                              "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                              "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
                              "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n"
                              // Switched off: the desktop points it at the home itself.
                              "XDG_DOCUMENTS_DIR=\"$HOME\"\n"
                              "XDG_MUSIC_DIR=\"/data/Musique\"\n";
    // One lookup: the content of the user folder file, the folder asked for and the path it must
    // give.
    struct Case {
        QByteArray file;
        UserDir dir;
        QString expected;
    };
    const Case cases[] = {
        {french, UserDir::desktop, h + "/Bureau"},
        {french, UserDir::downloads, h + "/Téléchargements"},
        {french, UserDir::pictures, h + "/Images"},
        {french, UserDir::videos, h + "/Vidéos"},
        {french, UserDir::documents, h + "/Documents"},
        {french, UserDir::music, "/data/Musique"},
        {"", UserDir::downloads, h + "/Downloads"},
        {"", UserDir::videos, h + "/Movies"},
        {"XDG_DOWNLOAD_DIR=relative\n", UserDir::downloads, h + "/Downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/A\"\nXDG_DOWNLOAD_DIR=\"$HOME/B\"\n", UserDir::downloads, h + "/B"},
    };
    // A value pointing at the home itself or a relative one counts as unset and gives the English
    // name, so French documents end up in /home/ann/Documents. The fallback for videos is Movies.
    // When a key appears twice the last line wins, here $HOME/B, and /data/Musique shows that a
    // folder may lie outside the home.
    for (const Case& c : cases)
        EXPECT_EQ(placesOf(h, c.file).userDir(c.dir), c.expected) << c.file.constData() << int(c.dir);
}

TEST(LinuxPlaces, BaseFoldersFollowTheXdgVariablesWhenAbsolute)
{
    LinuxPlaces::Sources s;
    // The slash at the end has to go, so that paths can be joined and compared in one form.
    s.cacheHome = QStringLiteral("/var/cache/ann/");
    // A relative value is ignored as if it were unset, and the default .config below the home is
    // used.
    s.configHome = QStringLiteral("relative/config");
    const LinuxPlaces p = LinuxPlaces::from(QStringLiteral("/home/ann"), s);
    EXPECT_EQ(p.cacheHome(), QStringLiteral("/var/cache/ann"));
    EXPECT_EQ(p.configHome(), QStringLiteral("/home/ann/.config"));
    // The data and state folders were not set at all and take their defaults too.
    EXPECT_EQ(p.dataHome(), QStringLiteral("/home/ann/.local/share"));
    EXPECT_EQ(p.stateHome(), QStringLiteral("/home/ann/.local/state"));
}

TEST(LinuxPlaces, SpectacleSaveFolders)
{
    const QString h = QStringLiteral("/home/ann");
    struct Case {
        const char* what;
        QByteArray rc;
        // Tells a missing spectaclerc, which gives no folders, from one without a save folder,
        // which gives Pictures.
        bool present;
        QStringList expected;
    };
    const Case cases[] = {
        {"no spectaclerc", "", false, {}},
        {"no folder of its own: Pictures", "[General]\nautoSaveImage=true\n", true, {h + "/Pictures"}},
        {"newer releases",
         "[ImageSave]\nimageSaveLocation=file:///home/ann/Pictures/Shots/\n"
         "[VideoSave]\nvideoSaveLocation=file:///home/ann/Movies/Casts/\n",
         true,
         {h + "/Pictures/Shots", h + "/Movies/Casts"}},
        {"older releases, with the expansion flag",
         "[Save]\ndefaultSaveLocation[$e]=$HOME/Bilder/Aufnahmen\n",
         true,
         {h + "/Bilder/Aufnahmen"}},
        {"a key in another group is not the save folder",
         "[General]\nimageSaveLocation=file:///elsewhere\n",
         true,
         {h + "/Pictures"}},
        {"only recordings configured",
         "[VideoSave]\nvideoSaveLocation=file:///home/ann/Movies/Casts/\n",
         true,
         {h + "/Pictures", h + "/Movies/Casts"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placesOf(h, {}, c.rc, c.present).spectacleFolders(), c.expected) << c.what;
}

TEST(LinuxPlaces, CaptureFoldersAreTheOnesThatExistUnderTheirTranslatedNames)
{
    test::TestHome home;
    // With the French folders in force, screenshots are looked for below Images and Vidéos.
    home.userDirs(test::TestHome::frenchDirs());
    home.dir(QStringLiteral("Images/Captures d’écran"));
    home.dir(QStringLiteral("Vidéos/Captures vidéo"));
    // The English name is accepted next to the translated one, and in the result it comes first
    // although it was created last.
    home.dir(QStringLiteral("Images/Screenshots"));
    home.file(QStringLiteral(".config/spectaclerc"), QByteArray("[ImageSave]\nimageSaveLocation=file://") +
                                                         home.path(QStringLiteral("Images/Spectacle")).toUtf8() + "\n");
    // This reads the real files below the test home, unlike placesOf, so the folders and
    // spectaclerc must be in place before it.
    const LinuxPlaces places = LinuxPlaces::read(home.root());
    // Spectacle's folder does not exist yet: only folders that do are searched.
    EXPECT_EQ(places.captureFolders(), (QStringList{home.path(QStringLiteral("Images/Screenshots")),
                                                    home.path(QStringLiteral("Images/Captures d’écran")),
                                                    home.path(QStringLiteral("Vidéos/Captures vidéo"))}));
    home.dir(QStringLiteral("Images/Spectacle"));
    // The places are read anew after the folder was made. The configured folder now leads the
    // list, and value(0) gives an empty string instead of failing hard if the list is empty.
    EXPECT_EQ(LinuxPlaces::read(home.root()).captureFolders().value(0), home.path(QStringLiteral("Images/Spectacle")));
}

TEST(LinuxPlaces, VolumesOfTheDesktopsMountFolders)
{
    const QStringList parents = LinuxPlaces::volumeParentsFor(QStringLiteral("/"), QStringLiteral("ann"));
    EXPECT_EQ(parents, (QStringList{"/media/ann", "/run/media/ann", "/mnt"}));
    // A user name with a slash cannot be one folder name, so the two parents built from it are
    // left out and just mnt remains. The root given first is put in front, which lets the lookup
    // run below another folder.
    EXPECT_EQ(LinuxPlaces::volumeParentsFor(QStringLiteral("/x"), QStringLiteral("a/b")), QStringList{"/x/mnt"});
    struct Case {
        QString path;
        QString root;
        QStringList inside;
    };
    const Case cases[] = {
        {"/media/ann/Disk/Projects/a.fcpbundle", "/media/ann/Disk", {"Disk", "Projects", "a.fcpbundle"}},
        {"/run/media/ann/USB", "/run/media/ann/USB", {"USB"}},
        {"/mnt/data/x", "/mnt/data", {"data", "x"}},
        {"/media/ann", {}, {}},
        {"/media/bob/Disk/x", {}, {}},
        {"/mediax/ann/Disk", {}, {}},
        {"/home/ann/mnt/x", {}, {}},
    };
    // The volume is the first folder below a parent, and inside starts with the volume's own name:
    // /mnt/data/x gives /mnt/data with data and x. Whole path components must match from the
    // start, so /mediax/ann/Disk and /home/ann/mnt/x are on no volume, and neither is a parent
    // itself.
    for (const Case& c : cases) {
        const auto v = LinuxPlaces::volumeOf(c.path, parents);
        // No volume is compared as an empty root and an empty list, which is what {} stands for in
        // the table.
        EXPECT_EQ(v ? v->root : QString(), c.root) << c.path.toStdString();
        EXPECT_EQ(v ? v->inside : QStringList(), c.inside) << c.path.toStdString();
    }
}

TEST(LinuxPlaces, ApplicationDataAndItsOwner)
{
    const QString h = QStringLiteral("/home/ann");
    // With no user folder file, Downloads and Documents have their fallback names, which the last
    // rows rely on.
    const LinuxPlaces p = placesOf(h, {});
    struct Case {
        QString path;
        // The owner's name and whether the data is a cache; nullopt where the path is not
        // application data.
        std::optional<LinuxPlaces::AppData> expected;
    };
    const Case cases[] = {
        {h + "/.local/share/Steam/steamapps/common/Game/data.pak", LinuxPlaces::AppData{"Steam", false}},
        {h + "/.local/share/recently-used.xbel", LinuxPlaces::AppData{"recently-used.xbel", false}},
        {h + "/.var/app/org.gimp.GIMP/data/brushes/big.gbr", LinuxPlaces::AppData{"org.gimp.GIMP", false}},
        {h + "/.var/app/org.gimp.GIMP/cache/thumbs/a.png", LinuxPlaces::AppData{"org.gimp.GIMP", true}},
        {h + "/.steam/steam/steamapps/x", LinuxPlaces::AppData{"Steam", false}},
        {h + "/.ollama/models/blobs/sha256-1", LinuxPlaces::AppData{"Ollama", false}},
        {h + "/.cache/huggingface/hub/models--x/blob", LinuxPlaces::AppData{"Hugging Face", true}},
        {h + "/.cache/pip/http/x", LinuxPlaces::AppData{"pip", true}},
        {h + "/.cache/mozilla/firefox/p/cache2/x", LinuxPlaces::AppData{"Firefox", true}},
        {h + "/.config/Code/x", LinuxPlaces::AppData{"Code", false}},
        {h + "/.local/state/wireplumber/x", LinuxPlaces::AppData{"wireplumber", false}},
        // Any other hidden folder of the home: a product's name where the folder's is not plain.
        {h + "/.lmstudio/models/x.gguf", LinuxPlaces::AppData{"LM Studio", false}},
        {h + "/.mozilla/firefox/p/places.sqlite", LinuxPlaces::AppData{"Firefox", false}},
        {h + "/.joplin/resources/x", LinuxPlaces::AppData{"joplin", false}},
        {h + "/.local/bin/LM-Studio-0.3.2-x86_64.AppImage", LinuxPlaces::AppData{"LM Studio", false}},
        {h + "/.local/bin/tool", LinuxPlaces::AppData{"tool", false}},
        {h + "/.local/lib/python3.11/site-packages/x.so", LinuxPlaces::AppData{"python3.11", false}},
        // A hidden file right in the home, the user's folders and places outside the home are none.
        {h + "/.xsession-errors", std::nullopt},
        {h + "/Downloads/x", std::nullopt},
        {h + "/Documents/.git/objects/x", std::nullopt},
        {QStringLiteral("/opt/.hidden/x"), std::nullopt},
    };
    for (const Case& c : cases) {
        // The owner comes from the first folder below a known base: .config/Code gives Code, and
        // .var/app takes the application ID. The cache flag follows the place, so org.gimp.GIMP
        // has it for cache/ but not for data/. An AppImage in .local/bin loses its version and
        // architecture: LM-Studio-0.3.2-x86_64 becomes LM Studio.
        const auto got = p.appDataOf(c.path);
        // Must stay an assertion: the checks below read c.expected, which holds a value just when
        // got does.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.path.toStdString();
        if (got) {
            EXPECT_EQ(got->owner, c.expected->owner) << c.path.toStdString();
            EXPECT_EQ(got->cache, c.expected->cache) << c.path.toStdString();
        }
    }
}

TEST(LinuxPlaces, DeveloperRowsAndCacheOwners)
{
    const QString h = QStringLiteral("/home/ann");
    const LinuxPlaces p = placesOf(h, {});
    // Rows are written with macOS paths and translated to the Linux folder of the same tool. The
    // name may change with it: Yarn becomes yarn, Homebrew keeps its capital, and the Go module
    // path leads to go-build.
    EXPECT_EQ(p.devFolder(QStringLiteral("~/Library/Caches/pip")), h + "/.cache/pip");
    EXPECT_EQ(p.devFolder(QStringLiteral("~/Library/Caches/Yarn")), h + "/.cache/yarn");
    EXPECT_EQ(p.devFolder(QStringLiteral("~/Library/Caches/Homebrew")), h + "/.cache/Homebrew");
    EXPECT_EQ(p.devFolder(QStringLiteral("~/go/pkg/mod/cache")), h + "/.cache/go-build");
    EXPECT_EQ(p.devFolder(QStringLiteral("~/Library/Containers/com.docker.docker/Data")), h + "/.local/share/docker");
    // A path without a Linux counterpart in the table gives no value, not the path itself.
    EXPECT_FALSE(p.devFolder(QStringLiteral("~/.npm/_cacache")));

    EXPECT_EQ(LinuxPlaces::cacheOwner(QStringLiteral("mozilla"))->name, QStringLiteral("Firefox"));
    // The owner also carries program names, and one owner can have several, such as firefox-esr
    // for Firefox.
    EXPECT_TRUE(LinuxPlaces::cacheOwner(QStringLiteral("mozilla"))->programs.contains(QStringLiteral("firefox-esr")));
    // The folder is known but has no name to show, which differs from the missing value that
    // unknown folders give below.
    EXPECT_EQ(LinuxPlaces::cacheOwner(QStringLiteral("thumbnails"))->name, QString());
    // This folder is matched by its beginning, as the rest describes the machine. Something must
    // follow: "qtshadercache-" alone is refused below.
    EXPECT_EQ(LinuxPlaces::cacheOwner(QStringLiteral("qtshadercache-x86_64-little_endian-lp64"))->name,
              QStringLiteral("Qt"));
    // Files directly in the cache have a lookup of their own, by beginning for ksycoca5 and by
    // ending for .kcache.
    EXPECT_EQ(LinuxPlaces::cacheFileOwner(QStringLiteral("ksycoca5_de_x"))->name, QStringLiteral("KDE"));
    EXPECT_EQ(LinuxPlaces::cacheFileOwner(QStringLiteral("plasma_theme_breeze.kcache"))->name, QStringLiteral("KDE"));
    // Names are compared exactly; a beginning or an ending alone names nothing.
    for (const char* none : {"Mozilla", "spotify", "qtshadercache-", "mesa_shader_cache_old", "JetBrains"})
        EXPECT_FALSE(LinuxPlaces::cacheOwner(QString::fromUtf8(none))) << none;
    // The .bak row has .kcache in the middle and not at the end, and mozilla is a known folder but
    // no known file, so the two lookups must not be merged.
    for (const char* none : {".kcache", "ksycoca", "icon-cache.kcache.bak", "mozilla"})
        EXPECT_FALSE(LinuxPlaces::cacheFileOwner(QString::fromUtf8(none))) << none;
}

TEST(LinuxPlaces, SessionLogsAreTheFilesThatExist)
{
    test::TestHome home;
    home.file(QStringLiteral(".xsession-errors"), 100);
    home.dir(QStringLiteral(".xsession-errors.old")); // not a file
    // Xorg.1 is created before Xorg.0, so the order expected below cannot come from the order of
    // creation.
    home.file(QStringLiteral(".local/share/xorg/Xorg.1.log"), 100);
    home.file(QStringLiteral(".local/share/xorg/Xorg.0.log"), 100);
    home.file(QStringLiteral(".local/share/xorg/Xorg.0.log.old"), 100);
    // The name fits the pattern, yet the link is absent from the expected list: a log has to be a
    // real file in its place, not a link to one elsewhere.
    home.symlink(QStringLiteral(".local/share/xorg/Xorg.2.log"), QStringLiteral("/etc/hostname"));
    // The session's own error file comes first and the Xorg logs follow by name, each with its
    // .old file right behind it.
    EXPECT_EQ(LinuxPlaces::read(home.root()).sessionLogs(),
              (QStringList{home.path(QStringLiteral(".xsession-errors")),
                           home.path(QStringLiteral(".local/share/xorg/Xorg.0.log")),
                           home.path(QStringLiteral(".local/share/xorg/Xorg.0.log.old")),
                           home.path(QStringLiteral(".local/share/xorg/Xorg.1.log"))}));
}
