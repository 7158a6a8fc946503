// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "ui/Symbols.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

using namespace tidora;

namespace {

// Reverse-domain identifiers, logging categories, attribute and file names: dotted, but no symbols.
bool isIdentifier(const QString& name)
{
    static const QSet<QString> firstParts{
        QStringLiteral("com"),     QStringLiteral("org"),     QStringLiteral("jp"),
        QStringLiteral("desktop"), QStringLiteral("company"), QStringLiteral("tidora"),
        QStringLiteral("user"),    QStringLiteral("net"),     QStringLiteral("io")};
    // Desktop entries, lists, ".d" folders of a Linux desktop and Tidora's own cache files are file names too.
    static const QSet<QString> lastParts{QStringLiteral("json"),    QStringLiteral("plist"), QStringLiteral("app"),
                                         QStringLiteral("strings"), QStringLiteral("ini"),   QStringLiteral("desktop"),
                                         QStringLiteral("list"),    QStringLiteral("d"),     QStringLiteral("bin")};
    const QStringList parts = name.split(QLatin1Char('.'));
    // "python3.11": a program's name with its version.
    static const QRegularExpression versioned(QStringLiteral("^[a-z]+[0-9]+(\\.[0-9]+)+$"));
    // "libfoo.so.4": a shared library's name.
    return parts.size() > 1 && (firstParts.contains(parts.first()) || lastParts.contains(parts.last()) ||
                                parts.contains(QStringLiteral("so")) || versioned.match(name).hasMatch());
}

// The symbol names the code itself hands out: every dotted lower-case literal that is no identifier,
// and single words on lines that deal with symbols or icons (or rows of the pane table).
QSet<QString> symbolNamesInCode(const QString& dir)
{
    // A string_view literal ("title"sv) is a key being matched, never a symbol handed on.
    static const QRegularExpression literal(QStringLiteral("\"([a-z][a-z0-9]*(?:\\.[a-z0-9]+)*)\"(?!sv)"));
    static const QRegularExpression context(QStringLiteral("ymbol|Icon|icon\\(|\\{Pane::"));
    // "hicolor" is the icon theme every desktop has, named where icons are looked up.
    static const QSet<QString> notSymbols{QStringLiteral("symbol"), QStringLiteral("app"), QStringLiteral("hicolor")};
    QSet<QString> names;
    QDirIterator it(dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // A comment may quote any name by way of example; only code hands a symbol out.
            if (line.trimmed().startsWith(QLatin1String("//")))
                continue;
            const bool aboutSymbols = context.match(line).hasMatch();
            // A row of the pane table names the pane first and its symbol last.
            const bool paneRow = line.contains(QLatin1String("{Pane::"));
            QStringList found;
            for (auto m = literal.globalMatch(line); m.hasNext();)
                found << m.next().captured(1);
            if (paneRow && !found.isEmpty())
                found = QStringList{found.last()};
            for (const QString& name : found) {
                const bool dotted = name.contains(QLatin1Char('.'));
                if (notSymbols.contains(name) || (dotted ? isIdentifier(name) : !aboutSymbols))
                    continue;
                names.insert(name);
            }
        }
    }
    return names;
}

QColor centreColour(const QImage& img)
{
    // The most opaque pixel: the symbol's own colour, free of edge blending.
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > best.alpha())
                best = img.pixelColor(x, y);
    return best;
}

} // namespace

class Symbols_ : public tidora::test::UiTest {};

TEST_F(Symbols_, EveryNameTheCodeUsesHasAnIcon)
{
    const QSet<QString> used = symbolNamesInCode(QStringLiteral(TIDORA_SOURCE_DIR "/src"));
    // The search must see the names it is known to meet, or it proves nothing.
    for (const char* known : {"house", "trash", "checkmark.circle.fill", "arrow.uturn.backward", "folder.fill"})
        EXPECT_TRUE(used.contains(QLatin1String(known))) << known;
    ASSERT_GT(used.size(), 30) << "the name search found too little to trust";
    QStringList missing;
    for (const QString& name : used)
        if (!Symbols::has(name))
            missing << name;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "symbols without an icon: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(Symbols_, UnknownNameDrawsTheNeutralGlyph)
{
    EXPECT_FALSE(Symbols::has(QStringLiteral("no.such.symbol")));
    const QImage unknown = Symbols::image(QStringLiteral("no.such.symbol"), 20, Qt::black, 1.0);
    const QImage fallback = Symbols::image(QStringLiteral("_fallback"), 20, Qt::black, 1.0);
    EXPECT_GT(centreColour(unknown).alpha(), 200);
    EXPECT_EQ(unknown, fallback);
}

TEST_F(Symbols_, PaintsInTheColourAskedFor)
{
    for (const QColor& c : {QColor(255, 0, 0), QColor(20, 160, 90), QColor(0, 0, 255, 128)}) {
        const QImage img = Symbols::image(QStringLiteral("house"), 32, c, 1.0);
        const QColor got = centreColour(img);
        EXPECT_NEAR(got.red(), c.red(), 2) << c.name(QColor::HexArgb).toStdString();
        EXPECT_NEAR(got.green(), c.green(), 2);
        EXPECT_NEAR(got.blue(), c.blue(), 2);
        EXPECT_NEAR(got.alpha(), c.alpha(), 2);
    }
}

TEST_F(Symbols_, FillNamesUseTheFilledWeight)
{
    // A filled circle covers far more of its square than the outlined one.
    auto coverage = [](const QString& name) {
        const QImage img = Symbols::image(name, 40, Qt::black, 1.0);
        int opaque = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                opaque += img.pixelColor(x, y).alpha() > 128;
        return opaque;
    };
    EXPECT_GT(coverage(QStringLiteral("checkmark.circle.fill")), 2 * coverage(QStringLiteral("checkmark.circle")));
    EXPECT_GT(coverage(QStringLiteral("folder.fill")), 2 * coverage(QStringLiteral("folder")));
}

TEST_F(Symbols_, ImageIsAtTheRequestedPixelRatio)
{
    const QImage img = Symbols::image(QStringLiteral("trash"), 15, Qt::black, 2.0);
    EXPECT_EQ(img.width(), 30);
    EXPECT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
}
