// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MetaTile.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/RollingLabel.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

MetaTile::MetaTile(const QString& symbol, const QString& label, const QString& value, const QString& sub,
                   const std::optional<QString>& badge, QWidget* parent)
    : QWidget(parent)
{
    const qreal scale = Fonts::textScale();
    const QFont small = Fonts::system(12.5 * scale);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(5);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(5);
    // A caption too long for the tile wraps under its own first line, the symbol beside that line.
    caption->addWidget(
        Labels::alignedToFirstLine(new SymbolView(symbol, 12.5 * scale, SystemColors::secondary()), small));
    caption->addWidget(Labels::make(label, small, SystemColors::secondary(), true), 1);
    column->addLayout(caption);

    auto* figure = new QHBoxLayout;
    m_figure = figure;
    figure->setSpacing(6);
    m_value = new RollingLabel(value, Fonts::system(16 * scale, QFont::DemiBold), SystemColors::primary());
    figure->addWidget(m_value, 0, Qt::AlignVCenter);
    m_badge = new Pill(badge.value_or(QString()), Palette::amber());
    m_badge->setVisible(badge.has_value());
    figure->addWidget(m_badge, 0, Qt::AlignVCenter);
    figure->addStretch(1);
    column->addLayout(figure);
    m_badgeLine = new QHBoxLayout;
    m_badgeLine->setSpacing(0);
    m_badgeLine->addStretch(1);
    column->addLayout(m_badgeLine);

    // A long note wraps rather than widening the tile past its share of a row.
    m_sub = Labels::make(sub, small, SystemColors::secondary(), true);
    // An empty note still keeps its line.
    m_sub->setMinimumHeight(m_sub->fontMetrics().height());
    column->addWidget(m_sub);
    // Given more height than it needs (beside a tile whose note wraps), the content stays on top.
    column->addStretch(1);
}

void MetaTile::setValue(const QString& value)
{
    m_value->setText(value);
    placeBadge();
}

void MetaTile::setSub(const QString& sub)
{
    m_sub->setText(sub);
}

void MetaTile::setBadge(const std::optional<QString>& badge)
{
    m_badge->setText(badge.value_or(QString()));
    m_badge->setVisible(badge.has_value());
    placeBadge();
}

void MetaTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

void MetaTile::placeBadge()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const bool beside =
        m_badge->isHidden() || m_value->sizeHint().width() + m_figure->spacing() + m_badge->sizeHint().width() <= room;
    QHBoxLayout* wanted = beside ? m_figure : m_badgeLine;
    if (wanted->indexOf(m_badge) >= 0)
        return;
    (beside ? m_badgeLine : m_figure)->removeWidget(m_badge);
    // Beside the figure it comes before the stretch; on its own line, at the start.
    wanted->insertWidget(beside ? 1 : 0, m_badge, 0, Qt::AlignVCenter | Qt::AlignLeft);
    updateGeometry();
}

void MetaTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::rounded(QRectF(rect()), 14), Palette::withOpacity(SystemColors::secondary(), 0.08));
}

} // namespace tidora
