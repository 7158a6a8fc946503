// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/AppIcon.h"
#include "support/Spin.h"
#include "ui/Icons.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QImage>

using namespace tidora;

// Checks how icons are found for a path, kept, and read ahead of use. Icons::of() answers from
// what it has kept for a path or looks it up once, and Icons::prefetch() fills the same store
// later from the event loop, so both are tested through isKept() and the icons returned. Whether
// two results are the same kept icon is judged by cacheKey(), and whether they look alike by
// comparing rendered images. Because a path keeps its first answer, every file or bundle must
// exist before its first lookup, except where the test is about a missing one.
class IconsTest : public tidora::test::UiTest {};

TEST_F(IconsTest, OnePathIsLookedUpOnceAndEvenAMissingOneHasAnIcon)
{
    const QString file = home.file(QStringLiteral("Downloads/report.pdf"));
    const QIcon first = Icons::of(file);
    EXPECT_FALSE(first.isNull());
    // Icons built separately have different keys even when they look the same, so equal keys mean
    // the kept icon was handed out again.
    EXPECT_EQ(Icons::of(file).cacheKey(), first.cacheKey());

    // The lookup comes before the file exists, so the generic icon is kept for this path just like
    // a real one, and creating the file afterwards changes nothing.
    const QString missing = home.path(QStringLiteral("Downloads/gone.pdf"));
    const QIcon generic = Icons::of(missing);
    EXPECT_FALSE(generic.pixmap(32).isNull());
    home.file(QStringLiteral("Downloads/gone.pdf"));
    EXPECT_EQ(Icons::of(missing).cacheKey(), generic.cacheKey()) << "a later change on disk is not noticed";

    const QString app = home.app(QStringLiteral("Applications/Foo.app"), QStringLiteral("com.example.foo"));
    EXPECT_FALSE(Icons::of(app).pixmap(32).isNull()) << "a bundle without an icon file still shows one";
}

// An application shows its own .icns; without one, the neutral application symbol of the icon set.
// Folders and documents get symbols of the set too, never the toolkit's bitmaps.
TEST_F(IconsTest, ApplicationsShowTheirOwnIconElseTheApplicationSymbol)
{
    const QString own =
        home.app(QStringLiteral("Applications/Red.app"), QStringLiteral("com.example.red"), {}, QStringLiteral("1.0"),
                 4096, test::appIcon(QColor(220, 30, 30), QStringLiteral("house")));
    const QImage ownImage = Icons::of(own).pixmap(64).toImage();
    ASSERT_FALSE(ownImage.isNull());
    // The position is worked out from the image's real size, which may exceed 64 on a dense
    // screen. At 64 it is the point (32, 56), low in the middle column.
    const QColor centre = ownImage.pixelColor(ownImage.width() / 2, ownImage.height() * 7 / 8);
    // Loose bounds around the 220 and 30 the icon was made with leave room for shading and
    // scaling, yet the grey application symbol would not pass both.
    EXPECT_GT(centre.red(), 150) << "the icon drawn from the bundle's .icns";
    EXPECT_LT(centre.green(), 100);

    const QString plain = home.app(QStringLiteral("Applications/Plain.app"), QStringLiteral("com.example.plain"));
    EXPECT_EQ(Icons::of(plain).pixmap(32).toImage(),
              Symbols::icon(QStringLiteral("app.fill"), SystemColors::gray()).pixmap(32).toImage());
    EXPECT_EQ(Icons::of(home.path(QStringLiteral("Applications/Missing.app"))).pixmap(32).toImage(),
              Symbols::icon(QStringLiteral("app.fill"), SystemColors::gray()).pixmap(32).toImage())
        << "an application this home does not have";
    EXPECT_EQ(Icons::of(home.dir(QStringLiteral("Documents/Folder"))).pixmap(32).toImage(),
              Symbols::icon(QStringLiteral("folder.fill"), SystemColors::blue()).pixmap(32).toImage());
}

TEST_F(IconsTest, PrefetchReadsNothingInTheCallingTurnThenAllInOrder)
{
    QStringList paths;
    for (const char* name : {"A", "B", "C", "D"})
        paths << home.app(QStringLiteral("Applications/Prefetch %1.app").arg(QLatin1String(name)),
                          QStringLiteral("com.example.prefetch.%1").arg(QString::fromLatin1(name).toLower()));
    // Keeping the second path beforehand puts an entry in the middle of the list that prefetch has
    // to step over without reading it again; the key compared at the end shows it was not
    // replaced.
    const QIcon early = Icons::of(paths[1]); // kept already: skipped
    Icons::prefetch(paths);
    for (const QString& p : paths)
        EXPECT_EQ(Icons::isKept(p), p == paths[1]) << "nothing is read in the calling turn";

    // Whenever the loop gets control, what is kept is a leading part of the list (and the one kept before).
    bool inOrder = true;
    // The condition is evaluated repeatedly while the loop runs, and inOrder never returns to
    // true, so one bad moment is remembered. If A and D were kept but C was not, C would set gap
    // and D would then clear inOrder. The second path is left out because it was kept from the
    // start.
    ASSERT_TRUE(test::spinUntil([&] {
        bool gap = false;
        for (const QString& p : paths) {
            if (p == paths[1])
                continue;
            if (!Icons::isKept(p))
                gap = true;
            else if (gap)
                inOrder = false;
        }
        return Icons::isKept(paths.last());
    }));
    EXPECT_TRUE(inOrder);
    for (const QString& p : paths)
        EXPECT_TRUE(Icons::isKept(p));
    EXPECT_EQ(Icons::of(paths[1]).cacheKey(), early.cacheKey());
}
