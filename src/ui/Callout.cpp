// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Callout.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tidora {

// Paints a tinted plate behind a symbol and a wrapping label. One colour per tone serves both: the
// symbol takes it at construction, the plate looks it up again on each paint. Text passes through
// setText, which makes markup for display and plain words for accessibility.
QColor Callout::toneColor(Tone tone)
{
    switch (tone) {
    case Tone::info:
        return SystemColors::blue();
    case Tone::success:
        return Palette::mint();
    case Tone::warning:
        return Palette::amber();
    case Tone::danger:
        return Palette::rose();
    }
    return SystemColors::blue();
}

Callout::Callout(Tone tone, const QString& symbol, const QString& text, QWidget* parent) : QWidget(parent), m_tone(tone)
{
    const QFont font = Fonts::system(13.5 * Fonts::textScale());
    m_text = Labels::make(QString(), font, Palette::withOpacity(SystemColors::primary(), 0.85), true);
    m_text->setTextFormat(Qt::RichText);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label starts empty so that the first text takes the same path as later changes.
    setText(text);

    auto* symbolView = new SymbolView(symbol, 13, toneColor(tone));
    // Centre the symbol on the first line of text, as a baseline alignment would.
    const qreal lineHeight = QFontMetricsF(font).height();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(10);
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, std::max(0, int(std::lround((lineHeight - symbolView->height()) / 2))), 0, 0);
    symbolColumn->addWidget(symbolView);
    // Takes up the spare height, so the symbol stays by the first line when the text wraps.
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void Callout::setText(const QString& text)
{
    m_text->setText(Labels::boldMarkup(text));
    // Every pair of asterisks is dropped, even an unmatched one, so none is read out.
    m_text->setAccessibleName(QString(text).remove(QStringLiteral("**")));
}

void Callout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::rounded(QRectF(rect()), 14), Palette::withOpacity(toneColor(m_tone), 0.10));
}

} // namespace tidora
