#include "ui/Fonts.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace tidora::Fonts {

namespace {
qreal pointsFromPixels(qreal pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return pixels * 72.0 / (dpi > 0 ? dpi : 96.0);
}

QFont make(const QStringList& families, qreal pixels, QFont::Weight weight)
{
    install();
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(pointsFromPixels(pixels));
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The weights the interface draws with: regular, medium, semibold and bold.
    const QDir dir(QStringLiteral(TIDORA_FONT_DIR));
    for (const char* weight : {"Regular", "Medium", "SemiBold", "Bold"})
        QFontDatabase::addApplicationFont(dir.filePath(QStringLiteral("Pretendard-%1.otf").arg(QLatin1String(weight))));
}

const QStringList& families()
{
    static const QStringList list{QStringLiteral("Pretendard"), QStringLiteral("Noto Sans"),
                                  QStringLiteral("Noto Sans CJK KR"), QStringLiteral("DejaVu Sans")};
    return list;
}

qreal textScale()
{
    return AppPaths::defaults()->value(QStringLiteral("largeText"), false).toBool() ? 1.15 : 1.0;
}

qreal scaled(qreal points, bool largeText)
{
    return largeText ? points * 1.15 : points;
}

QFont system(qreal points, QFont::Weight weight)
{
    return make(families(), points, weight);
}

QFont monospaced(qreal points, QFont::Weight weight)
{
    static const QStringList families{QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Noto Sans Mono CJK KR")};
    QFont f = make(families, points, weight);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QFont title3()
{
    return system(15, QFont::Normal);
}

QFont headline()
{
    return system(13, QFont::DemiBold);
}

QFont body()
{
    return system(13, QFont::Normal);
}

QFont fitted(const QFont& font, const QString& text, qreal width, qreal minScale)
{
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return font;
    const qreal factor = std::max(minScale, width / natural);
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * factor);
    return f;
}

QString elided(const QFont& font, const QString& text, qreal width, Qt::TextElideMode mode)
{
    const QFontMetricsF fm(font);
    // elidedText can cut a mixed-script text that measures as fitting; trust the advance first.
    if (fm.horizontalAdvance(text) <= width + 1)
        return text;
    return fm.elidedText(text, mode, width);
}

} // namespace tidora::Fonts
