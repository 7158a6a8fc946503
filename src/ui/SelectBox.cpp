// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SelectBox.h"

#include "core/Localization.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QEvent>
#include <QPainter>

namespace tidora {

SelectBox::SelectBox(QWidget* parent) : SelectBox(false, false, false, parent) {}

SelectBox::SelectBox(bool isOn, bool isPartial, bool disabled, QWidget* parent)
    : Pressable(Kind::checkBox, parent), m_textScale(Fonts::textScale()), m_fill(new AnimatedValue(0, this)),
      m_markShown(new AnimatedValue(0, this))
{
    setFixedSize(18, 18);
    setFocusRadius(6);
    setPressScale(0.85);
    connect(m_fill, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_markShown, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_on = isOn;
    m_partial = isPartial;
    setEnabled(!disabled);
    refresh(false);
}

void SelectBox::setState(bool isOn, bool isPartial)
{
    if (isOn == m_on && isPartial == m_partial)
        return;
    m_on = isOn;
    m_partial = isPartial;
    refresh(true);
}

QString SelectBox::mark() const
{
    if (m_on)
        return QStringLiteral("checkmark");
    if (m_partial)
        return QStringLiteral("minus");
    return {};
}

void SelectBox::refresh(bool animated)
{
    const bool filled = m_on || m_partial;
    const QString next = mark();
    if (animated) {
        m_fill->animateTo(filled ? 1 : 0, Motion::check());
        if (next != m_shownMark && !next.isEmpty()) {
            // A new symbol grows in from 20 %; a vanishing one shrinks away with the old look.
            m_shownMark = next;
            m_markShown->set(0);
            m_markShown->animateTo(1, Motion::check());
        } else if (next.isEmpty()) {
            m_markShown->animateTo(0, Motion::check());
        }
    } else {
        m_fill->set(filled ? 1 : 0);
        m_shownMark = next;
        m_markShown->set(next.isEmpty() ? 0 : 1);
    }
    setCheckState(m_on ? Qt::Checked : m_partial ? Qt::PartiallyChecked : Qt::Unchecked);
    refreshName();
    update();
}

void SelectBox::setSubject(const QString& subject)
{
    m_subject = subject;
    refreshName();
}

void SelectBox::refreshName()
{
    // Named by what it chooses (given, or its row's item); its state's words come after.
    setAccessibleName(m_subject);
    setAccessibleDescription(m_on ? L("선택됨") : L("선택 안 됨"));
}

void SelectBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        LayerEffect::of(this)->setOpacity(isEnabled() ? 1 : 0.35);
    Pressable::changeEvent(event);
}

void SelectBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 18, 18);
    const qreal fill = std::clamp<qreal>(m_fill->value(), 0, 1);
    if (fill > 0) {
        const QList<QColor>& colors = Palette::primary();
        QLinearGradient g(box.topLeft(), box.bottomRight());
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(qreal(i) / (colors.size() - 1), colors[i]);
        p.setOpacity(fill);
        p.fillPath(Shapes::rounded(box, 6), g);
        p.setOpacity(1);
    }
    if (fill < 1)
        Shapes::strokeInside(p, box, 6, Palette::withOpacity(SystemColors::secondary(), 0.55 * (1 - fill)), 1.2);
    const qreal shown = std::max<qreal>(0, m_markShown->value());
    if (!m_shownMark.isEmpty() && shown > 0) {
        const qreal side = Symbols::side(13 * m_textScale) * 0.8;
        const qreal s = side * (0.2 + 0.8 * shown);
        p.setOpacity(std::min<qreal>(1, shown));
        Symbols::paint(p, QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s), m_shownMark,
                       QColor(Qt::white), Symbols::Weight::bold);
    }
}

} // namespace tidora
