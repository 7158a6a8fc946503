// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PopUpPicker.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace tidora {

namespace {
constexpr qreal kPopUpHeight = 24;
constexpr qreal kPopUpRadius = 6;
constexpr qreal kPopUpPadX = 10;
constexpr qreal kChevron = 11;
} // namespace

PopUpPicker::PopUpPicker(const QStringList& entries, int current, qreal width, QWidget* parent)
    : Pressable(Kind::menuButton, parent), m_entries(entries), m_current(qBound(0, current, int(entries.size()) - 1)),
      m_width(width), m_textScale(Fonts::textScale())
{
    setFont(Fonts::system(13 * m_textScale));
    setFocusRadius(kPopUpRadius);
    setText(m_entries.value(m_current));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &PopUpPicker::popUp);
}

void PopUpPicker::setCurrent(int index)
{
    if (index < 0 || index >= m_entries.size() || index == m_current)
        return;
    m_current = index;
    setText(m_entries.value(m_current));
    update();
}

QSize PopUpPicker::sizeHint() const
{
    return QSize(int(std::ceil(m_width * m_textScale)), int(std::ceil(kPopUpHeight * m_textScale)));
}

void PopUpPicker::popUp()
{
    if (m_menu)
        return;
    QPointer<QMenu> menu = new QMenu(this);
    m_menu = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(font());
    menu->setMinimumWidth(width());
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* action = menu->addAction(m_entries.at(i));
        action->setCheckable(true);
        action->setChecked(i == m_current);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] {
            if (i == m_current)
                return;
            setCurrent(i);
            Q_EMIT currentChanged(i);
        });
    }
    connect(menu, &QObject::destroyed, this, [this] { m_menu = nullptr; });
    // Opens below the button, as wide as it, so the entries line up with the shown one.
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}

void PopUpPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = SystemColors::isDark();
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    const QPainterPath shape = Shapes::rounded(plate, kPopUpRadius);
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, dark ? 70 : 22));
    QColor fill = dark ? QColor(0x4a, 0x4a, 0x4d) : QColor(Qt::white);
    if (isDown())
        fill = fill.darker(106);
    p.fillPath(shape, fill);
    Shapes::strokeInside(p, plate, kPopUpRadius, SystemColors::separator(), 0.5);

    const qreal side = Symbols::side(kChevron * m_textScale);
    const QRectF chevron(plate.right() - kPopUpPadX * 0.7 - side, plate.center().y() - side / 2, side, side);
    Symbols::paint(p, chevron, QStringLiteral("chevron.up.chevron.down"), SystemColors::secondary(),
                   Symbols::Weight::bold);
    const QRectF text(plate.left() + kPopUpPadX, plate.top(), chevron.left() - plate.left() - kPopUpPadX - 4, plate.height());
    p.setFont(font());
    p.setPen(isEnabled() ? SystemColors::primary() : SystemColors::tertiary());
    const QString shown = m_entries.value(m_current);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, Fonts::elided(font(), shown, text.width()));
}

} // namespace tidora
