// SPDX-License-Identifier: GPL-3.0-or-later
// The screen tools draw a home the user points them at: they must leave it as they found it, and a
// slip on the command line must never become a folder.
#include "core/AppPaths.h"
#include "core/Localization.h"

#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/TestHome.h"
#include "support/TextStamp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <gtest/gtest.h>
#include <vector>

using namespace tidora;

namespace {

// Every entry under `root`, hidden ones included: a folder maps to nothing, a file to its bytes.
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        entries.insert(QDir(root).relativeFilePath(path),
                       it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll());
    }
    return entries;
}

} // namespace

// A Linux-style home (no ~/Library) with Tidora's own settings and history: the tool reads them, and
// what it records while drawing (a language, a review date, a clean-up) goes to a copy.
TEST(ShownHome, ReadsTheHomesOwnFilesAndWritesNothingIntoIt)
{
    test::TestHome outer;
    const QString shown = outer.dir(QStringLiteral("shown"));
    outer.file(QStringLiteral("shown/.config/Tidora/Tidora.conf"), QByteArray("[General]\ntextSize=large\n"));
    outer.file(QStringLiteral("shown/.local/share/Tidora/history.json"), QByteArray("[]"));
    outer.file(QStringLiteral("shown/Documents/a.txt"), QByteArray("a"));
    const QMap<QString, QByteArray> before = tree(shown);
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");

    {
        test::ShownHome home(shown);
        ASSERT_TRUE(home.isValid());
        EXPECT_EQ(AppPaths::home(), shown);
        EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("textSize")).toString(), QStringLiteral("large"))
            << "the home's own settings are the ones read";
        AppPaths::defaults()->setValue(QStringLiteral("reviewFinishedAt"), QStringLiteral("2026-01-01T00:00:00"));
        QFile history(AppPaths::dataDir() + QStringLiteral("/history.json"));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        history.write("[{}]");
        EXPECT_FALSE(AppPaths::dataDir().startsWith(shown));
    }

    EXPECT_EQ(tree(shown), before);
    EXPECT_EQ(qgetenv("HOME"), homeBefore);
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), configBefore);
    EXPECT_TRUE(AppPaths::dataDir().startsWith(outer.root())) << "back to the XDG folders";
}

// "--help" asks for the usage; any other name like an option is refused; neither is made.
TEST(ScreenToolArguments, AnOptionLikeNameIsNeverAFolder)
{
    test::TestHome home;
    const QString before = QDir::currentPath();
    QDir::setCurrent(home.root());
    struct Case {
        std::vector<const char*> args;
        bool accepted;
    };
    const Case cases[] = {
        {{}, false},
        {{"--help"}, false},
        {{"-h"}, false},
        {{"--out"}, false},
        {{"shots", "-x"}, false},
        {{"shots"}, true},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tool")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args.front());
        const auto folder = test::outputFolder(int(argv.size()), argv.data(), "tool OUT_DIR");
        EXPECT_EQ(folder.has_value(), c.accepted);
        if (folder) {
            EXPECT_EQ(*folder, home.path(QStringLiteral("shots")));
        }
    }
    EXPECT_EQ(QDir(home.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(QStringLiteral("-")),
              QStringList()) << "no folder named like an option";
    EXPECT_TRUE(QDir(home.path(QStringLiteral("shots"))).exists());
    QDir::setCurrent(before);
}

// Korean pictures show what the app shows: the few Korean texts that name this platform's places.
TEST(ScreenToolLanguages, KoreanUsesTheTableTheAppLoads)
{
    test::useTables(QStringLiteral("ko"));
    EXPECT_EQ(L("Mac에 꼭 필요한 곳이라 그대로 뒀어요"),
              LocTables::load(QStringLiteral("ko")).value(QStringLiteral("Mac에 꼭 필요한 곳이라 그대로 뒀어요")));
    EXPECT_NE(L("내 Mac"), QStringLiteral("내 Mac"));
}

// The software-centre pictures were made from the texts their stamps hold: a text the English table
// now writes differently, or no longer has, means the pictures show words the app no longer shows.
TEST(SoftwareCentrePictures, ShowTodaysTexts)
{
    const QString folder = QStringLiteral(TIDORA_SOURCE_DIR "/resources/screenshots");
    const QStringList pictures = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    const QHash<QString, QString> english = LocTables::load(QStringLiteral("en"));
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        QFile stamp(folder + QLatin1Char('/') + QFileInfo(picture).completeBaseName() + QStringLiteral(".texts"));
        ASSERT_TRUE(stamp.open(QIODevice::ReadOnly)) << "made without its stamp: run make screenshots";
        const QStringList lines = QString::fromUtf8(stamp.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_GT(lines.size(), 5) << "a picture of the window shows more of the tables than that";
        for (const QString& line : test::staleLines(lines, english))
            ADD_FAILURE() << "changed since the picture was made (run make screenshots): " << line.toStdString();
    }
}

// The stamp takes the entries a picture shows, placeholders filled with anything, and later tells
// which of them the table writes differently or no longer has.
TEST(SoftwareCentrePictures, StampKeepsTheShownEntriesAndFindsChangedOnes)
{
    const QHash<QString, QString> table{
        {QStringLiteral("검토"), QStringLiteral("Review")},
        {QStringLiteral("%1$@ 남음"), QStringLiteral("%1$@ free")},
        {QStringLiteral("캐시"), QStringLiteral("Caches")},
        {QStringLiteral("%1$@개"), QStringLiteral("{1, plural, one {# item} other {# items}}")},
    };
    const QStringList stamp =
        test::stampLines({QStringLiteral("Review"), QStringLiteral("12 GB free"), QStringLiteral("3 items")}, table);
    EXPECT_EQ(stamp, (QStringList{QStringLiteral("%1$@ 남음\t%1$@ free"), QStringLiteral("검토\tReview")}));
    QHash<QString, QString> later = table;
    later.insert(QStringLiteral("검토"), QStringLiteral("Check"));
    EXPECT_EQ(test::staleLines(stamp, table), QStringList());
    EXPECT_EQ(test::staleLines(stamp, later), QStringList{QStringLiteral("검토\tReview")});
    later.remove(QStringLiteral("%1$@ 남음"));
    EXPECT_EQ(test::staleLines(stamp, later).size(), 2);
}
