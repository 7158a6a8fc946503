// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MoCatalog.h"
#include "platform/ShellCaptureWords.h"

#include "support/MoWriter.h"
#include "support/TestHome.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace tidora;
using test::moBytes;
using test::MoEntry;
using test::moSharedRows;
using test::moTexts;

namespace {

const QList<MoEntry> kEntries{
    {"Trash", "Papierkorb"},
    {"Mo_ve to Trash", "In den _Papierkorb verschieben"},
    {"shortcut window\x04Move to trash", "In den Papierkorb verschieben"},
    {QByteArray("Move %d item to trash\0Move %d items to trash", 44),
     QByteArray("%d Objekt in den Papierkorb verschieben\0%d Objekte in den Papierkorb verschieben", 81)},
    {"Untranslated", ""},
    {"Screenshots", "Bildschirmfotos"},
};

const QStringList kAsked{QStringLiteral("Trash"),
                         QStringLiteral("Mo_ve to Trash"),
                         QStringLiteral("shortcut window\u0004Move to trash"),
                         QStringLiteral("Move %d item to trash"),
                         QStringLiteral("Untranslated"),
                         QStringLiteral("Not in the catalogue")};

const MoCatalog::Texts kExpected{
    {QStringLiteral("Trash"), QStringLiteral("Papierkorb")},
    {QStringLiteral("Mo_ve to Trash"), QStringLiteral("In den _Papierkorb verschieben")},
    {QStringLiteral("shortcut window\u0004Move to trash"), QStringLiteral("In den Papierkorb verschieben")},
    {QStringLiteral("Move %d item to trash"), QStringLiteral("%d Objekt in den Papierkorb verschieben")},
};

void setWord(QByteArray& data, qsizetype at, quint32 value)
{
    qToLittleEndian(value, data.data() + at);
}

} // namespace

// The texts asked for, in either byte order: a plural's first form, a context kept as gettext keeps it;
// an empty translation and a text not asked for are not there.
TEST(MoCatalog, ReadsTheTextsAskedFor)
{
    for (bool big : {false, true}) {
        const auto texts = MoCatalog::translations(moBytes(kEntries, big), kAsked);
        ASSERT_TRUE(texts) << big;
        EXPECT_EQ(*texts, kExpected) << big;
    }
    // A catalogue of its header alone holds none of them.
    const auto none = MoCatalog::translations(moBytes({}), kAsked);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

// A catalogue that is not whole, or not what it claims, gives nothing at all rather than part of it.
TEST(MoCatalog, RefusesWhatIsNotWhole)
{
    const QByteArray good = moBytes(kEntries);
    // Where the first rows lie: 28 bytes of header, then the originals' table.
    const quint32 count = qFromLittleEndian<quint32>(good.constData() + 8);
    const qsizetype firstOriginal = 28;
    const qsizetype firstTranslation = 28 + qsizetype(count) * 8;
    const auto changed = [&](auto&& change) {
        QByteArray data = good;
        change(data);
        return data;
    };
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"the header cut short", good.left(20)},
        {"another magic number", changed([](QByteArray& d) { setWord(d, 0, 0x12345678); })},
        {"a later major revision", changed([](QByteArray& d) { setWord(d, 4, 0x00020000); })},
        {"more rows than the file holds", changed([](QByteArray& d) { setWord(d, 8, 0x20000000); })},
        {"a table past the end", changed([&](QByteArray& d) { setWord(d, 16, quint32(d.size()) - 4); })},
        {"a text past the end", changed([&](QByteArray& d) { setWord(d, firstOriginal + 12, quint32(d.size())); })},
        {"a length past the end", changed([&](QByteArray& d) { setWord(d, firstTranslation + 8, 0xFFFFFFF0); })},
        {"a text without its closing NUL", changed([&](QByteArray& d) {
             const quint32 offset = qFromLittleEndian<quint32>(d.constData() + firstOriginal + 12);
             const quint32 length = qFromLittleEndian<quint32>(d.constData() + firstOriginal + 8);
             d[qsizetype(offset + length)] = 'x';
         })},
        {"the file cut inside its texts", good.chopped(3)},
        {"another character set", moBytes(kEntries, false, "Content-Type: text/plain; charset=ISO-8859-1\n")},
        {"a translation that is not UTF-8", moBytes({MoEntry{"Trash", "Papierkorb \xff"}})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(MoCatalog::translations(c.data, kAsked)) << c.what;
}

// A catalogue may name one long text from every row. Each row is looked at only as far as the longest
// msgid asked for and each text asked for is decoded once, so such a file reads in a moment whatever it
// holds; read row by row in full, these would take hours. Several rows of a msgid: the first counts.
TEST(MoCatalog, RowsSharingOneLongTextReadOnce)
{
    constexpr quint32 kRows = 250'000;
    const QByteArray longText(2 * 1024 * 1024, 'x');
    const QByteArray plural = QByteArray("Trash\0", 6) + longText;
    const struct {
        const char* what;
        QByteArray original;
        QByteArray translation;
        MoCatalog::Texts expected;
    } cases[] = {
        {"a long msgid not asked for", longText, "Papierkorb", {}},
        {"a msgid asked for, spelled on", "Trash" + longText, "Papierkorb", {}},
        {"a long header", QByteArray(), longText, {}},
        {"a long translation", "Trash", longText, {{QStringLiteral("Trash"), QString::fromLatin1(longText)}}},
        {"a plural whose second form is long",
         plural,
         "Papierkorb",
         {{QStringLiteral("Trash"), QStringLiteral("Papierkorb")}}},
    };
    for (const auto& c : cases) {
        const QByteArray data = moSharedRows(kRows, c.original, c.translation);
        const auto texts = MoCatalog::translations(data, kAsked);
        ASSERT_TRUE(texts) << c.what;
        EXPECT_EQ(*texts, c.expected) << c.what;
    }
}

// Every language's catalogue of a domain, by the folder that holds it; a broken one or one without the
// words asked for is left out, and a missing root gives none.
TEST(MoCatalog, InstalledCataloguesByLanguage)
{
    test::TestHome home;
    const QString root = home.path(QStringLiteral("usr/share/locale"));
    home.file(QStringLiteral("usr/share/locale/de/LC_MESSAGES/nautilus.mo"), moBytes(kEntries));
    home.file(QStringLiteral("usr/share/locale/pt_BR/LC_MESSAGES/nautilus.mo"),
              moTexts({{QStringLiteral("Trash"), QStringLiteral("Lixeira")}}));
    home.file(QStringLiteral("usr/share/locale/sr@latin/LC_MESSAGES/nautilus.mo"),
              moTexts({{QStringLiteral("Trash"), QStringLiteral("Smeće")}}));
    home.file(QStringLiteral("usr/share/locale/fr/LC_MESSAGES/nautilus.mo"), moBytes(kEntries).left(40));
    home.file(QStringLiteral("usr/share/locale/it/LC_MESSAGES/nautilus.mo"),
              moTexts({{QStringLiteral("Open"), QStringLiteral("Apri")}}));
    home.file(QStringLiteral("usr/share/locale/ja/LC_MESSAGES/gnome-shell.mo"),
              moTexts({{QStringLiteral("Trash"), QStringLiteral("ゴミ箱")}}));
    const auto found = MoCatalog::installed(root, QStringLiteral("nautilus"), {QStringLiteral("Trash")});
    EXPECT_EQ(found.keys().size(), 3);
    EXPECT_EQ(found.value(QStringLiteral("de")).value(QStringLiteral("Trash")), QStringLiteral("Papierkorb"));
    EXPECT_EQ(found.value(QStringLiteral("pt_BR")).value(QStringLiteral("Trash")), QStringLiteral("Lixeira"));
    EXPECT_EQ(found.value(QStringLiteral("sr@latin")).value(QStringLiteral("Trash")), QStringLiteral("Smeće"));
    EXPECT_TRUE(MoCatalog::installed(home.path(QStringLiteral("nowhere")), QStringLiteral("nautilus"),
                                     {QStringLiteral("Trash")})
                    .isEmpty());
}

// GNOME Shell's capture words from its catalogues: folder names by language, the names it gives
// captures in every language, either spelling of "from" once each.
TEST(ShellCaptureWords, ReadFromTheShellsCatalogues)
{
    test::TestHome home;
    home.file(QStringLiteral("usr/share/locale/de/LC_MESSAGES/gnome-shell.mo"),
              moTexts({{QStringLiteral("Screenshots"), QStringLiteral("Bildschirmfotos")},
                       {QStringLiteral("Screencasts"), QStringLiteral("Bildschirmaufzeichnungen")},
                       {QStringLiteral("Screenshot from %s"), QStringLiteral("Bildschirmfoto vom %s")},
                       {QStringLiteral("Screencast from %d %t.webm"),
                        QStringLiteral("Bildschirmaufzeichnung vom %d, %t.webm")}}));
    home.file(QStringLiteral("usr/share/locale/ro/LC_MESSAGES/gnome-shell.mo"),
              moTexts({{QStringLiteral("Screenshots"), QStringLiteral("Capturi de ecran")},
                       {QStringLiteral("Screenshot From %s"), QStringLiteral("Captură de ecran din %s")},
                       {QStringLiteral("Screenshot from %s"), QStringLiteral("Captură de ecran din %s")}}));
    const ShellCaptureWords words = ShellCaptureWords::read(home.path(QStringLiteral("usr/share/locale")));
    EXPECT_EQ(words.screenshotFolders,
              (QHash<QString, QString>{{QStringLiteral("de"), QStringLiteral("Bildschirmfotos")},
                                       {QStringLiteral("ro"), QStringLiteral("Capturi de ecran")}}));
    EXPECT_EQ(words.screencastFolders,
              (QHash<QString, QString>{{QStringLiteral("de"), QStringLiteral("Bildschirmaufzeichnungen")}}));
    EXPECT_EQ(words.screenshotNames,
              (QStringList{QStringLiteral("Bildschirmfoto vom %s"), QStringLiteral("Captură de ecran din %s")}));
    EXPECT_EQ(words.screencastNames, QStringList{QStringLiteral("Bildschirmaufzeichnung vom %d, %t.webm")});
}
