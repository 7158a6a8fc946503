// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpPage.h"

#include <gtest/gtest.h>

using namespace tidora;

// Checks how a help address is put together from a site and a language code, and which strings
// pass as a website.
TEST(HelpPage, AddressFollowsTheInterfaceLanguage)
{
    struct Case {
        const char* site;
        const char* code;
        const char* address;
    };
    const Case cases[] = {
        {"https://tidora.app", "en", "https://tidora.app/#how"},
        {"https://tidora.app", "ko", "https://tidora.app/ko/#how"},
        {"https://tidora.app", "zh-Hans", "https://tidora.app/zh-hans/#how"},
        {"https://tidora.app", "pt-BR", "https://tidora.app/pt-br/#how"},
        {"https://tidora.app/", "en", "https://tidora.app/#how"},
        {"https://tidora.app///", "ja", "https://tidora.app/ja/#how"},
        {"https://example.com/tidora/", "de", "https://example.com/tidora/de/#how"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpPage::address(QUrl(QString::fromLatin1(c.site)), QString::fromLatin1(c.code)).toString(),
                  QString::fromLatin1(c.address))
            << c.site << " " << c.code;
}

TEST(HelpPage, WebsiteMustBeAnAbsoluteAddress)
{
    EXPECT_TRUE(HelpPage::absoluteAddress(QStringLiteral("https://tidora.app")));
    // Without a scheme, QUrl reads this as a relative path, not a host.
    EXPECT_FALSE(HelpPage::absoluteAddress(QStringLiteral("tidora.app")));
    EXPECT_FALSE(HelpPage::absoluteAddress(QStringLiteral("/help")));
    EXPECT_FALSE(HelpPage::absoluteAddress(QString()));
    // QUrl compares the path too, so a trailing slash in the configured value would fail here.
    EXPECT_EQ(HelpPage::website(), QUrl(QStringLiteral("https://tidora.app"))) << "from the bundle's info";
}
