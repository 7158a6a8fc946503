// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguageCard.h"

#include "core/Loc.h"
#include "core/Localization.h"
#include "features/language/LanguageBadge.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
// Presents one language as a selectable row whose plate, two text lines and checkmark are painted
// directly, with the badge as a child widget. `refreshTexts` looks up and stores both lines, which
// painting then fits to the room left. A change of selection recolours the plate at once, while
// `m_check` runs between 0 and 1 and requests a repaint at each change. The card doesn't choose a
// language itself: its owner handles the click and sets the selection.
constexpr qreal kPadX = 12;
constexpr qreal kCardSpacing = 11;
} // namespace

LanguageCard::LanguageCard(AppLanguage language, QWidget* parent)
    : Pressable(Kind::listItem, parent), m_language(language), m_scale(Fonts::textScale()),
      m_badge(new LanguageBadge(language, this)), m_check(new AnimatedValue(0, this))
{
    setFocusRadius(12);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_badge->move(int(kPadX), (kHeight - m_badge->height()) / 2);
    connect(m_check, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // The animation drives only the checkmark. The plate, its outline and the text room depend on
    // `isSelected()`, so they need a repaint of their own.
    connect(this, &Pressable::selectedChanged, this, [this](bool selected) {
        m_check->animateTo(selected ? 1 : 0, Motion::row());
        update();
    });
    refreshTexts();
}

// A repaint is enough after the texts change, since the height is fixed and neither size hint
// measures them. The accessible name and description are set here too, so they follow a change of
// the interface language.
void LanguageCard::refreshTexts()
{
    if (m_language == AppLanguage::system) {
        m_first = L("시스템 설정 따르기");
        m_second = AppLanguages::native(Loc::systemChoice());
    } else {
        m_first = AppLanguages::native(m_language);
        m_second = AppLanguages::localizedName(m_language);
    }
    setAccessibleName(m_first);
    setAccessibleDescription(m_second);
    update();
}

qreal LanguageCard::checkmarkShown() const
{
    return m_check->value();
}

QSize LanguageCard::sizeHint() const
{
    return {260, kHeight};
}

// The tiny minimum width lets a layout make the card narrower than its names, which are then
// shrunk or elided when painted.
QSize LanguageCard::minimumSizeHint() const
{
    return {10, kHeight};
}

void LanguageCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor tint = Palette::tint();
    p.fillPath(Shapes::rounded(r, 11), isSelected() ? Palette::withOpacity(tint, 0.14)
                                                    : Palette::withOpacity(LanguageBadge::quaternary(), 0.35));
    if (isSelected())
        Shapes::strokeInside(p, r, 11, Palette::withOpacity(tint, 0.55), 1.4);

    const qreal checkSide = Symbols::side(15 * m_scale);
    const qreal textX = kPadX + m_badge->width() + kCardSpacing;
    // A spacer of at least 4 after the names, then the checkmark's room while it shows.
    const qreal trailing = kCardSpacing + 4 + (isSelected() ? kCardSpacing + checkSide : 0) + kPadX;
    // The text starts at 12 + 32 + 11 = 55. At a width of 260 an unselected card has 260 - 55 - 27
    // = 178 for its names; with a checkmark side of 18 a selected one has 260 - 55 - 56 = 149. The
    // clamp keeps a very narrow card from yielding a negative width.
    const qreal room = std::max<qreal>(0, width() - textX - trailing);

    const QFont first = Fonts::fitted(Fonts::system(13 * m_scale, QFont::Medium), m_first, room, 0.75);
    const QFont second = Fonts::fitted(Fonts::system(12.5 * m_scale), m_second, room, 0.8);
    const QFontMetricsF fm1(first);
    const QFontMetricsF fm2(second);
    const qreal total = fm1.height() + 1 + fm2.height();
    const qreal top = (height() - total) / 2;
    p.setFont(first);
    p.setPen(SystemColors::primary());
    p.drawText(QRectF(textX, top, room, fm1.height()), Qt::AlignLeft | Qt::AlignVCenter,
               Fonts::elided(first, m_first, room));
    if (!m_second.isEmpty()) {
        p.setFont(second);
        p.setPen(SystemColors::secondary());
        p.drawText(QRectF(textX, top + fm1.height() + 1, room, fm2.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   Fonts::elided(second, m_second, room));
    }

    const qreal shown = m_check->value();
    if (shown > 0.001) {
        // Scaling happens around the checkmark's centre, so the origin is moved there first;
        // otherwise the mark would slide in from the card's corner. The opacity is clamped to 0 …
        // 1 while the scale takes the value as it is.
        const QPointF c(width() - kPadX - checkSide / 2, height() / 2.0);
        p.save();
        p.setOpacity(std::clamp(shown, 0.0, 1.0));
        p.translate(c);
        p.scale(shown, shown);
        Symbols::paint(p, QRectF(-checkSide / 2, -checkSide / 2, checkSide, checkSide),
                       QStringLiteral("checkmark.circle.fill"), tint);
        p.restore();
    }
}

} // namespace tidora
