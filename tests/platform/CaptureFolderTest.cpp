// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CaptureFolder.h"
#include "platform/LinuxPlaces.h"

#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

LinuxPlaces placesWith(const QString& home, const QByteArray& spectacle, bool hasSpectacle)
{
    LinuxPlaces::Sources s;
    s.userDirs = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    s.spectacle = spectacle;
    s.hasSpectacle = hasSpectacle;
    s.user = QStringLiteral("ann");
    return LinuxPlaces::from(home, s);
}

} // namespace

// The shell's own word for the session's language, whatever form the locale name takes; a language it
// does not translate keeps the English name.
TEST(CaptureFolder, GnomeNamesFollowTheSessionLanguage)
{
    const struct {
        const char* language;
        const char* name;
    } cases[] = {
        {"de_DE.UTF-8", "Bildschirmfotos"},
        {"pt_BR", "Capturas de tela"},
        {"pt_PT.UTF-8", "Capturas de ecrã"},
        {"zh_TW.UTF-8", "螢幕快照"},
        {"zh_CN", "截图"},
        {"tr_TR.UTF-8@euro", "Ekran Görüntüleri"},
        {"it", "Schermate"},
        {"nb_NO.UTF-8", "Screenshots"},
        {"C", "Screenshots"},
        {"", "Screenshots"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureFolder::gnomeName(QString::fromUtf8(c.language), {}), QString::fromUtf8(c.name)) << c.language;
}

// The shell's installed catalogue names the folder first, its own language before the language alone;
// the table answers for what no catalogue says.
TEST(CaptureFolder, GnomeNamesFromTheInstalledCatalogueFirst)
{
    const QHash<QString, QString> installed{{QStringLiteral("ro"), QStringLiteral("Capturi de ecran")},
                                            {QStringLiteral("pt"), QStringLiteral("Capturas de ecrã")},
                                            {QStringLiteral("pt_BR"), QStringLiteral("Capturas da tela")}};
    const struct {
        const char* language;
        const char* name;
    } cases[] = {
        {"ro_RO.UTF-8", "Capturi de ecran"},
        {"pt_BR.UTF-8", "Capturas da tela"},
        {"pt_PT", "Capturas de ecrã"},
        {"de_DE.UTF-8", "Bildschirmfotos"},
        {"nb_NO", "Screenshots"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureFolder::gnomeName(QString::fromUtf8(c.language), installed), QString::fromUtf8(c.name))
            << c.language;
}

// Collected screenshots join the folder the desktop already saves them to, and never start a second
// one beside it under Tidora's own word.
TEST(CaptureFolder, CollectingGoesWhereTheDesktopKeepsScreenshots)
{
    const QByteArray spectacleSet = "[ImageSave]\nimageSaveLocation=$HOME/Aufnahmen\n";
    const struct {
        const char* name;
        QByteArray spectacle;
        bool hasSpectacle;
        const char* desktop;
        const char* language;
        const char* existing; // made before asking; empty for none
        const char* expected;
    } cases[] = {
        {"KDE's configured folder", spectacleSet, true, "KDE", "de_DE.UTF-8", "", "Aufnahmen"},
        {"a configured folder on another desktop", spectacleSet, true, "GNOME", "de_DE.UTF-8", "", "Aufnahmen"},
        {"KDE saving to Pictures", "[General]\n", true, "KDE", "de_DE.UTF-8", "", "Bilder"},
        {"Spectacle's default elsewhere", "[General]\n", true, "ubuntu:GNOME", "de_DE.UTF-8", "",
         "Bilder/Bildschirmfotos"},
        {"GNOME in the session's language", "", false, "GNOME", "tr_TR.UTF-8", "", "Bilder/Ekran Görüntüleri"},
        {"a folder the desktop made earlier", "", false, "GNOME", "de_DE.UTF-8", "Bilder/Screenshots",
         "Bilder/Screenshots"},
        {"another language's folder", "", false, "GNOME", "de_DE.UTF-8", "Bilder/Schermate", "Bilder/Schermate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        if (*c.existing)
            home.dir(QString::fromUtf8(c.existing));
        const LinuxPlaces places = placesWith(home.root(), c.spectacle, c.hasSpectacle);
        EXPECT_EQ(CaptureFolder::forCollecting(places, QString::fromUtf8(c.language), QString::fromUtf8(c.desktop)),
                  QDir::cleanPath(home.root() + QLatin1Char('/') + QString::fromUtf8(c.expected)));
    }
}
