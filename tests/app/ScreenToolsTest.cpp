// The screen tools draw a home the user points them at: they must leave it as they found it, and a
// slip on the command line must never become a folder.
#include "core/AppPaths.h"

#include "support/ScreenLanguages.h"
#include "support/ShownHome.h"
#include "support/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
