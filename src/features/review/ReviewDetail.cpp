// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewDetail.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/ReviewItemRow.h"
#include "features/review/ReviewLook.h"
#include "features/review/ReviewMarks.h"
#include "ui/Divider.h"
#include "ui/GlassButton.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/ListKeys.h"
#include "ui/PaintedBox.h"
#include "ui/Palette.h"
#include "ui/RollingLabel.h"
#include "ui/SelectBox.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"
#include "ui/WrappingLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kCardRadius = 20;

// The list card: the window's background in a rounded rectangle with a hairline inside its edge.
void paintReviewListCard(QPainter& p, const QRectF& r)
{
    p.fillPath(Shapes::rounded(r, kCardRadius), SystemColors::background());
    Shapes::strokeInside(p, r, kCardRadius, Palette::withOpacity(SystemColors::separator(), 0.6), 0.5);
}
} // namespace

ReviewDetail::ReviewDetail(const ReviewGroup& group, QWidget* parent) : QWidget(parent), m_group(group)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_back = new GlassButton(L("검토 결과"), QStringLiteral("chevron.left"));
    connect(m_back, &GlassButton::clicked, this, &ReviewDetail::back);
    column->addWidget(m_back, 0, Qt::AlignLeft);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_badge = new ReviewBadge(group.symbol, ReviewLook::color(group.color), 48, 22, 14, false);
    header->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    QFont titleFont = ReviewLook::font(24, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    // Wraps rather than widening the pane, inside a word longer than the room (a German compound in
    // a narrow window): a long title would push the list past the window.
    m_title = new WrappingLabel(group.title, titleFont, SystemColors::primary());
    m_sub = new WrappingLabel(group.sub, ReviewLook::font(13), SystemColors::secondary());
    names->addWidget(m_title);
    names->addWidget(m_sub);
    header->addLayout(names, 1);
    m_total = Labels::make(QString(), ReviewLook::font(24, QFont::Bold), SystemColors::primary());
    header->addWidget(m_total, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_card = new PaintedBox(&paintReviewListCard);
    m_list = new QVBoxLayout(m_card);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_bar = new PaintedBox(
        [](QPainter& p, const QRectF& r) { p.fillRect(r, Palette::withOpacity(SystemColors::primary(), 0.04)); });
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(20, 12, 20, 12);
    bar->setSpacing(12);
    m_box = new SelectBox;
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggleAll(m_group.id); });
    bar->addWidget(m_box);
    m_selection = new RollingLabel(QString(), ReviewLook::font(13, QFont::Medium), SystemColors::secondary());
    bar->addWidget(m_selection, 1);
    m_list->addWidget(m_bar);
    column->addWidget(m_card);
    column->addStretch(1);

    // One stop of the Tab key for the whole list: the arrows move the focused item (the inspector
    // follows), Space ticks it, Return opens its pane.
    ListKeys::Hooks keys;
    keys.rows = [this] { return QList<QWidget*>(m_rows.cbegin(), m_rows.cend()); };
    keys.current = [this](QWidget* row) {
        const auto* r = static_cast<ReviewItemRow*>(row);
        // The last row built: the next batch comes, so Down goes on.
        if (r == m_rows.constLast())
            growRows();
        Q_EMIT focusRequested(r->item().id);
    };
    keys.toggle = [](QWidget* row) {
        if (SelectBox* box = static_cast<ReviewItemRow*>(row)->selectBox(); box && box->isEnabled())
            box->click();
    };
    keys.open = [](QWidget* row) {
        if (LinkButton* link = static_cast<ReviewItemRow*>(row)->paneLink())
            link->click();
    };
    ListKeys::install(m_card, group.title, keys);

    setGroup(group);
}

ReviewItemRow* ReviewDetail::row(const QString& item) const
{
    for (ReviewItemRow* r : m_rows)
        if (r->item().id == item)
            return r;
    return nullptr;
}

int ReviewDetail::dividerCount() const
{
    return int(m_card->findChildren<Divider*>(Qt::FindDirectChildrenOnly).size());
}

void ReviewDetail::setGroup(const ReviewGroup& group)
{
    const bool sameItems = [&] {
        if (group.items.size() != m_group.items.size() || m_rows.isEmpty())
            return false;
        for (qsizetype i = 0; i < group.items.size(); ++i)
            if (group.items[i].id != m_group.items[i].id)
                return false;
        return true;
    }();
    m_group = group;
    m_badge->set(group.symbol, ReviewLook::color(group.color));
    m_title->setText(group.title);
    m_sub->setText(group.sub);
    m_total->setText(ReviewLook::groupTotalText(group));
    m_bar->setVisible(!group.selectable().isEmpty());
    // It chooses every item of the group, as the group's tile does.
    m_box->setSubject(group.title);
    m_box->setState(group.allSelected(), group.anySelected());
    m_selection->setText(ReviewLook::selectionLine(group));
    if (sameItems) {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setItem(group.items[i]);
    } else {
        rebuildRows();
    }
}

void ReviewDetail::setFocusedItem(const QString& item)
{
    m_focused = item;
    for (ReviewItemRow* r : m_rows)
        r->setFocused(r->item().id == item);
    // A click on a row makes it the keyboard's row too.
    if (ReviewItemRow* r = row(item))
        ListKeys::of(m_card)->setCurrent(r);
}

void ReviewDetail::rebuildRows()
{
    for (ReviewItemRow* r : m_rows)
        delete r;
    m_rows.clear();
    qDeleteAll(m_card->findChildren<Divider*>(Qt::FindDirectChildrenOnly));
    growRows();
}

bool ReviewDetail::growRows()
{
    const qsizetype end = std::min<qsizetype>(m_group.items.size(), m_rows.size() + kBatch);
    for (qsizetype i = m_rows.size(); i < end; ++i)
        addRow(m_group.items[i]);
    return m_rows.size() < m_group.items.size();
}

void ReviewDetail::addRow(const ReviewItem& item)
{
    // A divider between the bar and the first row and between rows, never above the card's first line.
    if (!m_rows.isEmpty() || m_bar->isVisibleTo(this))
        m_list->addWidget(new Divider(Qt::Horizontal, m_card));
    auto* r = new ReviewItemRow(item, m_card);
    r->setFocused(item.id == m_focused);
    connect(r, &ReviewItemRow::focusRequested, this, &ReviewDetail::focusRequested);
    connect(r, &ReviewItemRow::toggled, this, [this](const QString& id) { Q_EMIT toggled(m_group.id, id); });
    connect(r, &ReviewItemRow::removeRequested, this, &ReviewDetail::removeRequested);
    connect(r, &ReviewItemRow::paneRequested, this, &ReviewDetail::paneRequested);
    m_list->addWidget(r);
    m_rows << r;
}

} // namespace tidora
