// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PathLabel.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/RowContainer.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

// Draws a path whose opacity follows the hover state reported by the row around it. The observer
// calls setShown, which sets or animates m_opacity towards 0 or 1; its changes schedule repaints,
// and paintEvent draws at the current value. The widget itself is not hidden, so it keeps its
// place in the layout.
PathLabel::PathLabel(const QString& text, QWidget* parent)
    : QWidget(parent), m_font(Fonts::monospaced(12.5 * Fonts::textScale())), m_opacity(new AnimatedValue(0, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_opacity, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setText(text);
    RowContainer::observe(this, [this](bool hovered, bool animated) { setShown(hovered, animated); });
}

void PathLabel::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    setAccessibleName(m_shown ? text : QString());
    updateGeometry();
    update();
}

qreal PathLabel::drawnOpacity() const
{
    return m_opacity->value();
}

void PathLabel::setShown(bool shown, bool animated)
{
    // Flips at once, while a fade is still running, so isShown and drawnOpacity can differ until
    // it ends.
    m_shown = shown;
    setAccessibleName(shown ? m_text : QString());
    if (animated)
        m_opacity->animateTo(shown ? 1 : 0, 150, QEasingCurve::OutCubic);
    else
        m_opacity->set(shown ? 1 : 0);
}

QSize PathLabel::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    // Rounded up, so a text 100.2 wide asks for 101 pixels and is not elided over a fraction.
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height())));
}

QSize PathLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text's width; paintEvent then elides
    // the middle.
    return QSize(0, int(std::ceil(QFontMetricsF(m_font).height())));
}

void PathLabel::paintEvent(QPaintEvent*)
{
    const qreal opacity = m_opacity->value();
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.setOpacity(opacity);
    p.setFont(m_font);
    p.setPen(SystemColors::tertiary());
    const QFontMetricsF fm(m_font);
    const QString shown = Fonts::elided(m_font, m_text, width(), Qt::ElideMiddle);
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace tidora
