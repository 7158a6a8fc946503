// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/StorageHero.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/Accessible.h"
#include "ui/CountingSize.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/RollingLabel.h"
#include "ui/StorageRing.h"
#include "ui/SystemColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

namespace {
// Builds the storage card once in the constructor and afterwards changes what it shows. The ring
// stands beside a column of texts that ends in a two-by-two legend; percentage, totals and legend
// figures start out empty. setFigures fills those at once and refits the column's width, while the
// free-space headline moves through countFreeTo, so a full refresh needs both calls. setReviewCard
// adds or replaces a card below that row. The ring's arcs and the matching legend dots take their
// brushes from the same three static style methods, which keeps their colours in step.
constexpr qreal kRing = 108;
// The column of texts beside the ring: 280 (322 with the larger text) unless the legend needs more.
constexpr int kTextsWidth = 280;
constexpr int kLegendGap = 8;

// Spreads the colours evenly over the height of whatever shape is filled: three colours land at 0,
// 0.5 and 1. A single colour goes to 0, which avoids dividing by zero.
QBrush topToBottom(const QList<QColor>& colors)
{
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    for (int i = 0; i < colors.size(); ++i)
        g.setColorAt(colors.size() == 1 ? 0 : qreal(i) / (colors.size() - 1), colors[i]);
    return QBrush(g);
}

/// The 8-point dot of a legend row.
class Dot : public QWidget {
public:
    explicit Dot(QBrush style) : m_style(std::move(style)) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QBrush b = m_style;
        // The object-mode gradient runs from 0 to 1. Switched to logical mode and scaled by the
        // widget's 8 by 8 size, it runs from y = 0 to y = 8, the full height of the dot. The work
        // is done on copies, so m_style stays as given and the next paint starts from it again.
        if (const QGradient* g = b.gradient(); g && g->coordinateMode() == QGradient::ObjectMode) {
            QGradient copy = *g;
            copy.setCoordinateMode(QGradient::LogicalMode);
            b = QBrush(copy);
            b.setTransform(QTransform::fromScale(width(), height()));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QBrush m_style;
};
} // namespace

QBrush StorageHero::otherStyle()
{
    return topToBottom({QColor::fromRgbF(0.25f, 0.52f, 1.0f), QColor::fromRgbF(0.42f, 0.66f, 1.0f)});
}

QBrush StorageHero::trashStyle()
{
    return topToBottom(Palette::primary());
}

QBrush StorageHero::cleanableStyle()
{
    return topToBottom(Palette::warning());
}

StorageHero::StorageHero(QWidget* parent)
    : HeroCard({SystemColors::blue(), QColor::fromRgbF(0.48f, 0.43f, 0.99f), SystemColors::purple()}, 26, nullptr,
               parent)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(18);
    m_row = new QHBoxLayout;
    m_stack->addLayout(m_row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(22);
    // This stretch and the one added last share the spare width, which keeps the ring and the
    // texts centred as a pair.
    m_row->addStretch(1);

    m_ring = new StorageRing({}, 13, kRing);
    m_ring->setAccessibleName(L("사용 중"));
    // The layout belongs to the ring widget itself, so the two labels become its children and sit
    // in its middle, held there by a stretch above and below.
    auto* centre = new QVBoxLayout(m_ring);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch(1);
    QFont percentFont = Fonts::system(23 * scale, QFont::Bold);
    percentFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    m_percent = Labels::make(QString(), percentFont, SystemColors::primary());
    m_percent->setAlignment(Qt::AlignHCenter);
    centre->addWidget(m_percent);
    QLabel* inUse = Labels::make(L("사용 중"), Fonts::system(13 * scale), SystemColors::secondary());
    inUse->setAlignment(Qt::AlignHCenter);
    centre->addWidget(inUse);
    centre->addStretch(1);
    m_row->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto* texts = new QWidget;
    m_texts = texts;
    texts->setFixedWidth(qRound(kTextsWidth * scale));
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(
        Labels::make(L("이 Mac에 남은 공간"), Fonts::system(13 * scale, QFont::Medium), SystemColors::secondary()));
    QFont headline = Fonts::system(40 * scale, QFont::Bold);
    headline.setLetterSpacing(QFont::AbsoluteSpacing, -1.4);
    m_free = new CountingSize(0, headline);
    column->addWidget(m_free);
    m_totals = Labels::make(QString(), Fonts::system(12.5 * scale), SystemColors::secondary());
    column->addWidget(m_totals);
    column->addSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kLegendGap);
    grid->setVerticalSpacing(5);
    const QString names[4] = {L("사용 중"), L("휴지통"), L("정리 가능"), L("빈 공간")};
    const QBrush styles[4] = {otherStyle(), trashStyle(), cleanableStyle(),
                              QBrush(Palette::withOpacity(SystemColors::primary(), 0.14))};
    // The index ties names, styles, m_legend and the figures in setFigures together, so a new
    // order must be applied to all of them. Row i / 2 and column i % 2 put index 1 at the top
    // right and index 2 at the bottom left.
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new Dot(styles[i]), 0, Qt::AlignVCenter);
        auto* name = new RollingLabel(names[i], Fonts::system(13 * scale), SystemColors::secondary());
        name->setMinimumScale(0.8);
        name->setFullTextTip(true);
        line->addWidget(name, 1, Qt::AlignVCenter);
        QFont figure = Fonts::system(13 * scale, QFont::DemiBold);
        m_legend[i] = new RollingLabel(QString(), figure, SystemColors::primary());
        // The figure keeps its own width while the name has the stretch, so in a tight cell the
        // name gives way and the figure stays whole.
        m_legend[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        line->addWidget(m_legend[i], 0, Qt::AlignVCenter);
        grid->addWidget(cell, i / 2, i % 2);
        m_legendCells[i] = cell;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    m_row->addWidget(texts, 0, Qt::AlignVCenter);

    m_row->addStretch(1);
    setContent(content);
}

void StorageHero::setFigures(const StorageInfo& storage, const OverviewFigures& f, const QString& trashNote)
{
    // Three arcs are handed over; free space gets none and has just its legend entry and the
    // headline.
    m_ring->setSegments({{f.fraction(f.other), otherStyle()},
                         {f.fraction(f.trash), trashStyle()},
                         {f.fraction(f.cleanable), cleanableStyle()}});
    m_percent->setText(Fmt::percent(f.percent));
    // The ring is named "used": a reader hears the share written in its middle, not the arcs' share
    // of the whole disk.
    Accessible::setValue(m_ring, f.percent, 100);
    m_totals->setText(L("전체 %1$@ 중 · %2$@ 사용 중", Fmt::size(storage.total), Fmt::size(f.used)));
    // The shares are whole bytes when shown; any fraction is dropped.
    const qint64 shown[4] = {qint64(f.other), qint64(f.trash), qint64(f.cleanable), storage.available};
    for (int i = 0; i < 4; ++i) {
        // The note replaces the figure of index 1 alone; the other three rows show sizes whatever
        // the note says.
        m_legend[i]->setText(i == 1 && !trashNote.isEmpty() ? trashNote : Fmt::size(shown[i]));
        // Layouts cache their size hints, and the cell widths measured below have to count the new
        // text.
        m_legend[i]->updateGeometry();
    }
    // Two equal legend columns, each wide enough for the longest name and figure of a language.
    int cell = 0;
    for (QWidget* c : m_legendCells)
        cell = std::max(cell, c->sizeHint().width());
    // The width is worked out afresh from the base, so the column can shrink again when the
    // figures get shorter. At scale 1 a widest cell of 150 gives 2 * 150 + 8 = 308, while one of
    // 120 gives 248 and the base of 280 holds.
    const int base = qRound(kTextsWidth * Fonts::textScale());
    m_texts->setFixedWidth(std::max(base, 2 * cell + kLegendGap));
}

void StorageHero::countFreeTo(qint64 available, int durationMs)
{
    m_free->animateTo(double(available), durationMs, QEasingCurve::OutCubic);
}

void StorageHero::setReviewCard(QWidget* card)
{
    // Deletion waits for the event loop, so a handler running inside the old card can still return
    // into it.
    if (m_review)
        m_review->deleteLater();
    m_review = card;
    // Under the disk figures rather than beside them: beside them the row is wider than the
    // window's default width, and the card's texts would be cut or overlapped.
    if (card)
        m_stack->addWidget(card);
}

} // namespace tidora
