// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppNames.h"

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
