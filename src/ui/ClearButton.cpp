// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ClearButton.h"

#include "core/Localization.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <cmath>

namespace tidora {

ClearButton::ClearButton(qreal points, QWidget* parent) : Pressable(Kind::button, parent), m_points(points)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
    setAccessibleName(L("검색어 지우기"));
}

QSize ClearButton::sizeHint() const
{
    const int side = std::max(18, int(std::ceil(Symbols::side(m_points))));
    return {side, side};
}

void ClearButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = Symbols::side(m_points);
    Symbols::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                   QStringLiteral("xmark.circle.fill"), SystemColors::tertiary());
}

} // namespace tidora
