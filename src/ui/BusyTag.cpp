#include "ui/BusyTag.h"

#include "ui/ActivityIndicator.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/ShimmerBand.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tidora {

BusyTag::BusyTag(const QString& text, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ActivityIndicator(ActivityIndicator::Size::mini), 0, Qt::AlignVCenter);
    m_text = Labels::make(text, Fonts::system(12.5 * Fonts::textScale(), QFont::Medium), SystemColors::secondary());
    shimmering(m_text, true);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    setAccessibleName(text);
}

void BusyTag::setText(const QString& text)
{
    m_text->setText(text);
    setAccessibleName(text);
}

void BusyTag::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayerEffect::fadeIn(this, 200);
}

} // namespace tidora
