// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPKindCard.h"

#include "ui/Accessible.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/SelectBox.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

FCPKindCard::FCPKindCard(FCPKind kind, bool on, QWidget* parent)
    : Pressable(Kind::checkBox, parent), m_kind(kind), m_on(on), m_share(new AnimatedValue(on ? 1 : 0, this))
{
    const qreal scale = Fonts::textScale();
    setFocusRadius(kRadius);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(FCPKinds::label(kind));
    setAccessibleDescription(FCPKinds::desc(kind));
    setCheckState(on ? Qt::Checked : Qt::Unchecked);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(7);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    m_box = new SelectBox(on, false);
    // The card is the button: the box only shows its state.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setFocusPolicy(Qt::NoFocus);
    Accessible::setIgnored(m_box);
    head->addWidget(m_box, 0, Qt::AlignVCenter);
    // Four cards share a row: a long title and its description wrap, inside a word where they must,
    // rather than widen the row past the pane.
    m_title =
        new WrappingLabel(FCPKinds::label(kind), Fonts::system(13 * scale, QFont::DemiBold), SystemColors::primary());
    head->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(head);
    m_desc = new WrappingLabel(FCPKinds::desc(kind), Fonts::system(12.5 * scale), SystemColors::secondary());
    column->addWidget(m_desc);
    column->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_desc)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_share, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setPressScale(0.98);
}

void FCPKindCard::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    m_box->setOn(on);
    setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_share->animateTo(on ? 1 : 0, Motion::reveal());
}

qreal FCPKindCard::onShare() const
{
    return m_share->value();
}

QSize FCPKindCard::sizeHint() const
{
    return layout()->sizeHint();
}

QSize FCPKindCard::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool FCPKindCard::hasHeightForWidth() const
{
    return true;
}

int FCPKindCard::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void FCPKindCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = Shapes::rounded(r, kRadius);
    Glass::paint(p, shape, hoverAmount() > 0.5);
    const qreal share = std::clamp<qreal>(m_share->value(), 0, 1);
    if (share <= 0)
        return;
    p.fillPath(shape, Palette::withOpacity(SystemColors::accent(), 0.18 * share));
    Shapes::strokeInside(p, QRectF(rect()), kRadius, Palette::withOpacity(SystemColors::accent(), share), 1.5);
}

} // namespace tidora
