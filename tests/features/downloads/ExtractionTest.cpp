// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "features/downloads/DownloadsStore.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using test::ZipEntry;

namespace {

QString nfd(const QString& s)
{
    return s.normalized(QString::NormalizationForm_D);
}

ZipEntry unsized(const QString& name, const QByteArray& data)
{
    ZipEntry e = ZipEntry::file(name, data);
    e.sizeInZip64 = true;
    return e;
}

// What the archive holds, what the folder beside it holds (name → content; a name ending in "/"
// is a folder, "@target" a symbolic link), and the verdict.
struct Case {
    const char* what;
    QList<ZipEntry> archive;
    QList<std::pair<QString, QByteArray>> folder;
    std::optional<bool> verdict;
};

} // namespace

TEST(Extraction, VerdictFollowsTheFolderBesideTheArchive)
{
    const QByteArray secret(40, 's');
    const Case cases[] = {
        {"every file at its name",
         {ZipEntry::file("a.txt", "aa"), ZipEntry::file("d/b.txt", "bbb")},
         {{"a.txt", "aa"}, {"d/b.txt", "bbb"}},
         true},
        {"extracted without the shared top folder",
         {ZipEntry::folder("proj/"), ZipEntry::file("proj/a.txt", "aa")},
         {{"a.txt", "aa"}},
         true},
        {"the top folder kept", {ZipEntry::file("proj/a.txt", "aa")}, {{"proj/a.txt", "aa"}}, true},
        {"a file missing", {ZipEntry::file("a.txt", "aa"), ZipEntry::file("b.txt", "b")}, {{"a.txt", "aa"}}, false},
        {"a size that differs", {ZipEntry::file("a.txt", "aa")}, {{"a.txt", "aaa"}}, false},
        {"a missing file beats an unrecorded size",
         {unsized("a.txt", "aa"), ZipEntry::file("b.txt", "b")},
         {{"a.txt", "aa"}},
         false},
        {"all there, one size not recorded",
         {unsized("a.txt", "aa"), ZipEntry::file("b.txt", "b")},
         {{"a.txt", "zzzz"}, {"b.txt", "b"}},
         std::nullopt},
        {"only folders and Mac extras",
         {ZipEntry::folder("x/"), ZipEntry::file("__MACOSX/._a", "r"), ZipEntry::file("x/.DS_Store", "d"),
          ZipEntry::file("x/._b", "r")},
         {{"x/", {}}},
         std::nullopt},
        {"Mac extras are not looked for",
         {ZipEntry::file("a.txt", "aa"), ZipEntry::file("__MACOSX/._a.txt", "r")},
         {{"a.txt", "aa"}},
         true},
        // A name that leads out of the folder or that no file can carry: no verdict either way.
        {"a \"..\" component",
         {ZipEntry::file("a.txt", "aa"), ZipEntry::file("../secret.txt", secret)},
         {{"a.txt", "aa"}},
         std::nullopt},
        {"a \"..\" deeper down", {ZipEntry::file("d/../../secret.txt", secret)}, {}, std::nullopt},
        {"a backslash", {ZipEntry::file("d\\a.txt", "aa")}, {{"d\\a.txt", "aa"}}, std::nullopt},
        {"a NUL", {ZipEntry::file(QString::fromUtf8("a.txt\0.exe", 10), "aa")}, {{"a.txt", "aa"}}, std::nullopt},
        // Decomposed names, as a Mac stores them, match a composed extraction and the other way round.
        {"decomposed name, composed file",
         {ZipEntry::file(nfd("사진/여름.jpg"), "jpg")},
         {{"사진/여름.jpg", "jpg"}},
         true},
        {"composed name, decomposed file", {ZipEntry::file("여름.jpg", "jpg")}, {{nfd("여름.jpg"), "jpg"}}, true},
        // A folder of the right length does not stand in for a file.
        {"a folder where a file should be", {ZipEntry::file("a", QByteArray(4096, 'a'))}, {{"a/", {}}}, false},
        // The extracted link itself is compared, as the archive stores its target as content.
        {"a link of the stored length",
         {ZipEntry::file("link", "target.txt")},
         {{"target.txt", "0123456789"}, {"link", "@target.txt"}},
         true},
        {"a path through a link that leads away",
         {ZipEntry::file("away/secret.txt", secret)},
         {{"away", "@../../outside"}},
         false},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.file(QStringLiteral("outside/secret.txt"), secret);
        home.file(QStringLiteral("Downloads/secret.txt"), secret);
        test::writeZip(home.path(QStringLiteral("Downloads/proj.zip")), c.archive);
        home.dir(QStringLiteral("Downloads/proj"));
        for (const auto& [name, content] : c.folder) {
            const QString rel = QStringLiteral("Downloads/proj/") + name;
            if (name.endsWith(QLatin1Char('/')))
                home.dir(rel);
            else if (content.startsWith('@'))
                home.symlink(rel, QString::fromUtf8(content.mid(1)));
            else
                home.file(rel, content);
        }
        EXPECT_EQ(DownloadsStore::extractedCompletely(home.path(QStringLiteral("Downloads/proj.zip")),
                                                      home.path(QStringLiteral("Downloads/proj"))),
                  c.verdict)
            << c.what;
    }
}

// The name without its first component is tried only when every file shares that component, and
// then for every file: a missing file never matches a same-named, same-sized one a level up.
TEST(Extraction, TheTopFolderIsStrippedForAllFilesOrNone)
{
    struct Strip {
        const char* what;
        QList<ZipEntry> archive;
        QStringList present;
        std::optional<bool> verdict;
    };
    const Strip cases[] = {
        // "proj/a.txt" is missing from proj/proj; the a.txt beside it belongs to the user.
        {"one file missing in the kept top folder",
         {ZipEntry::file("proj/a.txt", "aa"), ZipEntry::file("proj/b.txt", "b")},
         {"proj/b.txt", "a.txt"},
         false},
        {"files not sharing a first component",
         {ZipEntry::file("x/a.txt", "aa"), ZipEntry::file("y/b.txt", "b")},
         {"a.txt", "b.txt"},
         false},
        {"a file at the top level",
         {ZipEntry::file("x/a.txt", "aa"), ZipEntry::file("b.txt", "b")},
         {"a.txt", "b.txt"},
         false},
        {"leading slashes are not a component",
         {ZipEntry::file("/x/a.txt", "aa"), ZipEntry::file("x/b.txt", "b")},
         {"a.txt", "b.txt"},
         true},
    };
    for (const Strip& c : cases) {
        test::TestHome home;
        test::writeZip(home.path(QStringLiteral("Downloads/proj.zip")), c.archive);
        home.dir(QStringLiteral("Downloads/proj"));
        for (const QString& rel : c.present) {
            QByteArray content = rel.endsWith(QStringLiteral("a.txt")) ? "aa" : "b";
            home.file(QStringLiteral("Downloads/proj/") + rel, content);
        }
        EXPECT_EQ(DownloadsStore::extractedCompletely(home.path(QStringLiteral("Downloads/proj.zip")),
                                                      home.path(QStringLiteral("Downloads/proj"))),
                  c.verdict)
            << c.what;
    }
}

TEST(Extraction, OnlyReadableZipArchivesAreInspected)
{
    test::TestHome home;
    home.file(QStringLiteral("Downloads/proj/a.txt"), "aa");
    const QByteArray zip = test::zipBytes({ZipEntry::file("a.txt", "aa")});
    const QString folder = home.path(QStringLiteral("Downloads/proj"));
    EXPECT_EQ(DownloadsStore::extractedCompletely(home.file(QStringLiteral("Downloads/proj.ZIP"), zip), folder), true)
        << "the extension in any case";
    EXPECT_EQ(DownloadsStore::extractedCompletely(home.file(QStringLiteral("Downloads/proj.jar"), zip), folder),
              std::nullopt);
    EXPECT_EQ(DownloadsStore::extractedCompletely(
                  home.file(QStringLiteral("Downloads/cut.zip"), zip.left(zip.size() - 1)), folder),
              std::nullopt);
    EXPECT_EQ(DownloadsStore::extractedCompletely(home.file(QStringLiteral("Downloads/x.zip"), zip),
                                                  home.path(QStringLiteral("Downloads/absent"))),
              std::nullopt);
}
