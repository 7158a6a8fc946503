#include "UiTest.h"

#include "ui/Symbols.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

using namespace tidora;

namespace {

// Words that stand in quotes beside symbol names in the text but are identifiers, not symbols.
const QSet<QString> kNotSymbols{QStringLiteral("apps"),         QStringLiteral("auto"),
                                QStringLiteral("backups"),      QStringLiteral("basic"),
                                QStringLiteral("caches"),       QStringLiteral("default"),
                                QStringLiteral("dev"),          QStringLiteral("downloads"),
                                QStringLiteral("dups"),         QStringLiteral("extras"),
                                QStringLiteral("fcp"),          QStringLiteral("info"),
                                QStringLiteral("orphans"),      QStringLiteral("shots"),
                                QStringLiteral("snapshots"),    QStringLiteral("stale"),
                                QStringLiteral("symbol"),       QStringLiteral("system"),
                                QStringLiteral("tidora.sizes"), QStringLiteral("com.apple.quarantine")};

// Quoted lower-case dotted names on lines that talk about symbols, icons or images, and in tables
// whose header has a symbol column.
QSet<QString> symbolNamesIn(const QString& dir)
{
    static const QRegularExpression quoted(QStringLiteral("\"([a-z][a-z0-9]*(?:\\.[a-z0-9]+)*)\""));
    static const QRegularExpression context(QStringLiteral("symbol|icon|systemName|image"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression symbolColumn(QStringLiteral("symbol|icon"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const QString& file : QDir(dir).entryList({QStringLiteral("*.md")}, QDir::Files)) {
        QFile f(dir + QLatin1Char('/') + file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        QString tableHeader;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('|'))) {
                if (tableHeader.isEmpty())
                    tableHeader = line;
            } else {
                tableHeader.clear();
            }
            if (!context.match(line).hasMatch() && !symbolColumn.match(tableHeader).hasMatch())
                continue;
            for (auto it = quoted.globalMatch(line); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (!kNotSymbols.contains(name))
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

TEST_F(Symbols_, EveryNameTheTextUsesHasAnIcon)
{
    const QString dir = QDir::cleanPath(QStringLiteral(TIDORA_SOURCE_DIR "/../shared/spec"));
    if (!QDir(dir).exists())
        GTEST_SKIP() << "no text to read at " << dir.toStdString();
    const QSet<QString> used = symbolNamesIn(dir);
    ASSERT_GT(used.size(), 40) << "the name search found too little to trust";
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
