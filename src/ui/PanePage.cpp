#include "ui/PanePage.h"

#include "ui/ActionBar.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace tidora {

PanePage::PanePage(QWidget* parent) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(28, 28, 28, 28 + 80);
    m_column->setSpacing(16);
    m_scroll->setWidget(page);
}

void PanePage::setActionBar(ActionBar* bar)
{
    m_bar = bar;
    bar->setParent(this);
    placeBar();
}

void PanePage::placeBar()
{
    if (!m_bar)
        return;
    const int h = m_bar->sizeHint().height();
    m_bar->setGeometry(0, height() - h, width(), h);
    m_bar->raise();
}

void PanePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeBar();
}

void PanePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBar();
}

} // namespace tidora
