#include "UiTest.h"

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
