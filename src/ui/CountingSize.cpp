// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CountingSize.h"

#include "core/Fmt.h"
#include "ui/AnimatedValue.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <limits>

namespace tidora {

namespace {
// Noto Sans draws proportional figures; the text is laid out digit by digit in equal cells.
qreal digitCell(const QFontMetricsF& fm)
{
    qreal w = 0;
    for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1))
        w = std::max(w, fm.horizontalAdvance(d));
    return w;
}

qreal tabularWidth(const QString& text, const QFontMetricsF& fm)
{
    const qreal cell = digitCell(fm);
    qreal w = 0;
    for (QChar c : text)
        w += c.isDigit() ? cell : fm.horizontalAdvance(c);
    return w;
}
} // namespace

CountingSize::CountingSize(double value, const QFont& font, QWidget* parent)
    : QWidget(parent), m_font(font), m_color(SystemColors::primary()), m_value(new AnimatedValue(value, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_value, &AnimatedValue::changed, this, [this] {
        setAccessibleName(text(m_value->value()));
        updateGeometry();
        update();
    });
    setAccessibleName(text(value));
}

qint64 CountingSize::clampedBytes(double value)
{
    if (std::isnan(value) || value < 0)
        return 0;
    // 2^63 is exactly representable; anything at or above it would overflow the conversion.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(value);
}

QString CountingSize::text(double value)
{
    return Fmt::size(clampedBytes(value));
}

void CountingSize::setValue(double value)
{
    m_value->set(value);
}

void CountingSize::animateTo(double value, const Spring& spring)
{
    m_value->animateTo(value, spring);
}

void CountingSize::animateTo(double value, int durationMs, const QEasingCurve& curve)
{
    m_value->animateTo(value, durationMs, curve);
}

double CountingSize::value() const
{
    return m_value->value();
}

void CountingSize::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize CountingSize::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(tabularWidth(text(m_value->value()), fm))) + 1, int(std::ceil(fm.height())));
}

void CountingSize::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(m_color);
    const QFontMetricsF fm(m_font);
    const qreal cell = digitCell(fm);
    qreal x = 0;
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    // Digits one by one in equal cells; everything between them as one shaped run.
    const QString shown = text(m_value->value());
    QString run;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        p.drawText(QPointF(x, baseline), run);
        x += fm.horizontalAdvance(run);
        run.clear();
    };
    for (QChar c : shown) {
        if (!c.isDigit()) {
            run += c;
            continue;
        }
        flush();
        p.drawText(QPointF(x + (cell - fm.horizontalAdvance(c)) / 2, baseline), QString(c));
        x += cell;
    }
    flush();
}

} // namespace tidora
