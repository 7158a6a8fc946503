// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewItemRow.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/ReviewLook.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/SelectBox.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/TintedButton.h"
#include "ui/WrappingLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tidora {

namespace {
QColor systemRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}
} // namespace

ReviewItemRow::ReviewItemRow(const ReviewItem& item, QWidget* parent) : Pressable(Kind::listItem, parent), m_item(item)
{
    unsetCursor();
    // A button holds out for its full width and one line's height; a row gives way to a narrow list,
    // and grows as tall as its wrapped texts.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::pressed, this, [this] { Q_EMIT focusRequested(m_item.id); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 13, 20, 13);
    row->setSpacing(14);

    // The leading slot is 18 wide; an application's 28-point icon reaches past it on both sides.
    if (item.appURL) {
        const QPixmap pixmap = Icons::of(*item.appURL).pixmap(QSize(28, 28), devicePixelRatioF());
        auto* holder = new QWidget;
        holder->setFixedSize(18, 28);
        auto* shown = new QLabel(holder);
        shown->setPixmap(pixmap);
        shown->setGeometry(-5, 0, 28, 28);
        shown->setScaledContents(true);
        m_leading = holder;
    } else if (item.infoOnly) {
        auto* hand = new SymbolView(QStringLiteral("hand.raised"), 14 * Fonts::textScale(), SystemColors::secondary());
        auto* holder = new QWidget;
        holder->setFixedWidth(18);
        auto* centre = new QHBoxLayout(holder);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(hand, 0, Qt::AlignCenter);
        m_leading = holder;
        // The inspector's words for what the raised hand says.
        setWhyUnchoosable(L("Tidora는 건드리지 않아요"));
    } else {
        m_box = new SelectBox;
        // Space ticks the row from its list; the box is no stop of its own for the Tab key.
        m_box->setFocusPolicy(Qt::NoFocus);
        m_box->setSubject(item.title);
        connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggled(m_item.id); });
        m_leading = m_box;
    }
    row->addWidget(m_leading, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Inside a word too where the word is longer than the room (a compound at a larger desktop text):
    // the row stays within a narrow list.
    m_title = new WrappingLabel(item.title, ReviewLook::font(14.5, QFont::DemiBold), SystemColors::primary());
    m_sub = new WrappingLabel(item.sub, ReviewLook::font(12.5), SystemColors::secondary());
    // A few characters a line at the least: the link beside them shortens first.
    for (WrappingLabel* text : {m_title, m_sub})
        text->setMinimumWidth(QFontMetrics(text->font()).averageCharWidth() * 4);
    m_sub->setVisible(!item.sub.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_sub);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    if (item.link) {
        const Pane pane = *item.link;
        m_link = new LinkButton(L("%1$@ 화면에서 보기", Panes::title(pane)), 12.5 * Fonts::textScale());
        // Gives way (elided, whole in its tooltip) before the row grows past the list.
        m_link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        connect(m_link, &LinkButton::clicked, this, [this, pane] { Q_EMIT paneRequested(pane); });
        row->addWidget(m_link, 0, Qt::AlignVCenter);
    }
    if (item.appURL) {
        m_remove = new TintedButton(L("완전히 삭제"), systemRed(), QStringLiteral("trash"));
        connect(m_remove, &TintedButton::clicked, this, [this] { Q_EMIT removeRequested(m_item.id); });
        row->addWidget(m_remove, 0, Qt::AlignVCenter);
    }
    m_size = Labels::make(QString(), ReviewLook::font(16, QFont::Bold), SystemColors::primary());
    // Sizes line up in a column of at least 96; a longer size in a larger text widens its own row.
    m_size->setMinimumWidth(96);
    m_size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size, 0, Qt::AlignVCenter);
    setItem(item);
}

void ReviewItemRow::setItem(const ReviewItem& item)
{
    m_item = item;
    setAccessibleName(item.title);
    setAccessibleDescription(item.sub);
    m_title->setText(item.title);
    m_sub->setText(item.sub);
    m_size->setText(ReviewLook::sizeText(item));
    if (m_box)
        m_box->setState(item.selected, false);
}

void ReviewItemRow::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    setSelected(focused);
    update();
}

void ReviewItemRow::paintEvent(QPaintEvent*)
{
    if (!m_focused)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Palette::withOpacity(SystemColors::accent(), 0.09));
    p.fillPath(Shapes::rounded(QRectF(0, 8, 3, height() - 16), 2), SystemColors::accent());
}

} // namespace tidora
