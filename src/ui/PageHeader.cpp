#include "ui/PageHeader.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/RiseIn.h"
#include "ui/RollingLabel.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    m_subtitle->setVisible(!subtitle.isEmpty());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignBottom);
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
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (m_trailing) {
        row->removeWidget(m_trailing);
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
}

} // namespace tidora
