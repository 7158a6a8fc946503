// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPSizeCell.h"

#include "ui/Palette.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
const QString kNone = QStringLiteral("—");
} // namespace

FCPSizeCell::FCPSizeCell(const QFont& font, QWidget* parent) : CountingSize(0, font, parent), m_font(font) {}

void FCPSizeCell::setBytes(qint64 bytes, bool active)
{
    setValue(double(bytes));
    // A kind without media shows the dash alike whether it is on or off.
    m_active = active;
    m_struck = !active && bytes > 0;
    setColor(ink());
    setAccessibleName(shownText());
    updateGeometry();
    update();
}

QColor FCPSizeCell::ink() const
{
    return m_active ? SystemColors::primary() : Palette::withOpacity(SystemColors::secondary(), 0.5);
}

QString FCPSizeCell::shownText() const
{
    return value() > 0 ? text(value()) : kNone;
}

QSize FCPSizeCell::sizeHint() const
{
    if (value() > 0)
        return CountingSize::sizeHint();
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(fm.horizontalAdvance(kNone))) + 1, int(std::ceil(fm.height())));
}

void FCPSizeCell::paintEvent(QPaintEvent* event)
{
    if (value() <= 0) {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(ink());
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, kNone);
        return;
    }
    CountingSize::paintEvent(event);
    if (!m_struck)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(m_font);
    const qreal y = (height() - fm.height()) / 2 + fm.ascent() - fm.strikeOutPos();
    p.setPen(QPen(ink(), std::max<qreal>(1, fm.lineWidth())));
    p.drawLine(QPointF(0, y), QPointF(sizeHint().width() - 1, y));
}

} // namespace tidora
