// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/AppPaths.h"
#include "ui/Fonts.h"

#include <QCoreApplication>
#include <QDir>

using namespace tidora;

class FontsTest : public tidora::test::UiTest {};

TEST_F(FontsTest, TextScaleFollowsTheSettingAndDefaultsToOne)
{
    EXPECT_DOUBLE_EQ(Fonts::textScale(), 1.0);
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    EXPECT_DOUBLE_EQ(Fonts::textScale(), 1.15);
    EXPECT_DOUBLE_EQ(Fonts::scaled(12.5, true), 14.375);
    EXPECT_DOUBLE_EQ(Fonts::scaled(13, true), 14.95);
    EXPECT_DOUBLE_EQ(Fonts::scaled(13.5, false), 13.5);
}

// The font is looked for next to the program, then one level above it (where the build tree keeps
// its copy), then in the installed data folder, and only a folder with every weight counts; a build
// moved away from its sources keeps it.
TEST_F(FontsTest, FontFolderPrefersTheCopyBesideTheProgram)
{
    const auto fill = [this](const QString& folder, const QStringList& weights) {
        for (const QString& weight : weights)
            home.file(folder + QStringLiteral("/Pretendard-%1.otf").arg(weight), 16);
    };
    const QStringList all{"Regular", "Medium", "SemiBold", "Bold"};
    fill(QStringLiteral("moved/fonts"), all);
    fill(QStringLiteral("moved/tests/fonts"), {"Regular", "Bold"});
    EXPECT_EQ(Fonts::fontFolder(home.path(QStringLiteral("moved/tests"))), home.path(QStringLiteral("moved/fonts")))
        << "an incomplete folder is passed over";
    fill(QStringLiteral("moved/tests/fonts"), all);
    EXPECT_EQ(Fonts::fontFolder(home.path(QStringLiteral("moved/tests"))),
              home.path(QStringLiteral("moved/tests/fonts")));

    // Installed: the program in bin/, its data in share/tidora/.
    fill(QStringLiteral("usr/share/tidora/fonts"), all);
    home.dir(QStringLiteral("usr/bin"));
    EXPECT_EQ(Fonts::fontFolder(home.path(QStringLiteral("usr/bin"))),
              home.path(QStringLiteral("usr/share/tidora/fonts")));

    const QString here = QCoreApplication::applicationDirPath();
    EXPECT_EQ(Fonts::fontFolder(here), QDir::cleanPath(here + QStringLiteral("/../fonts")))
        << "the build tree carries its own copy";
    EXPECT_FALSE(Fonts::fontFolder(home.path(QStringLiteral("nowhere"))).isEmpty())
        << "the sources' folder is the last resort";
}
