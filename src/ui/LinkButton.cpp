#include "ui/LinkButton.h"

#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kLinkGap = 4;
} // namespace

LinkButton::LinkButton(const QString& title, qreal points, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_points(points), m_symbol(symbol)
{
    setText(title);
    setFont(Fonts::system(points));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setTitle(const QString& title)
{
    if (title == text())
        return;
    setText(title);
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    qreal w = fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        w += Symbols::side(m_points) + kLinkGap;
    return QSize(int(std::ceil(w)) + 2, int(std::ceil(fm.height())));
}

QSize LinkButton::minimumSizeHint() const
{
    // Only a caller that lets it shrink (a policy other than fixed) sees this: then the title is
    // elided, with the whole of it as the tooltip.
    const QSize full = sizeHint();
    const qreal symbol = m_symbol.isEmpty() ? 0 : Symbols::side(m_points) + kLinkGap;
    return QSize(std::min(full.width(), int(std::ceil(symbol + 6 * QFontMetricsF(font()).averageCharWidth()))),
                 full.height());
}

void LinkButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    setToolTip(width() < sizeHint().width() ? text() : QString());
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = isEnabled() ? SystemColors::accent() : SystemColors::tertiary();
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.6f);
    qreal x = 1;
    if (!m_symbol.isEmpty()) {
        const qreal side = Symbols::side(m_points);
        Symbols::paint(p, QRectF(x, (height() - side) / 2, side, side), m_symbol, color);
        x += side + kLinkGap;
    }
    p.setFont(font());
    p.setPen(color);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
               Fonts::elided(font(), text(), width() - x));
}

} // namespace tidora
