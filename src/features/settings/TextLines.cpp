// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/TextLines.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SymbolView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

namespace tidora::TextLines {

namespace {
constexpr char kLines[] = "tidoraClampedLines";

// The height of `lines` lines of this very text: Japanese, Thai or Devanagari lines come from
// fallback fonts that stand taller than the interface font's own line spacing.
int linesHeight(const QFont& font, const QString& text, int lines)
{
    const QFontMetricsF metrics(font);
    const qreal one = std::max(metrics.lineSpacing(), metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).height());
    return int(std::ceil(one * lines));
}
} // namespace

QLabel* clamped(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
{
    QLabel* label = Labels::make(text, font, color, true, parent);
    label->setProperty(kLines, lines);
    label->setMaximumHeight(linesHeight(font, text, lines));
    return label;
}

void setClampedText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setMaximumHeight(linesHeight(label->font(), text, label->property(kLines).toInt()));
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
