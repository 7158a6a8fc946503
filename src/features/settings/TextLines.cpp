#include "features/settings/TextLines.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SymbolView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace tidora::TextLines {

namespace {
// The height of a line of `text`: the fonts standing in for scripts the font lacks (Japanese,
// Chinese, Thai, Devanagari) make lines taller than the font's own line spacing.
qreal lineHeight(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal height = metrics.lineSpacing();
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
        height = std::max(height, line.height() + std::max<qreal>(0, metrics.leading()));
    }
    layout.endLayout();
    return height;
}
} // namespace

QLabel* clamped(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
{
    QLabel* label = Labels::make(text, font, color, true, parent);
    label->setMaximumHeight(int(std::ceil(lineHeight(text, font) * lines)));
    return label;
}

QWidget* symbolLabel(const QString& symbol, const QString& text, qreal points, QFont::Weight weight,
                     const QColor& color, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* icon = new SymbolView(symbol, points, color);
    icon->setBold(weight >= QFont::DemiBold);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(Labels::make(text, Fonts::system(points, weight), color), 0, Qt::AlignVCenter);
    return box;
}

} // namespace tidora::TextLines
