// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsStore.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {
using AppKey = DownloadsStore::AppKey;

QString decomposed(const QString& s)
{
    return s.normalized(QString::NormalizationForm_D);
}
} // namespace

TEST(DownloadsNames, KeyKeepsLettersUpToTheFirstNumberWithoutTrailingWords)
{
    struct Case {
        QString file;
        QString key;
    };
    const Case cases[] = {
        {"Firefox Setup 121.0.dmg", "firefox"},
        {"GoogleChrome.dmg", "googlechrome"},
        {"AppMacInstaller.pkg", "app"},             // "installer", then "mac", in list order from the right
        {"MacInstallerApp.pkg", "macinstallerapp"}, // only suffixes go
        {"mysetup.dmg", "mysetup"},                 // only 2 characters would remain
        {"abcsetup.dmg", "abc"},                    // 3 remain
        {"1Password-8.dmg", ""},                    // starts with a digit
        {"Zoom_arm64.pkg", "zoom"},                 // "arm" goes; the digits had ended the key
        {"VLC-3.0.20-universal.dmg", "vlc"},
        {"Visual Studio Code (Universal).zip", "visualstudiocode"},
        {"카카오톡 3.5.dmg", "카카오톡"},
        {"Tool٣.dmg", "tool"}, // any script's digits end the key
        {"Café Latest.dmg", "café"},
        {"Xcode_15.xip", "xcode"},
        {"noextension", "noextension"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadsStore::key(c.file), c.key) << c.file.toStdString();
    // Counted in user-perceived characters: a decomposed "é" is one.
    EXPECT_EQ(DownloadsStore::key(decomposed(QStringLiteral("Éésetup.dmg"))), decomposed(QStringLiteral("éésetup")));
    EXPECT_EQ(DownloadsStore::key(decomposed(QStringLiteral("Ééxsetup.dmg"))), decomposed(QStringLiteral("ééx")));
}

TEST(DownloadsNames, InstalledMatchWantsTheSameKeyAndEveryReleaseChannel)
{
    const QList<AppKey> apps{{"firefox", "Firefox"},
                             {"telegram", "Telegram"},
                             {"googlechrome", "Google Chrome"},
                             {"googlechromebeta", "Google Chrome Beta"},
                             {"카카오톡", "카카오톡"},
                             {"arc", "Arc"},
                             {"arc", "A.R.C."}};
    struct Case {
        QString file;
        std::optional<QString> app;
    };
    const Case cases[] = {
        {"Firefox Setup 121.0.dmg", "Firefox"},
        {"Telegram 4.8 beta.dmg", std::nullopt}, // "beta" is not in "Telegram"
        {"googlechrome-beta.dmg", "Google Chrome Beta"},
        {"GoogleChrome.dmg", "Google Chrome"},
        {"Telegram 4.8 rc2.dmg", std::nullopt}, // "rc" stands on its own before a digit
        {"Telegram 4.8 dev.dmg", std::nullopt},
        {"Telegram 4.8 device.dmg", "Telegram"},   // "dev" runs on into a letter
        {"Telegram 4.8 alphabet.dmg", "Telegram"}, // "beta" inside a word
        {"1Password-8.dmg", std::nullopt},
        {"Ar.dmg", std::nullopt},                                   // a key of 2 characters matches nothing
        {decomposed(QStringLiteral("카카오톡_3.dmg")), "카카오톡"}, // canonical equivalence
        {"Arc-1.2.dmg", "Arc"},                                     // the first of equal keys
    };
    for (const Case& c : cases) {
        const auto match = DownloadsStore::installedMatch(c.file, apps);
        EXPECT_EQ(match ? std::optional(match->name) : std::nullopt, c.app) << c.file.toStdString();
    }
}

TEST(DownloadsNames, MajorVersionIsTheFirstDecimalNumber)
{
    struct Case {
        QString text;
        std::optional<qint64> major;
    };
    const Case cases[] = {
        {"120.0.1", 120},
        {"Firefox Setup 121.0", 121},
        {"v007", 7},
        {"", std::nullopt},
        {"beta", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt}, // past 64 bits
        {"99999999999999999999999 2", std::nullopt},
        {"٣.1", std::nullopt}, // a digit, but not one a decimal integer is written with
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadsStore::majorVersion(c.text), c.major) << c.text.toStdString();
}

TEST(DownloadsNames, NormKeepsLettersAndMarksOfAnyScript)
{
    EXPECT_EQ(DownloadsStore::norm(QStringLiteral("Microsoft Word")), QStringLiteral("microsoftword"));
    EXPECT_EQ(DownloadsStore::norm(QStringLiteral("Visual Studio Code 2")), QStringLiteral("visualstudiocode"));
    EXPECT_EQ(DownloadsStore::norm(QStringLiteral("카카오톡 (KakaoTalk)")), QStringLiteral("카카오톡kakaotalk"));
    EXPECT_EQ(DownloadsStore::norm(decomposed(QStringLiteral("Café"))), decomposed(QStringLiteral("café")));
}

TEST(DownloadsNames, ExtensionsAreAfterTheLastDotThatDoesNotStartTheName)
{
    EXPECT_EQ(DownloadsStore::extensionOf(QStringLiteral("photos.tar.gz")), QStringLiteral("gz"));
    EXPECT_EQ(DownloadsStore::withoutExtension(QStringLiteral("photos.tar.gz")), QStringLiteral("photos.tar"));
    EXPECT_EQ(DownloadsStore::extensionOf(QStringLiteral("Report.ZIP")), QStringLiteral("ZIP"));
    EXPECT_EQ(DownloadsStore::extensionOf(QStringLiteral("README")), QString());
    EXPECT_EQ(DownloadsStore::withoutExtension(QStringLiteral("README")), QStringLiteral("README"));
}

// Linux installers: the architecture words, which carry digits, end no key, and "linux" goes as a
// trailing word as "mac" does.
TEST(DownloadsNames, LinuxInstallerNames)
{
    struct Case {
        QString file;
        QString key;
    };
    const Case cases[] = {
        {"zoom_x86_64.rpm", "zoom"},
        {"zoom_amd64.deb", "zoom"},
        {"Obsidian-aarch64.AppImage", "obsidian"},
        {"Obsidian-1.7.7.AppImage", "obsidian"},
        {"code_1.96.2-1734607745_amd64.deb", "code"},
        {"signal-desktop-linux.AppImage", "signaldesktop"},
        {"bitwarden-x86_64-2024.1.AppImage", "bitwarden"},
        {"vamd64x.deb", "vamd"}, // inside a word it is no architecture
        {"org.gimp.GIMP.flatpakref", "orggimpgimp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadsStore::key(c.file), c.key) << c.file.toStdString();
    // Nor is an architecture a version.
    EXPECT_EQ(DownloadsStore::majorVersion(DownloadsStore::versionText(QStringLiteral("zoom_x86_64.rpm"))),
              std::nullopt);
    EXPECT_EQ(DownloadsStore::majorVersion(DownloadsStore::versionText(QStringLiteral("app-aarch64-2.1.AppImage"))), 2);
    EXPECT_EQ(DownloadsStore::majorVersion(DownloadsStore::versionText(QStringLiteral("Firefox 121.0.dmg"))), 121);
}
