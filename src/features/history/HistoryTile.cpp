// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistoryTile.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/RollingLabel.h"
#include "ui/SystemColors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

HistoryTile::HistoryTile(const QString& label, const QColor& color, qreal textScale, QWidget* parent)
    : CardContainer(16, nullptr, parent)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    const QFont small = Fonts::system(12.5 * textScale);
    // Three tiles share the pane's width: their words wrap rather than widen it.
    column->addWidget(Labels::make(label, small, SystemColors::secondary(), true));
    m_value = new RollingLabel(QString(), Fonts::system(26 * textScale, QFont::Bold), color);
    column->addWidget(m_value);
    m_caption = Labels::make(QString(), small, SystemColors::secondary(), true);
    column->addWidget(m_caption);
    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void HistoryTile::setValue(const QString& value)
{
    m_value->setText(value);
}

void HistoryTile::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QString HistoryTile::value() const
{
    return m_value->text();
}

QString HistoryTile::caption() const
{
    return m_caption->text();
}

} // namespace tidora
