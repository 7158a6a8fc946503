// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RefreshLabel.h"

#include "core/Localization.h"
#include "ui/AnimatedValue.h"
#include "ui/SymbolView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kRefreshGap = 5;

qreal pointsOf(const QFont& f)
{
    return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
}
} // namespace

RefreshLabel::RefreshLabel(const std::optional<QString>& title, bool busy, QWidget* parent)
    : QWidget(parent), m_title(title), m_busy(busy), m_fade(new AnimatedValue(1, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow = new SymbolView(QStringLiteral("arrow.clockwise"), pointsOf(font()), palette().color(QPalette::WindowText),
                             this);
    m_arrow->setSpinning(busy);
    connect(m_fade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setAccessibleName(shownText());
}

QString RefreshLabel::shownText() const
{
    if (!m_title)
        return {};
    return m_busy ? L("살펴보는 중…") : *m_title;
}

void RefreshLabel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_oldText = shownText();
    m_busy = busy;
    m_arrow->setSpinning(busy);
    m_fade->set(0);
    m_fade->animateTo(1, 250, QEasingCurve::InOutQuad);
    setAccessibleName(shownText());
    updateGeometry();
    place();
}

void RefreshLabel::setTitle(const std::optional<QString>& title)
{
    m_title = title;
    setAccessibleName(shownText());
    updateGeometry();
    place();
    update();
}

QSize RefreshLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    qreal w = m_arrow->width();
    if (m_title)
        w += kRefreshGap + fm.horizontalAdvance(shownText());
    return QSize(int(std::ceil(w)), int(std::ceil(std::max<qreal>(fm.height(), m_arrow->height()))));
}

void RefreshLabel::changeEvent(QEvent* event)
{
    // The button's font and colour reach the label through inheritance.
    if (event->type() == QEvent::FontChange) {
        m_arrow->setPoints(pointsOf(font()));
        updateGeometry();
        place();
    } else if (event->type() == QEvent::PaletteChange) {
        m_arrow->setColor(palette().color(QPalette::WindowText));
    }
    QWidget::changeEvent(event);
}

void RefreshLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void RefreshLabel::place()
{
    const qreal w = sizeHint().width();
    const qreal x = (width() - w) / 2;
    m_arrow->move(int(std::lround(x)), (height() - m_arrow->height()) / 2);
}

void RefreshLabel::paintEvent(QPaintEvent*)
{
    if (!m_title)
        return;
    QPainter p(this);
    const QFontMetricsF fm(font());
    const qreal x = m_arrow->geometry().right() + 1 + kRefreshGap;
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const qreal t = std::clamp<qreal>(m_fade->value(), 0, 1);
    if (t < 1 && !m_oldText.isEmpty()) {
        p.setOpacity(1 - t);
        p.drawText(QPointF(x, baseline), m_oldText);
    }
    p.setOpacity(t);
    p.drawText(QPointF(x, baseline), shownText());
}

} // namespace tidora
