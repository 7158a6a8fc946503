// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BusyNote.h"

#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/ShimmerBand.h"
#include "ui/SystemColors.h"

#include <QLabel>

namespace tidora {

// Keeps the label's text and the widget's accessible name in step, and starts the fade on each
// show event. The label gets no parent here: a subclass must put it in its layout, which adopts
// it.
BusyNote::BusyNote(const QString& text, const QFont& font, int fadeMs, QWidget* parent)
    : QWidget(parent), m_text(Labels::make(text, font, SystemColors::secondary())), m_fadeMs(fadeMs)
{
    shimmering(m_text, true);
    setAccessibleName(text);
}

void BusyNote::setText(const QString& text)
{
    m_text->setText(text);
    setAccessibleName(text);
}

void BusyNote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayerEffect::fadeIn(this, m_fadeMs);
}

} // namespace tidora
