// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "platform/AppIconHints.h"
#include "ui/Icons.h"

#include <QFile>
#include <sys/stat.h>

using namespace tidora;

class IconsSpecialFilesTest : public tidora::test::UiTest {};

// A bundle's Info.plist that is a FIFO, or a link to /dev/zero, must not hang the main thread nor
// fill the memory: the bundle gets the generic icon at once.
TEST_F(IconsSpecialFilesTest, AnInfoPlistThatIsNoFileGivesTheGenericIconAtOnce)
{
    const QString fifoApp = home.dir(QStringLiteral("Applications/Fifo.app"));
    home.dir(QStringLiteral("Applications/Fifo.app/Contents"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoApp + QStringLiteral("/Contents/Info.plist")).constData(), 0600), 0);
    home.dir(QStringLiteral("Applications/Zero.app/Contents"));
    home.symlink(QStringLiteral("Applications/Zero.app/Contents/Info.plist"), QStringLiteral("/dev/zero"));

    EXPECT_FALSE(Icons::of(fifoApp).pixmap(32).isNull());
    EXPECT_FALSE(Icons::of(home.path(QStringLiteral("Applications/Zero.app"))).pixmap(32).isNull());
}

// A desktop entry's Icon may name any file: a FIFO or a link to /dev/zero in its place gives the
// neutral application symbol at once.
TEST_F(IconsSpecialFilesTest, AnEntryIconThatIsNoFileGivesTheApplicationSymbol)
{
    const QString fifo = home.path(QStringLiteral("icon-fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = home.symlink(QStringLiteral("icon-zero.png"), QStringLiteral("/dev/zero"));
    const QString app = home.file(QStringLiteral("Applications/Fifo-1.0.AppImage"));
    const QString other = home.file(QStringLiteral("Applications/Zero-1.0.AppImage"));
    AppIconHints::set(app, fifo);
    AppIconHints::set(other, zero);

    EXPECT_FALSE(Icons::of(app).pixmap(32).isNull());
    EXPECT_FALSE(Icons::of(other).pixmap(32).isNull());
}
