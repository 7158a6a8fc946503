// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>
#include <atomic>
#include <iterator>

namespace tidora::Fonts {

namespace {
// The weights the interface draws with.
constexpr const char* kWeights[] = {"Regular", "Medium", "SemiBold", "Bold"};

std::atomic<double> g_desktopTextScale{1.0};

// Points at the usual 96 dots per inch: Qt draws them at the desktop's font DPI, so a desktop that
// asks for larger text gets it, and the text-scaling factor comes on top.
qreal pointsFromPixels(qreal pixels)
{
    return pixels * 72.0 / 96.0 * g_desktopTextScale.load(std::memory_order_relaxed);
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
    const QString folder = fontFolder(QCoreApplication::applicationDirPath());
    if (folder.isEmpty()) {
        qWarning("The interface font (Pretendard) is neither next to the program, nor in its data folder, nor in %s: "
                 "text falls back to Noto",
                 TIDORA_FONT_DIR);
        return;
    }
    const QDir dir(folder);
    for (const char* weight : kWeights)
        QFontDatabase::addApplicationFont(dir.filePath(QStringLiteral("Pretendard-%1.otf").arg(QLatin1String(weight))));
}

QString fontFolder(const QString& programDir)
{
    // Beside the program, one level above it (the build tree), in the installed data folder, and
    // the sources' folder last.
    const QStringList folders{programDir + QStringLiteral("/fonts"), programDir + QStringLiteral("/../fonts"),
                              programDir + QStringLiteral("/" TIDORA_DATA_FROM_BIN "/fonts"),
                              QStringLiteral(TIDORA_FONT_DIR)};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const bool complete = std::all_of(std::begin(kWeights), std::end(kWeights), [&dir](const char* weight) {
            return QFileInfo(dir.filePath(QStringLiteral("Pretendard-%1.otf").arg(QLatin1String(weight)))).isFile();
        });
        if (complete)
            return QDir::cleanPath(folder);
    }
    return {};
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

qreal desktopTextScale()
{
    return g_desktopTextScale.load(std::memory_order_relaxed);
}

void setDesktopTextScale(qreal factor)
{
    // A factor the desktop could not mean (its own settings stop at 0.5 and 3) is no scale at all.
    g_desktopTextScale.store(factor >= 0.5 && factor <= 3.0 ? factor : 1.0, std::memory_order_relaxed);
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
