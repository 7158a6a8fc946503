// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewGroupTile.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/review/ReviewLook.h"
#include "features/review/ReviewMarks.h"
#include "ui/ClampedLabel.h"
#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/RiskLook.h"
#include "ui/RollingLabel.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"
#include "ui/TileButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace tidora {

namespace {
// Shows one review group as a clickable tile with a check box and size pills. The constructor
// builds the fixed widgets once and ends in setGroup(), so the first display and later updates
// take the same path. setGroup() rebuilds the pills only when their specs differ, and
// layoutPills() places them by hand, both then and on each resize. Clicks leave as signals with
// the group's id; the tile changes no selection itself.
constexpr int kTileInset = 18;
constexpr int kPillSpacing = 6;
} // namespace

QList<PillSpec> ReviewGroupTile::pills(const ReviewGroup& group)
{
    // Indexed by grade minus one, so safe adds to slot 0 and danger to slot 2. Risk values must
    // stay within 1 to 3.
    qint64 byGrade[3] = {0, 0, 0};
    qint64 info = 0;
    for (const ReviewItem& item : group.items) {
        // Items only shown are counted apart whatever their grade: a check item of this sort adds
        // to the info pill, not to the amber one.
        if (item.isInfo())
            info += item.size;
        else
            byGrade[int(item.risk) - 1] += item.size;
    }
    QList<PillSpec> list;
    // The three arrays share one index with byGrade, so their order must change together. The
    // grade's number becomes the pill's id, which setGroup() turns back into a Risk for the
    // accessible name.
    const Risk grades[3] = {Risk::safe, Risk::check, Risk::danger};
    const char* symbols[3] = {"checkmark.circle.fill", "exclamationmark.circle.fill", "hand.raised.fill"};
    const QColor colors[3] = {Palette::mint(), Palette::amber(), Palette::rose()};
    for (int i = 0; i < 3; ++i)
        if (byGrade[i] >= 1)
            list << PillSpec{QString::number(int(grades[i])), QString::fromLatin1(symbols[i]), colors[i], byGrade[i]};
    if (info >= 1)
        list << PillSpec{QStringLiteral("info"), QStringLiteral("hand.raised.fill"), SystemColors::secondary(), info};
    return list;
}

ReviewGroupTile::ReviewGroupTile(const ReviewGroup& group, QWidget* parent) : QWidget(parent), m_id(group.id)
{
    const QColor color = ReviewLook::color(group.color);
    m_tile = new TileButton(color, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tile);

    QVBoxLayout* body = m_tile->body();
    body->setContentsMargins(kTileInset, kTileInset, kTileInset, kTileInset);
    body->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    m_badge = new ReviewBadge(group.symbol, color, 44, 20, 13, true);
    top->addWidget(m_badge, 0, Qt::AlignTop);
    top->addStretch(1);
    m_box = new SelectBox;
    top->addWidget(m_box, 0, Qt::AlignTop);
    body->addLayout(top);

    body->addSpacing(14);
    // Every tile's title at the one size: a long one (Russian, Finnish) takes a second line rather
    // than shrinking beside its neighbours, and is cut short only past that; the whole title is its
    // tooltip.
    m_title = new ClampedLabel(group.title, 2, ReviewLook::font(15.5, QFont::DemiBold), SystemColors::primary());
    // Ignored width keeps a long title from widening the tile. Height-for-width has to be switched
    // on again because a new policy starts without it, and the second line would get no room.
    QSizePolicy titlePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titlePolicy.setHeightForWidth(true);
    m_title->setSizePolicy(titlePolicy);
    body->addWidget(m_title);
    body->addSpacing(2);
    m_sub = Labels::make(group.sub, ReviewLook::font(12.5), SystemColors::secondary(), true);
    m_sub->setToolTip(group.sub);
    m_sub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A floor under the subtitle, so a short one does not pull the total up beside its neighbours.
    m_sub->setMinimumHeight(30);
    body->addWidget(m_sub);
    body->addSpacing(10);
    QFont totalFont = ReviewLook::font(26, QFont::Bold);
    totalFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    m_total = Labels::make(QString(), totalFont, SystemColors::primary());
    body->addWidget(m_total);
    body->addSpacing(8);
    m_pillArea = new QWidget;
    // Covers the pills inside too, so a click on one reaches the tile button beneath.
    m_pillArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    body->addWidget(m_pillArea);
    body->addSpacing(12);
    body->addWidget(new Divider);
    body->addSpacing(12);
    auto* bottom = new QHBoxLayout;
    m_selection = new RollingLabel(QString(), ReviewLook::font(12.5), SystemColors::secondary());
    bottom->addWidget(m_selection, 1);
    bottom->addWidget(
        new SymbolView(QStringLiteral("chevron.right"), 12.5 * Fonts::textScale(), SystemColors::tertiary()));
    body->addLayout(bottom);

    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_sub), static_cast<QWidget*>(m_total),
                       static_cast<QWidget*>(m_selection)}) {
        // Clicks on the texts fall through to the tile as well. The check box is left out of this
        // list, since it takes its own clicks.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a button a label would take the button's text role and lose its own colour.
        w->setForegroundRole(QPalette::WindowText);
    }

    // Both handlers read m_id when clicked, so after setGroup() they name the group shown now.
    connect(m_tile, &TileButton::clicked, this, [this] { Q_EMIT opened(m_id); });
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggleAll(m_id); });
    // Comes last because setGroup() writes to the widgets created above.
    setGroup(group);
}

void ReviewGroupTile::setGroup(const ReviewGroup& group)
{
    m_id = group.id;
    // The cast holds because the constructor puts nothing but a ReviewBadge in m_badge.
    static_cast<ReviewBadge*>(m_badge)->set(group.symbol, ReviewLook::color(group.color));
    m_tile->setTint(ReviewLook::color(group.color));
    m_title->setText(group.title);
    m_sub->setText(group.sub);
    m_total->setText(ReviewLook::groupTotalText(group));
    // Read out as the group it opens, with what it found and what is chosen in it.
    m_tile->setAccessibleName(group.title);
    // Reads the total back from its label, so this must follow the setText() above.
    m_tile->setAccessibleDescription(m_total->text() + QStringLiteral(" · ") + ReviewLook::selectionLine(group));
    m_box->setSubject(group.title);
    m_box->setVisible(!group.selectable().isEmpty());
    m_box->setState(group.allSelected(), group.anySelected());
    m_selection->setText(ReviewLook::selectionLine(group));

    const QList<PillSpec> specs = pills(group);
    // Specs compare sizes in bytes, so a change too small to alter the text still rebuilds the
    // pills.
    if (specs != m_pillSpecs) {
        qDeleteAll(m_pills);
        m_pills.clear();
        m_pillSpecs = specs;
        for (const PillSpec& spec : specs) {
            auto* pill = new ReviewPill(spec.symbol, spec.color, Fmt::size(spec.size), m_pillArea);
            // Read as the grade it counts, then its size: the colour and the mark say it only to the eye.
            pill->setAccessibleName(spec.id == QLatin1String("info") ? L("직접 관리")
                                                                     : Risks::label(Risk(spec.id.toInt())));
            pill->setAccessibleDescription(Fmt::size(spec.size));
            // A child added to a parent already on screen stays hidden until it is shown.
            pill->show();
            m_pills << pill;
        }
        layoutPills();
    }
}

int ReviewGroupTile::pillRows() const
{
    if (m_pills.isEmpty())
        return 0;
    // The last pill sits below zero offset only when layoutPills() has split the row.
    return m_pills.last()->y() > 0 ? 2 : 1;
}

void ReviewGroupTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPills();
}

void ReviewGroupTile::layoutPills()
{
    // The room is the tile's width less the body's side margins: a tile 236 wide leaves 200.
    const int available = std::max(0, width() - 2 * kTileInset);
    // The gap is added from the second pill on: widths 60, 70 and 50 need 60 + 76 + 56 = 192,
    // which fits in 200 but splits at 190. One or two pills stay in a single row at any width.
    int oneRow = 0;
    for (QWidget* pill : m_pills)
        oneRow += pill->sizeHint().width() + (oneRow ? kPillSpacing : 0);
    // All pills in one row when they fit, else the first two above the rest.
    const bool split = oneRow > available && m_pills.size() > 2;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        // With pills 20 high, the third starts at y 25 and the area ends up 45 high.
        if (split && i == 2) {
            x = 0;
            y += rowHeight + 5;
        }
        const QSize s = m_pills[i]->sizeHint();
        m_pills[i]->setGeometry(x, y, s.width(), s.height());
        x += s.width() + kPillSpacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    // The pills are in no layout, so the area's height must be set by hand; without pills it
    // collapses to nothing.
    m_pillArea->setFixedHeight(m_pills.isEmpty() ? 0 : y + rowHeight);
}

} // namespace tidora
