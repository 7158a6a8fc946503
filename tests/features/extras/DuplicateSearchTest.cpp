// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "support/ChildProcess.h"
#include "support/LinuxFixtures.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
using test::TestHome;

namespace {

// Bytes that differ from every other id's in every position that matters.
QByteArray numberedContent(int id, qint64 bytes = 5000)
{
    QByteArray data(bytes, Qt::Uninitialized);
    quint32 x = 2654435761u * quint32(id + 1);
    for (qint64 i = 0; i < bytes; ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}

QString rel(const TestHome& home, const QString& path)
{
    return path.mid(home.root().size() + 1);
}

// "keep > extra, extra" per set, paths relative to the home.
QStringList describe(const TestHome& home, const QList<DuplicateSet>& sets)
{
    QStringList out;
    for (const DuplicateSet& s : sets) {
        QStringList extras;
        for (const QString& e : s.extras)
            extras << rel(home, e);
        out << rel(home, s.keep) + QStringLiteral(" > ") + extras.join(QStringLiteral(", "));
    }
    return out;
}

QStringList describe(const TestHome& home, const QList<ExtraScan::IdenticalGroup>& groups)
{
    QStringList out;
    for (const auto& g : groups) {
        QStringList paths;
        for (const QString& p : g.paths)
            paths << rel(home, p);
        out << paths.join(QStringLiteral(", "));
    }
    return out;
}

const QDateTime kEarly(QDate(2020, 1, 1), QTime(9, 0));
const QDateTime kLate(QDate(2021, 1, 1), QTime(9, 0));

} // namespace

// Which copy stays and which go, for the copies a home can hold. Every file here is one of a few
// contents; the search runs with a 1-byte minimum on the default roots.
TEST(DuplicateSearch, KeepsTheBestPlacedCopyAndOffersOnlyLooseOnes)
{
    const QByteArray a = numberedContent(1);
    const struct {
        const char* name;
        std::function<void(TestHome&)> make;
        QStringList sets;
    } cases[] = {
        {"Documents before Downloads",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/a.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
         },
         {QStringLiteral("Documents/a.pdf > Downloads/a.pdf")}},
        {"no loose copy",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/x/a.pdf"), a);
             h.file(QStringLiteral("Documents/y/a.pdf"), a);
         },
         {}},
        {"a copy in a subfolder stays",
         [&](TestHome& h) {
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.file(QStringLiteral("Downloads/sub/a.pdf"), a);
         },
         {QStringLiteral("Downloads/sub/a.pdf > Downloads/a.pdf")}},
        {"Desktop before Downloads",
         [&](TestHome& h) {
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.file(QStringLiteral("Desktop/a.pdf"), a);
         },
         {QStringLiteral("Desktop/a.pdf > Downloads/a.pdf")}},
        {"the earlier-created loose copy stays",
         [&](TestHome& h) {
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.file(QStringLiteral("Downloads/b.pdf"), a);
             h.setTimes(QStringLiteral("Downloads/a.pdf"), kLate);
             h.setTimes(QStringLiteral("Downloads/b.pdf"), kEarly);
         },
         {QStringLiteral("Downloads/b.pdf > Downloads/a.pdf")}},
        {"equal creation: the smaller path stays",
         [&](TestHome& h) {
             h.file(QStringLiteral("Downloads/b.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.setTimes(QStringLiteral("Downloads/a.pdf"), kEarly);
             h.setTimes(QStringLiteral("Downloads/b.pdf"), kEarly);
         },
         {QStringLiteral("Downloads/a.pdf > Downloads/b.pdf")}},
        {"three copies, two loose",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/a.pdf"), a);
             h.file(QStringLiteral("Desktop/a.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
         },
         {QStringLiteral("Documents/a.pdf > Desktop/a.pdf, Downloads/a.pdf")}},
        {"the kept copy is in cloud storage",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/Dropbox/a.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.file(QStringLiteral("Desktop/a.pdf"), a);
         },
         {}},
        {"a cloud root is not searched",
         [&](TestHome& h) {
             h.file(QStringLiteral("Library/CloudStorage/Box/a.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.symlink(QStringLiteral("Documents"), h.path(QStringLiteral("Library/CloudStorage/Box")));
         },
         {}},
        {"two names of one file",
         [&](TestHome& h) {
             h.file(QStringLiteral("Downloads/a.pdf"), a);
             h.hardlink(QStringLiteral("Downloads/b.pdf"), QStringLiteral("Downloads/a.pdf"));
         },
         {}},
        {"a link is no copy",
         [&](TestHome& h) {
             const QString target = h.file(QStringLiteral("Documents/a.pdf"), a);
             h.dir(QStringLiteral("Downloads"));
             h.symlink(QStringLiteral("Downloads/a.pdf"), target);
         },
         {}},
        {"equal heads, different tails",
         [&](TestHome& h) {
             QByteArray other = numberedContent(2, 100'000);
             QByteArray one = other;
             one[90'000] = char(one[90'000] ^ 0x55);
             h.file(QStringLiteral("Documents/v.bin"), one);
             h.file(QStringLiteral("Downloads/v.bin"), other);
         },
         {}},
        {"equal files past the head",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/v.bin"), numberedContent(2, 3 * ExtraScan::readChunk + 7));
             h.file(QStringLiteral("Downloads/v.bin"), numberedContent(2, 3 * ExtraScan::readChunk + 7));
         },
         {QStringLiteral("Documents/v.bin > Downloads/v.bin")}},
        {"equal sizes, different heads",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/a.pdf"), numberedContent(3));
             h.file(QStringLiteral("Downloads/a.pdf"), numberedContent(4));
         },
         {}},
        {"hidden entries and package contents are not looked at",
         [&](TestHome& h) {
             h.file(QStringLiteral("Documents/.secret/a.pdf"), a);
             h.file(QStringLiteral("Documents/Tool.app/Contents/a.pdf"), a);
             h.file(QStringLiteral("Downloads/.a.pdf"), a);
             h.file(QStringLiteral("Downloads/a.pdf"), a);
         },
         {}},
    };
    for (const auto& c : cases) {
        TestHome home;
        c.make(home);
        EXPECT_EQ(describe(home, ExtraScan::duplicates(std::nullopt, 1)), c.sets) << c.name;
    }
}

// Files inside a project belong to it: a folder with ".git", "package.json" or a project document
// (any letter case) hides everything below it, but such an entry directly in a root hides nothing.
TEST(DuplicateSearch, ProjectFoldersStayOut)
{
    const QByteArray a = numberedContent(5);
    const struct {
        const char* marker;
        const char* file;
        bool found;
    } cases[] = {
        {"Documents/app/.git/HEAD", "Documents/app/src/deep/a.pdf", false},
        {"Documents/web/package.json", "Documents/web/a.pdf", false},
        {"Documents/Music/Song.LOGICX/Alternatives/000/ProjectData", "Documents/Music/bounce/a.pdf", false},
        {"Documents/Edit/cut.prproj", "Documents/Edit/Exports/a.pdf", false},
        {"Documents/package.json", "Documents/sub/a.pdf", true},
        {"Documents/notes/readme.md", "Documents/notes/a.pdf", true},
    };
    for (const auto& c : cases) {
        TestHome home;
        home.file(QString::fromUtf8(c.marker), QByteArray("{}"));
        home.file(QString::fromUtf8(c.file), a);
        home.file(QStringLiteral("Downloads/a.pdf"), a);
        const QStringList expected =
            c.found ? QStringList{QString::fromUtf8(c.file) + QStringLiteral(" > Downloads/a.pdf")} : QStringList{};
        EXPECT_EQ(describe(home, ExtraScan::duplicates(std::nullopt, 1)), expected) << c.marker;
    }

    // A second name of a file inside a project is not offered either: the first name was seen.
    TestHome home;
    home.file(QStringLiteral("Desktop/site/.git/HEAD"), QByteArray("ref"));
    home.file(QStringLiteral("Desktop/site/a.pdf"), a);
    home.dir(QStringLiteral("Downloads"));
    home.hardlink(QStringLiteral("Downloads/a.pdf"), QStringLiteral("Desktop/site/a.pdf"));
    home.file(QStringLiteral("Documents/a.pdf"), a);
    EXPECT_TRUE(describe(home, ExtraScan::duplicates(std::nullopt, 1)).isEmpty());
}

// An AppImage is an application in one file: the copy a launcher starts is that application, never a
// spare copy to remove, wherever it lies; an identical copy nothing starts still is one.
TEST(DuplicateSearch, TheCopyALauncherStartsIsTheApplication)
{
    const QByteArray image = numberedContent(9);
    const struct {
        const char* what;
        QStringList copies;
        const char* started;
        QStringList sets;
    } cases[] = {
        {"the loose copy is the application",
         {"Desktop/Tool.AppImage", "Downloads/Tool.AppImage"},
         "Downloads/Tool.AppImage",
         {}},
        {"the kept copy is the application", {"Desktop/Tool.AppImage", "Downloads/Tool.AppImage"},
         "Desktop/Tool.AppImage", {"Desktop/Tool.AppImage > Downloads/Tool.AppImage"}},
        {"one of two loose copies is the application",
         {"Documents/apps/Tool.AppImage", "Desktop/Tool.AppImage", "Downloads/Tool.AppImage"},
         "Downloads/Tool.AppImage",
         {"Documents/apps/Tool.AppImage > Desktop/Tool.AppImage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        for (const QString& copy : c.copies)
            home.file(copy, image);
        test::LinuxFixtures::desktopEntry(home, QStringLiteral(".local/share/applications/tool.desktop"),
                                          {{QStringLiteral("Name"), QStringLiteral("Tool")},
                                           {QStringLiteral("Exec"), home.path(QString::fromUtf8(c.started))}});
        EXPECT_EQ(describe(home, ExtraScan::duplicates(std::nullopt, 1)), c.sets);
    }
}

TEST(DuplicateSearch, SizeBoundsAndTheExtrasScanMinimum)
{
    const struct {
        qint64 size;
        bool counts;
    } bounds[] = {{999'999, false}, {1'000'000, true}, {8'000'000'000, true}, {8'000'000'001, false}};
    for (const auto& b : bounds)
        EXPECT_EQ(ExtraScan::sizeCounts(b.size, ExtraScan::duplicateMinimum), b.counts) << b.size;

    TestHome home;
    home.file(QStringLiteral("Documents/small.bin"), numberedContent(6, 999'999));
    home.file(QStringLiteral("Downloads/small.bin"), numberedContent(6, 999'999));
    home.file(QStringLiteral("Documents/edge.bin"), numberedContent(7, 1'000'000));
    home.file(QStringLiteral("Downloads/edge.bin"), numberedContent(7, 1'000'000));
    EXPECT_EQ(describe(home, ExtraScan::duplicates(std::nullopt, ExtraScan::duplicateMinimum)),
              QStringList{QStringLiteral("Documents/edge.bin > Downloads/edge.bin")});
}

TEST(DuplicateSearch, SetsComeLargestReclaimableFirst)
{
    TestHome home;
    // 5,000 bytes three times over (15,000) before 10,000 bytes once; equal amounts keep group order.
    for (const char* place : {"Documents/five.bin", "Downloads/five.bin", "Desktop/five.bin", "Downloads/five2.bin"})
        home.file(QString::fromUtf8(place), numberedContent(8, 5000));
    home.file(QStringLiteral("Documents/ten.bin"), numberedContent(9, 10'000));
    home.file(QStringLiteral("Downloads/ten.bin"), numberedContent(9, 10'000));
    home.file(QStringLiteral("Documents/b/tie.bin"), numberedContent(10, 10'000));
    home.file(QStringLiteral("Downloads/tie.bin"), numberedContent(10, 10'000));

    const QList<DuplicateSet> sets = ExtraScan::duplicates(std::nullopt, 1);
    EXPECT_EQ(
        describe(home, sets),
        (QStringList{QStringLiteral("Documents/five.bin > Desktop/five.bin, Downloads/five.bin, Downloads/five2.bin"),
                     QStringLiteral("Documents/b/tie.bin > Downloads/tie.bin"),
                     QStringLiteral("Documents/ten.bin > Downloads/ten.bin")}));
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0].size, 5000);
    EXPECT_EQ(sets[0].reclaimable(), 15'000);
}

// Step one on its own: the groups, in walk order, with paths spelled under a root that is a link.
TEST(IdenticalGroups, GroupsInWalkOrderSpelledAsTheRootsAreGiven)
{
    TestHome home;
    home.file(QStringLiteral("Elsewhere/Papers/z.bin"), numberedContent(11));
    home.file(QStringLiteral("Elsewhere/Papers/a/y.bin"), numberedContent(11));
    home.symlink(QStringLiteral("Documents"), home.path(QStringLiteral("Elsewhere/Papers")));
    home.file(QStringLiteral("Downloads/x.bin"), numberedContent(11));
    home.file(QStringLiteral("Downloads/p.bin"), numberedContent(12));
    home.file(QStringLiteral("Downloads/q.bin"), numberedContent(12));
    home.file(QStringLiteral("Downloads/lonely.bin"), numberedContent(13));
    home.file(QStringLiteral("Downloads/empty1"), QByteArray());
    home.file(QStringLiteral("Downloads/empty2"), QByteArray());

    const QStringList roots{home.path(QStringLiteral("Documents")), home.path(QStringLiteral("Missing")),
                            home.path(QStringLiteral("Downloads/x.bin")), home.path(QStringLiteral("Downloads"))};
    const auto groups = ExtraScan::identicalGroups(roots, 1);
    EXPECT_EQ(describe(home, groups),
              (QStringList{QStringLiteral("Documents/a/y.bin, Documents/z.bin, Downloads/x.bin"),
                           QStringLiteral("Downloads/p.bin, Downloads/q.bin")}));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].size, 5000);
}

namespace {

// As an ordinary user, in the home given: prints the identical groups of its Downloads folder.
int groupsAsUser(const QStringList& args)
{
    TestHome home(args.value(0), true);
    QTextStream out(stdout);
    for (const QString& line : describe(home, ExtraScan::identicalGroups({home.path(QStringLiteral("Downloads"))}, 1)))
        out << line << '\n';
    return 0;
}
const test::ChildRegistration asUser("identical-groups-as-user", &groupsAsUser);

} // namespace

// Files that cannot be read have no content to compare: two of one size are not copies of each
// other, nor of a readable file.
TEST(IdenticalGroups, UnreadableFilesAreNeverCopies)
{
    TestHome home{TestHome::ForOrdinaryUser{}};
    home.file(QStringLiteral("Downloads/shut1.bin"), numberedContent(14));
    home.file(QStringLiteral("Downloads/shut2.bin"), numberedContent(14));
    home.file(QStringLiteral("Downloads/open.bin"), numberedContent(14));
    home.file(QStringLiteral("Downloads/p.bin"), numberedContent(15));
    home.file(QStringLiteral("Downloads/q.bin"), numberedContent(15));
    test::giveToNobody(home.root());
    for (const char* name : {"Downloads/shut1.bin", "Downloads/shut2.bin"})
        ::chmod(QFile::encodeName(home.path(QString::fromUtf8(name))).constData(), 0);

    const auto child = test::startChild("identical-groups-as-user", {home.root()}, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(child->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              QStringList{QStringLiteral("Downloads/p.bin, Downloads/q.bin")});
}
