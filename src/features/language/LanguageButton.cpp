// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguageButton.h"

#include "features/language/LanguageBadge.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
// Draws a language button in three parts laid out by hand from the left inset: the badge as a
// child widget, then the name and the chevron painted over the base button's capsule.
// `setLanguage` feeds the badge and the name, and `contentWidth` turns them into the width that
// both the size hint and the painting use, so measuring and drawing must keep the same parts and
// gaps.
constexpr qreal kButtonInset = 14;
constexpr qreal kGap = 8;
} // namespace

LanguageButton::LanguageButton(AppLanguage chosen, AppLanguage shown, QWidget* parent)
    : SecondaryButton(QString(), 36, false, parent), m_badge(new LanguageBadge(chosen, this)),
      m_scale(Fonts::textScale())
{
    setInset(kButtonInset);
    setLanguage(chosen, shown);
}

// The name must be stored before `updateGeometry()`, because the size hint measures it. With
// `system` chosen the badge shows the gear while the name still tells the language in effect.
void LanguageButton::setLanguage(AppLanguage chosen, AppLanguage shown)
{
    m_badge->setLanguage(chosen);
    m_name = AppLanguages::native(shown);
    setAccessibleName(m_name);
    updateGeometry();
    update();
}

QFont LanguageButton::nameFont() const
{
    return Fonts::system(13.5 * m_scale, QFont::DemiBold);
}

qreal LanguageButton::contentWidth() const
{
    const qreal chevron = Symbols::side(13 * m_scale);
    const qreal name = QFontMetricsF(nameFont()).horizontalAdvance(m_name);
    return std::min(kMaxContent, m_badge->width() + kGap + name + kGap + chevron);
}

// Rounding up keeps a fractional name width from being cut by a pixel. With the content capped at
// 210 and an inset of 14 on both sides, the hint is at most 238.
QSize LanguageButton::sizeHint() const
{
    return QSize(int(std::ceil(contentWidth() + 2 * kButtonInset)), 36);
}

void LanguageButton::resizeEvent(QResizeEvent* event)
{
    SecondaryButton::resizeEvent(event);
    m_badge->move(int(kButtonInset), (height() - m_badge->height()) / 2);
}

void LanguageButton::paintEvent(QPaintEvent* event)
{
    // The capsule of the secondary button (its title is empty), then the content on top.
    SecondaryButton::paintEvent(event);
    const qreal chevron = Symbols::side(13 * m_scale);
    const qreal nameX = kButtonInset + m_badge->width() + kGap;
    // Gives back what `contentWidth` reserved for the name: its full advance below the cap, less
    // once the cap applies. With a 32-point badge and a chevron of 16, a capped button leaves 210
    // - 32 - 16 - 16 = 146. Extra widget width stays empty to the right of the chevron.
    const qreal room = std::max<qreal>(0, contentWidth() - m_badge->width() - 2 * kGap - chevron);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = Fonts::fitted(nameFont(), m_name, room, 0.8);
    p.setFont(font);
    p.setPen(isEnabled() ? SystemColors::primary() : SystemColors::tertiary());
    p.drawText(QRectF(nameX, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, Fonts::elided(font, m_name, room));
    const QRectF box(nameX + room + kGap, (height() - chevron) / 2, chevron, chevron);
    Symbols::paint(p, box, QStringLiteral("chevron.up.chevron.down"), SystemColors::secondary());
}

} // namespace tidora
