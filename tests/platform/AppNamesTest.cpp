// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppNames.h"
#include "platform/Flatpaks.h"

#include "support/LinuxFixtures.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;
namespace fx = test::LinuxFixtures;

// An id's last part is the name it carries; a name spelled in capitals or mixed case stays as it is.
TEST(AppNames, FromTheIdsLastPart)
{
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"org.kde.kdenlive", "Kdenlive"},
        {"org.gimp.GIMP", "GIMP"},
        {"com.github.tchx84.Flatseal", "Flatseal"},
        {"io.github.someone.myApp", "myApp"},
        {"kdenlive", "Kdenlive"},
        {"org.example.7zip", "7zip"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppNames::fromId(QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
}

// The component's own name, in the language asked when translated; a developer's or a
// screenshot's name is not the application's, and a text that is no component names nothing.
TEST(AppNames, FromMetainfo)
{
    const QByteArray translated =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<component type=\"desktop-application\">\n"
        "  <id>org.example.Viewer</id>\n  <developer id=\"org.example\"><name>Example Team</name></developer>\n"
        "  <name>Image Viewer</name>\n  <name xml:lang=\"de\">Bildbetrachter</name>\n"
        "  <name xml:lang=\"pt\">Visualizador PT</name>\n  <name xml:lang=\"pt-BR\">Visualizador</name>\n"
        "  <screenshots><screenshot><caption><name>Main</name></caption></screenshot></screenshots>\n"
        "</component>\n";
    const struct {
        const char* what;
        QByteArray xml;
        const char* language;
        const char* name; // null: none
    } cases[] = {
        {"plain name", translated, "ko", "Image Viewer"},
        {"translated", translated, "de_DE", "Bildbetrachter"},
        {"country first", translated, "pt_BR", "Visualizador"},
        {"language alone", translated, "pt_PT", "Visualizador PT"},
        {"only a developer's name", "<component><id>a.b.C</id><developer><name>Team</name></developer></component>", "",
         nullptr},
        {"the older appdata form",
         "<application><id type=\"desktop\">c.desktop</id><name> Old  Tool </name>"
         "</application>",
         "", "Old Tool"},
        {"an empty name", "<component><name>  </name></component>", "", nullptr},
        {"not a component", "<html><name>Page</name></html>", "", nullptr},
        {"cut short", "<component><name>Cut", "", nullptr},
        {"not XML", "[Desktop Entry]\nName=A\n", "", nullptr},
    };
    for (const auto& c : cases) {
        const auto name = AppNames::fromMetainfo(c.xml, QString::fromLatin1(c.language));
        ASSERT_EQ(name.has_value(), c.name != nullptr) << c.what;
        if (name) {
            EXPECT_EQ(*name, QString::fromUtf8(c.name)) << c.what;
        }
    }
}

namespace {

// A metainfo text whose document type declares `entities` (raw declarations) and whose component
// holds `body`, with a release so the version reader meets the same text.
QByteArray withEntities(const QByteArray& entities, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE component [\n" + entities +
           "]>\n<component><releases><release version=\"1.0\"/></releases>" + body + "</component>\n";
}

QByteArray repeated(const QByteArray& part, qsizetype totalSize)
{
    QByteArray out;
    out.reserve(totalSize + part.size());
    while (out.size() < totalSize)
        out += part;
    return out;
}

// A text in UTF-16 (little-endian, with its byte order mark), as a wide encoding spells it.
QByteArray utf16(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out("\xff\xfe", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

} // namespace

// What other programs' metainfo may hold to make a name without end: every text that declares an
// entity is refused whole, whether it expands in the name, in a part the reader passes over, in an
// attribute or in the document type itself, and in whatever encoding; a name past the limit counts as
// none. Each would, expanded, reach millions of characters or gigabytes.
TEST(AppNames, HostileMetainfoGivesNoNameAndNoVersion)
{
    const QByteArray big(4000, 'a');
    const QByteArray bigEntity = "<!ENTITY e \"" + big + "\">\n";
    QByteArray laughs = "<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        const QByteArray ref = "&l" + QByteArray::number(i - 1) + ";";
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" + repeated(ref, 10 * ref.size()) + "\">\n";
    }
    const QByteArray longName(AppNames::kNameLimit + 1, 'n');
    const QByteArray atLimit(AppNames::kNameLimit, 'n');
    const struct {
        const char* what;
        QByteArray xml;
        const char* name;    // null: none
        const char* version; // empty: none
    } cases[] = {
        {"billion laughs", withEntities(laughs, "<name>&l9;</name>"), nullptr, ""},
        {"one entity referenced 900 times in the name",
         withEntities(bigEntity, "<name>" + repeated("&e;", 900 * 3) + "</name>"), nullptr, ""},
        {"3 MB of references in a part passed over",
         withEntities(bigEntity, "<name>App</name><description>" + repeated("&e;", 3 * 1024 * 1024) + "</description>"),
         nullptr, ""},
        {"references in an attribute",
         withEntities(bigEntity, "<name>App</name><releases><release version=\"" + repeated("&e;", 300 * 1024) +
                                     "\"/></releases>"),
         nullptr, ""},
        {"entities declared by a parameter entity, within the document type",
         withEntities("<!ENTITY % d \"<!ENTITY x '" + big + "'>\">\n" + repeated("%d;", 900 * 1024),
                      "<name>&x;</name>"),
         nullptr, ""},
        {"declared in UTF-16", utf16(withEntities(bigEntity, "<name>&e;</name>")), nullptr, ""},
        {"a name past the limit", "<component><name>" + longName + "</name></component>", nullptr, ""},
        {"a translation past the limit beside a plain name",
         "<component><name>Plain</name><name xml:lang=\"de\">" + longName + "</name></component>", "Plain", ""},
        // What real files hold still reads.
        {"a name at the limit", "<component><name>" + atLimit + "</name></component>", atLimit.constData(), ""},
        {"a document type that declares nothing",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE component>\n<component><name>Tom &amp; Jerry &#169;</name>"
         "<releases><release version=\"2.1\"/></releases></component>",
         "Tom & Jerry \u00a9", "2.1"},
    };
    for (const auto& c : cases) {
        const auto name = AppNames::fromMetainfo(c.xml, QStringLiteral("de"));
        ASSERT_EQ(name.has_value(), c.name != nullptr) << c.what << ": " << name.value_or(QString()).size();
        if (name) {
            EXPECT_EQ(*name, QString::fromUtf8(c.name)) << c.what;
        }
        EXPECT_EQ(Flatpaks::releaseVersion(c.xml), QString::fromUtf8(c.version)) << c.what;
    }
}

// A metainfo file that gives no name (too large, or refused as above) leaves the next place to answer,
// and the id's last part when none does; so does a desktop entry whose name is past the limit.
TEST(AppNames, APlaceThatGivesNoNameLeavesTheNext)
{
    test::TestHome h;
    const QByteArray bigEntity = "<!ENTITY e \"" + QByteArray(4000, 'a') + "\">\n";
    h.file(QStringLiteral(".local/share/metainfo/org.example.Hostile.metainfo.xml"),
           withEntities(bigEntity, "<name>" + repeated("&e;", 2700) + "</name>"));
    h.file(QStringLiteral(".system/usr/share/metainfo/org.example.Hostile.metainfo.xml"),
           QByteArray("<component><name>Hostile Viewer</name></component>"));
    h.file(QStringLiteral(".local/share/metainfo/org.example.Huge.metainfo.xml"),
           "<component><name>Huge Program</name><description>" + QByteArray(AppNames::kMetainfoLimit, 'x') +
               "</description></component>");
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/org.example.Long.desktop"),
                     {{QStringLiteral("Name"), QString(AppNames::kNameLimit + 1, QLatin1Char('L'))},
                      {QStringLiteral("Exec"), QStringLiteral("long")}});
    h.file(QStringLiteral(".system/usr/share/metainfo/org.example.Long.metainfo.xml"),
           QByteArray("<component><name>Long Tool</name></component>"));
    const AppSources sources = AppSources::current();
    EXPECT_EQ(AppNames::of(QStringLiteral("org.example.Hostile"), sources, {}), QStringLiteral("Hostile Viewer"));
    EXPECT_EQ(AppNames::of(QStringLiteral("org.example.Huge"), sources, {}), QStringLiteral("Huge"));
    EXPECT_EQ(AppNames::of(QStringLiteral("org.example.Long"), sources, {}), QStringLiteral("Long Tool"));
}

// Where an id's name is looked up, in order: its desktop entry (a hidden one says the application is
// gone), its AppStream data in the data folders and in a Flatpak installation's own copy of it, and
// only then its last part.
TEST(AppNames, TheApplicationsOwnNameFirst)
{
    test::TestHome h;
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/org.example.Editor.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Text Editor")},
                      {QStringLiteral("Name[de]"), QStringLiteral("Texteditor")},
                      {QStringLiteral("Exec"), QStringLiteral("editor")}});
    h.file(QStringLiteral(".system/usr/share/metainfo/org.example.Editor.metainfo.xml"),
           QByteArray("<component><name>Not this one</name></component>"));
    fx::flatpak(h, QStringLiteral(".system/var/lib/flatpak"), QStringLiteral("org.example.Player"),
                QStringLiteral("Player"), QStringLiteral("2"));
    h.file(QStringLiteral(".system/usr/share/metainfo/org.kde.kdenlive.appdata.xml"),
           QByteArray("<component><name>Kdenlive Video Editor</name></component>"));
    h.file(QStringLiteral(".local/share/flatpak/app/org.example.Maps/current/active/files/share/metainfo/"
                          "org.example.Maps.metainfo.xml"),
           QByteArray("<component><name>Maps</name><name xml:lang=\"de\">Karten</name></component>"));
    fx::desktopEntry(
        h, QStringLiteral(".local/share/applications/org.example.Gone.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Old Name")}, {QStringLiteral("Hidden"), QStringLiteral("true")}});
    const AppSources sources = AppSources::current();

    const struct {
        const char* id;
        const char* language;
        const char* name;
    } cases[] = {
        {"org.example.Editor", "", "Text Editor"},
        {"org.example.Editor", "de", "Texteditor"},
        {"org.example.Player", "", "Player"},
        {"org.kde.kdenlive", "", "Kdenlive Video Editor"},
        {"org.example.Maps", "de_DE", "Karten"},
        {"org.example.Gone", "", "Gone"},
        {"org.gimp.GIMP", "", "GIMP"},
        {"slack", "", "Slack"},
        {"../applications/org.example.Editor", "", "Editor"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppNames::of(QString::fromUtf8(c.id), sources, QString::fromLatin1(c.language)),
                  QString::fromUtf8(c.name))
            << c.id << " " << c.language;
}
