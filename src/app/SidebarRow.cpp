// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SidebarRow.h"

#include "ui/ActivityIndicator.h"
#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/LayerEffect.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kRowHeight = 28;
constexpr qreal kInset = 8;    // text and symbol from the row's edges
constexpr qreal kGap = 6;      // between the parts of the row
constexpr qreal kMinSpace = 4; // least room between the title and the spinner
constexpr qreal kRadius = 6;
const Spring kBusySpring{0.25, 1.0};
} // namespace

SidebarRow::SidebarRow(Pane pane, bool largeText, QWidget* parent)
    : Pressable(Kind::listItem, parent), m_pane(pane), m_scale(largeText ? 1.15 : 1.0),
      m_labelFont(Fonts::system(largeText ? 14.95 : 13)),
      m_busyFont(Fonts::system(Fonts::scaled(12, largeText), QFont::Medium)),
      m_badgeFont(Fonts::system(Fonts::scaled(12, largeText))),
      m_spinner(new ActivityIndicator(ActivityIndicator::Size::mini, this)), m_busyShown(new AnimatedValue(0, this))
{
    // The sidebar is the stop of the Tab key and its ring goes round the current row.
    setFocusRadius(kRadius);
    setCursor(Qt::ArrowCursor);
    const QString title = Panes::title(pane);
    setToolTip(title);
    setAccessibleName(title);
    connect(this, &Pressable::selectedChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner->hide();
    connect(m_busyShown, &AnimatedValue::changed, this, [this](qreal v) {
        // The spinner grows from nothing about its centre while it fades in.
        LayerEffect::of(m_spinner)->setOpacity(std::clamp<qreal>(v, 0, 1));
        LayerEffect::of(m_spinner)->setScale(std::max<qreal>(v, 0.00001));
        m_spinner->setVisible(v > 0.001);
        update();
    });
}

QSize SidebarRow::sizeHint() const
{
    return QSize(200, qRound(kRowHeight * m_scale));
}

void SidebarRow::setState(bool busy, const std::optional<QString>& badge)
{
    const bool busyChanged = busy != m_busy;
    if (!busyChanged && badge == m_badge)
        return;
    m_busy = busy;
    m_badge = badge;
    if (busyChanged)
        m_busyShown->animateTo(busy ? 1 : 0, kBusySpring);
    // What the badge sums up is read after the pane's name.
    setAccessibleDescription(badge.value_or(QString()));
    placeSpinner();
    update();
}

std::optional<QString> SidebarRow::listBadge() const
{
    return m_busy ? std::nullopt : m_badge;
}

std::optional<QString> SidebarRow::busyText() const
{
    return m_busy ? m_badge : std::nullopt;
}

qreal SidebarRow::trailingWidth(qreal busyShown) const
{
    // What the right side takes: the badge when idle, spinner and text while busy.
    const QString text = m_badge.value_or(QString());
    if (busyShown > 0.5) {
        qreal w = kMinSpace + ActivityIndicator::side(ActivityIndicator::Size::mini);
        if (!text.isEmpty())
            w += kGap + QFontMetricsF(m_busyFont).horizontalAdvance(text);
        return w;
    }
    return text.isEmpty() ? 0 : kGap + QFontMetricsF(m_badgeFont).horizontalAdvance(text);
}

void SidebarRow::placeSpinner()
{
    const qreal side = ActivityIndicator::side(ActivityIndicator::Size::mini);
    qreal right = width() - kInset;
    if (m_badge && m_busy)
        right -= QFontMetricsF(m_busyFont).horizontalAdvance(*m_badge) + kGap;
    m_spinner->setGeometry(qRound(right - side), qRound((height() - side) / 2), qRound(side), qRound(side));
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    placeSpinner();
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (isSelected())
        p.fillPath(Shapes::rounded(box, kRadius), Palette::withOpacity(SystemColors::accent(), 0.16));

    const qreal symbolSide = Symbols::side(13 * m_scale);
    const QRectF symbolBox(kInset, (box.height() - symbolSide) / 2, symbolSide, symbolSide);
    Symbols::paint(p, symbolBox, Panes::symbol(m_pane), SystemColors::accent());

    const qreal shown = m_busyShown->value();
    const qreal textLeft = symbolBox.right() + kGap + 1;
    const qreal textRight = box.width() - kInset - trailingWidth(shown);
    const QString title = Panes::title(m_pane);
    // Shrinks to at most 0.8 of its size before the end is cut off.
    const QFont font = Fonts::fitted(m_labelFont, title, std::max<qreal>(0, textRight - textLeft), 0.8);
    p.setFont(font);
    p.setPen(SystemColors::primary());
    p.drawText(QRectF(textLeft, 0, std::max<qreal>(0, textRight - textLeft), box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, Fonts::elided(font, title, std::max<qreal>(0, textRight - textLeft)));

    if (!m_badge)
        return;
    const QRectF right(0, 0, box.width() - kInset, box.height());
    if (shown > 0.001 && m_busy) {
        p.setOpacity(std::clamp<qreal>(shown, 0, 1));
        p.setFont(m_busyFont);
        p.setPen(SystemColors::secondary());
        p.drawText(right, Qt::AlignVCenter | Qt::AlignRight, *m_badge);
    } else if (!m_busy) {
        p.setOpacity(std::clamp<qreal>(1 - shown, 0, 1));
        p.setFont(m_badgeFont);
        p.setPen(SystemColors::secondary());
        p.drawText(right, Qt::AlignVCenter | Qt::AlignRight, *m_badge);
    }
}

} // namespace tidora
