// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RollingText.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
// Draws one line of text and, after a change, blends the previous string into the current one.
// setText keeps both strings and restarts a progress value from 0 to 1; each step of it is passed
// on as changed, on which the owner calls paint. Paint splits the two strings into a shared head,
// a differing middle and a shared tail, and places them by that progress.
const Spring kRoll{0.5, 1.0};

QPointF origin(const QRectF& rect, qreal width, const QFontMetricsF& fm, Qt::Alignment align)
{
    qreal x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.right() - width;
    else if (align & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    // Turns the vertical centre into a baseline, which drawText expects: centre 20, ascent 12 and
    // descent 4 give 20 - 8 + 12 = 24, so the glyphs span 12 to 28.
    const qreal y = rect.center().y() - (fm.ascent() + fm.descent()) / 2 + fm.ascent();
    return {x, y};
}
} // namespace

RollingText::RollingText(QObject* parent) : QObject(parent), m_progress(new AnimatedValue(1, this))
{
    connect(m_progress, &AnimatedValue::changed, this, &RollingText::changed);
}

void RollingText::setText(const QString& text, bool animated)
{
    if (text == m_text)
        return;
    // A change during a roll starts from the latest full string, not from the half-rolled picture.
    m_old = m_text;
    m_text = text;
    if (animated && !m_old.isEmpty()) {
        m_progress->set(0);
        m_progress->animateTo(1, kRoll);
    } else {
        m_progress->set(1);
    }
    Q_EMIT changed();
}

bool RollingText::isRolling() const
{
    return m_progress->value() < 1;
}

void RollingText::paint(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, Qt::Alignment align,
                        qreal minScale) const
{
    const QFont f = Fonts::fitted(font, m_text, rect.width(), minScale);
    const QFontMetricsF fm(f);
    p.save();
    p.setFont(f);
    p.setPen(color);
    const qreal t = m_progress->value();
    const qreal newWidth = fm.horizontalAdvance(m_text);
    // A roll needs both strings to fit at the size chosen for the new one; otherwise the new text
    // is drawn at once, elided.
    if (t >= 1 || newWidth > rect.width() || fm.horizontalAdvance(m_old) > rect.width()) {
        const QString shown = Fonts::elided(f, m_text, rect.width());
        p.drawText(origin(rect, fm.horizontalAdvance(shown), fm, align), shown);
        p.restore();
        return;
    }
    int prefix = 0;
    while (prefix < m_old.size() && prefix < m_text.size() && m_old[prefix] == m_text[prefix])
        ++prefix;
    int suffix = 0;
    // The suffix stops where the prefix ended, so no character counts twice: "11" to "111" gives
    // prefix 2, suffix 0 and a new middle of "1".
    while (suffix < m_old.size() - prefix && suffix < m_text.size() - prefix &&
           m_old[m_old.size() - 1 - suffix] == m_text[m_text.size() - 1 - suffix])
        ++suffix;
    const QString head = m_text.left(prefix);
    const QString tail = m_text.right(suffix);
    const QString oldMid = m_old.mid(prefix, m_old.size() - prefix - suffix);
    const QString newMid = m_text.mid(prefix, m_text.size() - prefix - suffix);
    const qreal headW = fm.horizontalAdvance(head);
    // The middle's width moves from old to new, so the tail glides: 30 to 50 is 40 at half
    // progress.
    const qreal midW = fm.horizontalAdvance(oldMid) + (fm.horizontalAdvance(newMid) - fm.horizontalAdvance(oldMid)) * t;
    const qreal total = headW + midW + fm.horizontalAdvance(tail);
    const QPointF o = origin(rect, total, fm, align);
    const qreal travel = fm.height() * 0.7;
    p.setClipRect(rect.adjusted(-2, -2, 2, 2), Qt::IntersectClip);
    p.drawText(o, head);
    const qreal opacity = p.opacity();
    p.setOpacity(opacity * (1 - t));
    p.drawText(o + QPointF(headW, -travel * t), oldMid);
    p.setOpacity(opacity * t);
    p.drawText(o + QPointF(headW, travel * (1 - t)), newMid);
    p.setOpacity(opacity);
    p.drawText(o + QPointF(headW + midW, 0), tail);
    p.restore();
}

} // namespace tidora
