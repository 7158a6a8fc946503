#include "features/settings/TextLines.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SymbolView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

namespace tidora::TextLines {

QLabel* clamped(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
{
    QLabel* label = Labels::make(text, font, color, true, parent);
    label->setMaximumHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * lines)));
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
