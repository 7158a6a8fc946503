// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RiskBadge.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Popover.h"
#include "ui/RiskExplainer.h"
#include "ui/RiskLook.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kSpacing = 5;
constexpr qreal kBadgePadX = 5;
constexpr qreal kBadgePadY = 3;
} // namespace

RiskBadge::RiskBadge(Risk risk, bool showLabel, std::optional<QString> reason, QWidget* parent)
    : Pressable(Kind::button, parent), m_risk(risk), m_showLabel(showLabel), m_reason(std::move(reason)),
      m_textScale(Fonts::textScale()), m_tint(new AnimatedValue(0, this))
{
    setFocusPolicy(Qt::NoFocus);
    setExpanded(false);
    // The click is the badge's own: the row around it does not take it as a choice.
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_hoverTask.stop();
        setInfoShown(!m_showInfo);
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hoverTask.setSingleShot(true);
    m_hoverTask.setInterval(kHoverDelayMs);
    connect(&m_hoverTask, &QTimer::timeout, this, [this] { setInfoShown(true); });
    connect(m_tint, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setAccessibleName(accessibleLabel(m_risk, m_reason));
}

RiskBadge::~RiskBadge()
{
    delete m_popover;
}

QString RiskBadge::accessibleLabel(Risk risk, const std::optional<QString>& reason)
{
    // The safe grade's summary opens by saying that it is safe to remove ("지워도 문제없어요"):
    // after the label it would say the grade twice.
    if (!reason && risk == Risk::safe)
        return Risks::summary(risk);
    return Risks::label(risk) + QStringLiteral(". ") + (reason ? *reason : Risks::summary(risk));
}

QFont RiskBadge::labelFont() const
{
    return Fonts::system(12.5 * m_textScale, QFont::DemiBold);
}

QSize RiskBadge::sizeHint() const
{
    const qreal side = Symbols::side(12.5 * m_textScale);
    qreal w = side;
    if (m_showLabel)
        w += kSpacing + QFontMetricsF(labelFont()).horizontalAdvance(Risks::label(m_risk));
    const qreal h = std::max(side, QFontMetricsF(labelFont()).height());
    return QSize(int(std::ceil(w + 2 * kBadgePadX)), int(std::ceil(h + 2 * kBadgePadY)));
}

QSize RiskBadge::minimumSizeHint() const
{
    QSize s = sizeHint();
    if (m_showLabel) {
        // The label may shrink to 70 %.
        const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(Risks::label(m_risk));
        s.setWidth(int(std::ceil(s.width() - label * 0.3)));
    }
    return s;
}

void RiskBadge::setInfoShown(bool shown)
{
    if (shown == m_showInfo)
        return;
    m_showInfo = shown;
    setExpanded(shown);
    m_tint->animateTo(shown ? 1 : 0, Spring{0.2, 1.0});
    if (shown) {
        if (!m_popover) {
            m_popover = new Popover(new RiskExplainer(m_risk, m_reason));
            connect(m_popover, &Popover::dismissed, this, [this] { setInfoShown(false); });
        }
        m_popover->showFor(this);
    } else if (m_popover) {
        m_popover->hide();
    }
    Q_EMIT infoShownChanged(shown);
}

void RiskBadge::enterEvent(QEnterEvent* event)
{
    m_hoverTask.start();
    Pressable::enterEvent(event);
}

void RiskBadge::leaveEvent(QEvent* event)
{
    m_hoverTask.stop();
    setInfoShown(false);
    Pressable::leaveEvent(event);
}

void RiskBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const qreal tint = std::clamp<qreal>(m_tint->value(), 0, 1);
    if (tint > 0)
        p.fillPath(Shapes::capsule(r), Palette::withOpacity(Risks::color(m_risk), 0.12 * tint));
    const qreal side = Symbols::side(12.5 * m_textScale);
    const QRectF inner = r.adjusted(kBadgePadX, kBadgePadY, -kBadgePadX, -kBadgePadY);
    const QRectF symbolBox(inner.left(), inner.center().y() - side / 2, side, side);
    const QBrush brush =
        m_risk == Risk::safe ? QBrush(Risks::gradient(Risk::safe, symbolBox)) : QBrush(Risks::color(m_risk));
    Symbols::paint(p, symbolBox, Risks::symbol(m_risk), brush);
    if (!m_showLabel)
        return;
    const QRectF labelBox(symbolBox.right() + kSpacing, inner.top(), inner.right() - symbolBox.right() - kSpacing,
                          inner.height());
    const QString text = Risks::label(m_risk);
    const QFont font = Fonts::fitted(labelFont(), text, labelBox.width(), 0.7);
    p.setFont(font);
    p.setPen(Risks::color(m_risk));
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, Fonts::elided(font, text, labelBox.width()));
}

} // namespace tidora
