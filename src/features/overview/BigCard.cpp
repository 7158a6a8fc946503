// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/BigCard.h"

#include "features/overview/SpacedText.h"
#include "ui/Fonts.h"
#include "ui/RollingLabel.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tidora {

namespace {
// Lays out a card from top to bottom: icon beside label and value, description, button, footnote.
// The constructor builds this once with empty texts, and the setters then change the text or
// colour of the existing views. Only the footnote is a widget that can be swapped later, inside a
// box of fixed height.
QFont valueFont(qreal scale)
{
    QFont f = Fonts::system(32 * scale, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
    return f;
}
} // namespace

BigCard::BigCard(const QList<QColor>& tint, QWidget* icon, QWidget* button, QWidget* parent)
    : HeroCard(tint, 24, nullptr, parent)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    content->setMinimumHeight(kMinHeight);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget;
    // At least the icon's height; the larger text makes the label and the value need more.
    top->setMinimumHeight(kIconSide);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* iconFrame = new QWidget;
    iconFrame->setFixedSize(kIconSide, kIconSide);
    auto* iconBox = new QVBoxLayout(iconFrame);
    iconBox->setContentsMargins(0, 0, 0, 0);
    iconBox->addWidget(icon, 0, Qt::AlignCenter);
    row->addWidget(iconFrame, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = new RollingLabel(QString(), Fonts::system(15 * scale), SystemColors::secondary());
    m_label->setFullTextTip(true);
    m_value = new RollingLabel(QString(), valueFont(scale), SystemColors::primary());
    m_value->setMinimumScale(0.7);
    texts->addWidget(m_label);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    column->addWidget(top);

    column->addSpacing(14);
    m_desc = new SpacedText(QString(), Fonts::system(14 * scale), SystemColors::secondary(), 2);
    m_desc->setMinimumHeight(44);
    column->addWidget(m_desc, 0, Qt::AlignTop);
    // Takes the spare height, which keeps the button at the bottom. With the top at 54 and the
    // description at 44, the other parts bring the sum to 192, so 18 of the 210 points go here;
    // the spacing below keeps a gap of 12 when nothing is spare.
    column->addStretch(1);
    column->addSpacing(12);

    button->setFixedHeight(kButtonHeight);
    column->addWidget(button);
    column->addSpacing(6);
    auto* footBox = new QWidget;
    // Keeps its height while empty, so showing or removing a footnote does not move the button.
    footBox->setFixedHeight(kFootnoteHeight);
    m_footnoteBox = new QVBoxLayout(footBox);
    m_footnoteBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(footBox);
    setContent(content);
}

void BigCard::setLabel(const QString& label)
{
    m_label->setText(label);
}

void BigCard::setValue(const QString& value)
{
    m_value->setText(value);
}

void BigCard::setValueColor(const QColor& color)
{
    m_value->setColor(color);
}

void BigCard::setDescription(const QString& text)
{
    m_desc->setText(text);
}

void BigCard::setFootnote(QWidget* footnote)
{
    // Without this, setting the current footnote again would schedule the shown widget for
    // deletion.
    if (footnote == m_footnote)
        return;
    // Deleted from the event loop, so a footnote may be replaced from a slot of its own signal.
    // Callers must not keep using the old one.
    if (m_footnote)
        m_footnote->deleteLater();
    m_footnote = footnote;
    if (footnote)
        m_footnoteBox->addWidget(footnote, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace tidora
