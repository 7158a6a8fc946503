// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SettingsParts.h"

#include "ui/CardContainer.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/RiseIn.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora::SettingsParts {

Row row(const QString& title, const QString& subtitle, QWidget* control, qreal scale)
{
    auto* widget = new QWidget;
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(0);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    QLabel* titleLabel = Labels::make(title, Fonts::system(13.5 * scale, QFont::Medium), SystemColors::primary());
    text->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel;
    subtitleLabel->setTextFormat(Qt::RichText);
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setFont(Fonts::system(12.5 * scale));
    subtitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    subtitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    subtitleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    Labels::setColor(subtitleLabel, SystemColors::secondary());
    setSubtitle(subtitleLabel, subtitle);
    text->addWidget(subtitleLabel);

    line->addLayout(text, 1);
    line->addSpacing(16 + 20 + 16);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return {widget, titleLabel, subtitleLabel};
}

void setSubtitle(QLabel* subtitle, const QString& text)
{
    subtitle->setText(Labels::boldMarkup(text));
    // Shown only once it lies in its row: shown before, it would flash up as a window of its own.
    if (text.isEmpty())
        subtitle->hide();
    else if (subtitle->parentWidget())
        subtitle->show();
}

QWidget* section(const QString& title, const QString& symbol, int index, QWidget* content)
{
    auto* card = new CardContainer(20);
    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 6);
    headingRow->setSpacing(6);
    const QFont font = Fonts::headline();
    headingRow->addWidget(new SymbolView(symbol, 13, SystemColors::primary()), 0, Qt::AlignVCenter);
    headingRow->addWidget(Labels::make(title, font, SystemColors::primary()), 0, Qt::AlignVCenter);
    headingRow->addStretch(1);
    card->body()->setSpacing(4);
    card->body()->addWidget(heading);
    card->body()->addWidget(content);
    riseIn(card, index);
    return card;
}

} // namespace tidora::SettingsParts
