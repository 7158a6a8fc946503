// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PageHeader.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/RiseIn.h"
#include "ui/RollingLabel.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace tidora {

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    const qreal scale = Fonts::textScale();
    QFont titleFont = Fonts::system(26 * scale, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    m_title = Labels::make(title, titleFont, SystemColors::primary());
    m_subtitle = new RollingLabel(subtitle, Fonts::system(13.5 * scale), SystemColors::secondary());
    m_subtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only ever hidden here: shown before it has a parent, it would flash up as a window of its own
    // and take the keyboard from the main window.
    if (subtitle.isEmpty())
        m_subtitle->hide();

    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(4);
    m_texts->addWidget(m_title);
    m_texts->addWidget(m_subtitle);
    m_row->addLayout(m_texts, 1);
    m_row->setAlignment(m_texts, Qt::AlignBottom);
    setTrailing(trailing);
    riseIn(this, 0);
}

void PageHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

void PageHeader::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void PageHeader::setTrailing(QWidget* trailing)
{
    if (m_trailing) {
        m_row->removeWidget(m_trailing);
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (trailing)
        m_row->addWidget(trailing, 0, besideTexts() ? Qt::AlignBottom : Qt::AlignRight);
    arrange();
}

bool PageHeader::besideTexts() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

QSize PageHeader::minimumSizeHint() const
{
    // Never wider than the wider of the two parts: given less than both side by side, the controls
    // go below the texts rather than pushing the pane past its window.
    const QSize texts = m_texts->minimumSize();
    if (!m_trailing || m_trailing->isHidden())
        return texts;
    const QSize controls = m_row->itemAt(m_row->indexOf(m_trailing))->minimumSize();
    const int height = besideTexts() ? std::max(texts.height(), controls.height())
                                     : texts.height() + m_row->spacing() + controls.height();
    return {std::max(texts.width(), controls.width()), height};
}

void PageHeader::arrange()
{
    const bool beside = !m_trailing || m_trailing->isHidden() ||
                        m_texts->sizeHint().width() + m_row->spacing() +
                                m_row->itemAt(m_row->indexOf(m_trailing))->sizeHint().width() <=
                            width();
    if (beside == besideTexts())
        return;
    m_row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_trailing)
        m_row->setAlignment(m_trailing, beside ? Qt::AlignBottom : Qt::AlignRight);
    m_row->setAlignment(m_texts, beside ? Qt::AlignBottom : Qt::Alignment());
    updateGeometry();
}

void PageHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool PageHeader::event(QEvent* event)
{
    // The controls' width may change (a count in a tab's label): side by side may no longer fit.
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

} // namespace tidora
