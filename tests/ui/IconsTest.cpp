#include "UiTest.h"

#include "ui/Icons.h"

using namespace tidora;

class IconsTest : public tidora::test::UiTest {};

TEST_F(IconsTest, OnePathIsLookedUpOnceAndEvenAMissingOneHasAnIcon)
{
    const QString file = home.file(QStringLiteral("Downloads/report.pdf"));
    const QIcon first = Icons::of(file);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(Icons::of(file).cacheKey(), first.cacheKey());

    const QString missing = home.path(QStringLiteral("Downloads/gone.pdf"));
    const QIcon generic = Icons::of(missing);
    EXPECT_FALSE(generic.pixmap(32).isNull());
    home.file(QStringLiteral("Downloads/gone.pdf"));
    EXPECT_EQ(Icons::of(missing).cacheKey(), generic.cacheKey()) << "a later change on disk is not noticed";

    const QString app = home.app(QStringLiteral("Applications/Foo.app"), QStringLiteral("com.example.foo"));
    EXPECT_FALSE(Icons::of(app).pixmap(32).isNull()) << "a bundle without an icon file still shows one";
}
