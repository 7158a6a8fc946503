// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ActionBar.h"

#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/RollingLabel.h"
#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tidora {

namespace {
// Lays a summary text and a row of controls over a painted capsule. The row's margins and
// `capsuleRect` both start from these two insets, so changing one moves the content and the
// capsule together.
constexpr int kOuterX = 24;
constexpr int kOuterBottom = 16;
} // namespace

ActionBar::ActionBar(const QString& text, const QList<QWidget*>& content, QWidget* parent) : QWidget(parent)
{
    m_text = new RollingLabel(text, Fonts::system(13.5 * Fonts::textScale()), SystemColors::secondary());
    m_text->setFullTextTip(true);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    // Measured from the widget's edges: 44 left, 32 right and 24 at the bottom leave 20, 8 and 8
    // inside the capsule.
    m_row->setContentsMargins(kOuterX + 20, 8, kOuterX + 8, 8 + kOuterBottom);
    m_row->setSpacing(12);
    // The text alone stretches, which pushes the controls added after it to the right end.
    m_row->addWidget(m_text, 1);
    for (QWidget* w : content)
        addContent(w);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ActionBar::setText(const QString& text)
{
    m_text->setText(text);
}

void ActionBar::addContent(QWidget* widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

QRectF ActionBar::capsuleRect() const
{
    // A bar of 600 by 68 gives a capsule of 552 by 52 at (24, 0).
    return QRectF(kOuterX, 0, width() - 2 * kOuterX, height() - kOuterBottom);
}

void ActionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = capsuleRect();
    // Painted first, so that the plate covers the part of the shadow under it.
    Shadow{QColor(0, 0, 0, 20), 10, QPointF(0, 3)}.paint(p, r, r.height() / 2);
    // Without a blur behind it the bar must hide the rows that scroll under it completely, or their
    // text would run into its own.
    p.fillPath(Shapes::capsule(r), SystemColors::windowBackground());
    Glass::paint(p, Shapes::capsule(r));
}

} // namespace tidora
