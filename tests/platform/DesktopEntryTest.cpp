// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopEntry.h"
#include "platform/DesktopEntries.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

// What a desktop entry reads as, per the freedesktop rules: the localised name for the language
// asked, the flags, and nothing at all for a file that is not a whole entry.
TEST(DesktopEntry, ReadsTheMainGroup)
{
    const struct {
        const char* what;
        // A QByteArray carries its own length, which the binary row needs: 16 + 17 + 6 bytes of
        // text and then the NUL make 40, where a plain C string would end before the NUL.
        QByteArray text;
        const char* language;
        const char* name; // null: no entry
        bool noDisplay;
        bool hidden;
    } cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nName=Files\nExec=nautilus\n", "ko", "Files", false, false},
        {"country first", "[Desktop Entry]\nType=Application\nName=Files\nName[pt]=Arquivos PT\nName[pt_BR]=Arquivos\n",
         "pt_BR", "Arquivos", false, false},
        {"language alone", "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\n", "de_AT", "Dateien",
         false, false},
        {"modifier", "[Desktop Entry]\nType=Application\nName=Files\nName[sr@latin]=Datoteke\n", "sr_RS@latin",
         "Datoteke", false, false},
        {"no translation", "[Desktop Entry]\nType=Application\nName=Files\nName[fr]=Fichiers\n", "ko", "Files", false,
         false},
        {"spaces and comments", "# a comment\n\n[Desktop Entry]\nType = Application\nName = Files \\s\n", "", "Files  ",
         false, false},
        {"flags", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nHidden=true\n", "", "Helper", true,
         true},
        {"other group after", "[Desktop Entry]\nType=Application\nName=A\n[Desktop Action new]\nName=New\n", "", "A",
         false, false},
        {"keys of another group only", "[Desktop Action new]\nName=New\n", "", nullptr, false, false},
        {"no name", "[Desktop Entry]\nType=Application\nExec=x\n", "", nullptr, false, false},
        {"no type", "[Desktop Entry]\nName=A\n", "", nullptr, false, false},
        {"a line without =", "[Desktop Entry]\nType=Application\nName=A\ngarbage\n", "", nullptr, false, false},
        {"two main groups", "[Desktop Entry]\nType=Application\nName=A\n[Desktop Entry]\nName=B\n", "", nullptr, false,
         false},
        {"binary", QByteArray("[Desktop Entry]\nType=Application\nName=A\0\x01\x02", 40), "", nullptr, false, false},
        {"not UTF-8", "[Desktop Entry]\nType=Application\nName=\xff\xfe\n", "", nullptr, false, false},
    };
    // Blanks around = are dropped but an escaped one stays: the value "Files \s" reads as "Files"
    // followed by two spaces, the literal one and the one from the escape.
    for (const auto& c : cases) {
        // The closest match for the language wins: pt_BR takes Name[pt_BR] over Name[pt], de_AT
        // falls back to Name[de], and ko, offered just a French name, gets the plain Name.
        const auto entry = DesktopEntry::parse(c.text, QString::fromLatin1(c.language));
        // A mismatch here ends the whole test, so the checks below can rely on an entry and a
        // non-null c.name going together.
        ASSERT_EQ(entry.has_value(), c.name != nullptr) << c.what;
        if (!entry)
            continue;
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name)) << c.what;
        EXPECT_EQ(entry->noDisplay, c.noDisplay) << c.what;
        EXPECT_EQ(entry->hidden, c.hidden) << c.what;
    }
}

// Exec's own quoting rules, after the string escapes: field codes go, quotes group, a program behind
// `env` is the program.
TEST(DesktopEntry, SplitsExec)
{
    const struct {
        const char* exec;
        QStringList args;
        const char* program;
    } cases[] = {
        {"firefox %u", {QStringLiteral("firefox")}, "firefox"},
        {"\"/opt/My App/run\" --open %F",
         {QStringLiteral("/opt/My App/run"), QStringLiteral("--open")},
         "/opt/My App/run"},
        {"app --size=100%%", {QStringLiteral("app"), QStringLiteral("--size=100%")}, "app"},
        {"app --file=%f", {QStringLiteral("app"), QStringLiteral("--file=")}, "app"},
        {"sh -c \"echo \\\"hi\\\" \\\\\\\\ \\\\$HOME\"",
         {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo \"hi\" \\ $HOME")},
         "sh"},
        {"env BAMF=1 LANG=C /snap/bin/spotify %U",
         {QStringLiteral("env"), QStringLiteral("BAMF=1"), QStringLiteral("LANG=C"),
          QStringLiteral("/snap/bin/spotify")},
         "/snap/bin/spotify"},
        {"\"unclosed", {}, ""},
        {"", {}, ""},
    };
    // Two rounds of unescaping are at work. In the sh row the four backslashes become two by the
    // string escapes and one by Exec's quoting, and the two before $HOME become one and then none,
    // which leaves a literal dollar sign.
    for (const auto& c : cases) {
        DesktopEntry e;
        // As read from the file: the string escapes first.
        e.exec = DesktopEntry::unescape(QString::fromUtf8(c.exec));
        // A field code standing alone goes together with its argument, while one inside a word
        // leaves the rest: "firefox %u" gives one argument, "--file=%f" gives "--file=". A doubled
        // %% is a plain percent sign.
        EXPECT_EQ(e.arguments(), c.args) << c.exec;
        EXPECT_EQ(e.program(), QString::fromUtf8(c.program)) << c.exec;
    }
}

// Files that are not what they claim are skipped at once: huge, binary, a FIFO, a link loop.
TEST(DesktopEntry, HostileFilesReadAsNoEntry)
{
    test::TestHome home;
    const QString dir = home.dir(QStringLiteral("apps"));
    const QString good =
        home.file(QStringLiteral("apps/good.desktop"), QByteArray("[Desktop Entry]\nType=Application\nName=Good\n"));
    // The text starts as a whole entry with type and name, so its size is the one thing that can
    // make the reader refuse it.
    QByteArray huge = "[Desktop Entry]\nType=Application\nName=Huge\nComment=";
    // Adding the full limit on top of the header puts the file over it, whatever value kSizeLimit
    // has.
    huge += QByteArray(DesktopEntry::kSizeLimit, 'x');
    const QString big = home.file(QStringLiteral("apps/huge.desktop"), huge);
    const QString binary = home.file(QStringLiteral("apps/binary.desktop"), QByteArray(4096, '\0'));
    const QString fifo = dir + QStringLiteral("/fifo.desktop");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each link names the other, so resolving either one ends in an error and not in a file.
    home.symlink(QStringLiteral("apps/loop-a.desktop"), dir + QStringLiteral("/loop-b.desktop"));
    home.symlink(QStringLiteral("apps/loop-b.desktop"), dir + QStringLiteral("/loop-a.desktop"));

    // The sound entry must read, or the refusals below would also pass with a reader that refuses
    // everything.
    EXPECT_TRUE(DesktopEntry::read(good));
    for (const QString& bad : QStringList{big, binary, fifo, dir + QStringLiteral("/loop-a.desktop")})
        EXPECT_FALSE(DesktopEntry::read(bad)) << bad.toStdString();
    // The listing offers what it can read later; the FIFO and the loop are not even listed.
    QStringList ids;
    for (const DesktopEntries::File& f : DesktopEntries::filesIn(dir))
        ids << f.id;
    // The huge and the binary file are listed because they are regular files with the right
    // ending; their content is judged by read. The comparison includes the order, which is by
    // name.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("binary.desktop"), QStringLiteral("good.desktop"),
                                QStringLiteral("huge.desktop")}));
}

// The first folder that has an ID decides; sub-folders make IDs with "-".
TEST(DesktopEntry, FirstFolderWinsPerId)
{
    test::TestHome home;
    // One letter is no valid entry, so the IDs and paths below must come from the file names
    // without parsing the content.
    const QString user = home.file(QStringLiteral("user/apps/org.example.Foo.desktop"), QByteArray("x"));
    home.file(QStringLiteral("sys/apps/org.example.Foo.desktop"), QByteArray("y"));
    const QString nested = home.file(QStringLiteral("sys/apps/kde4/bar.desktop"), QByteArray("z"));
    const auto files =
        DesktopEntries::files({home.path(QStringLiteral("user/apps")), home.path(QStringLiteral("sys/apps"))});
    // Three files make two IDs, as both folders hold org.example.Foo.desktop. The count is
    // asserted because the lines below index into the list.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].id, QStringLiteral("org.example.Foo.desktop"));
    EXPECT_EQ(files[0].path, user);
    // The path below the folder, kde4/bar.desktop, becomes the ID with its slash turned into "-",
    // while the path field keeps the real location.
    EXPECT_EQ(files[1].id, QStringLiteral("kde4-bar.desktop"));
    EXPECT_EQ(files[1].path, nested);
}
