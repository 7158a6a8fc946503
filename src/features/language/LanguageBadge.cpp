// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguageBadge.h"

#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <algorithm>

namespace tidora {

// Paints a fixed 32 × 24 plate that shows either a gear, when the language is `system`, or a short
// language code. The language can be swapped later, which only triggers a repaint because the size
// never depends on the code. The text-size factor is read once at construction and passed into the
// static font helpers, which keep no state. The widget lets mouse events through, so a click on
// the badge reaches the card or button it sits on.
LanguageBadge::LanguageBadge(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language), m_scale(Fonts::textScale())
{
    setFixedSize(32, 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LanguageBadge::setLanguage(AppLanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    update();
}

// One character at or above 0x80 is enough for the larger size: at scale 1, "EN" gives 11 and "简"
// gives 13. An empty string counts as ASCII.
qreal LanguageBadge::textPoints(const QString& text, qreal scale)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? 11 : 13) * scale;
}

QFont LanguageBadge::textFont(const QString& text, qreal scale)
{
    QFont f = Fonts::system(textPoints(text, scale), QFont::Bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QColor LanguageBadge::quaternary()
{
    return SystemColors::isDark() ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.1f);
}

QSize LanguageBadge::sizeHint() const
{
    return {32, 24};
}

void LanguageBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::rounded(QRectF(rect()), 7), quaternary());
    if (m_language == AppLanguage::system) {
        const qreal side = Symbols::side(13 * m_scale);
        const QRectF box(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2), QSizeF(side, side));
        Symbols::paint(p, box, QStringLiteral("gearshape"), SystemColors::secondary(), Symbols::Weight::bold);
        return;
    }
    const QString text = AppLanguages::badge(m_language);
    // Three points stay free on each side, so the 32-point plate leaves 26 for the code. The text
    // is fitted to that width first and elided with the fitted font, since eliding with the
    // unfitted font would measure the wrong width.
    const qreal room = width() - 2 * 3;
    const QFont font = Fonts::fitted(textFont(text, m_scale), text, room, 0.7);
    p.setFont(font);
    p.setPen(SystemColors::secondary());
    p.drawText(QRectF(3, 0, room, height()), Qt::AlignCenter, Fonts::elided(font, text, room));
}

} // namespace tidora
