#include "ui/ScanningView.h"

#include "ui/ActivityIndicator.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/LayerEffect.h"
#include "ui/ShimmerBand.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

ScanningView::ScanningView(const QString& text, QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(new ActivityIndicator(ActivityIndicator::Size::large), 0, Qt::AlignHCenter);
    m_text = Labels::make(text, Fonts::body(), SystemColors::secondary());
    m_text->setAlignment(Qt::AlignCenter);
    shimmering(m_text, true);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addStretch();
}

void ScanningView::setText(const QString& text)
{
    m_text->setText(text);
}

void ScanningView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayerEffect::fadeIn(this, 250);
}

} // namespace tidora
