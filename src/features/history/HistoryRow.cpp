// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistoryRow.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/Labels.h"
#include "ui/LinkButton.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

namespace {

// The entry's symbol on a tinted rounded square.
class SymbolBadge : public QWidget {
public:
    SymbolBadge(const QString& symbol, const QColor& tint, qreal points, QWidget* parent = nullptr)
        : QWidget(parent), m_symbol(symbol), m_tint(tint), m_points(points)
    {
        setFixedSize(42, 42);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Shapes::rounded(QRectF(rect()), 12), Palette::withOpacity(m_tint, 0.12));
        const qreal side = Symbols::side(m_points);
        Symbols::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_symbol, m_tint);
    }

private:
    QString m_symbol;
    QColor m_tint;
    qreal m_points;
};

// A path on one line, cut in the middle when it does not fit; the whole path is its tooltip.
class MiddleElided : public QWidget {
public:
    MiddleElided(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr)
        : QWidget(parent), m_text(text), m_color(color)
    {
        setFont(font);
        setToolTip(text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return QSize(fm.horizontalAdvance(m_text), fm.height());
    }
    QSize minimumSizeHint() const override { return QSize(40, QFontMetrics(font()).height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, Fonts::elided(font(), m_text, width(), Qt::ElideMiddle));
    }

private:
    QString m_text;
    QColor m_color;
};

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later: the button that asked for the rebuild may still be inside its click.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

} // namespace

HistoryRow::HistoryRow(const State& state, qreal textScale, QWidget* parent)
    : QWidget(parent), m_state(state), m_scale(textScale), m_column(new QVBoxLayout(this))
{
    Accessible::setRole(this, QAccessible::ListItem);
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(8);
    build();
}

void HistoryRow::setState(const State& state)
{
    if (state == m_state)
        return;
    m_state = state;
    build();
}

HistorySummary::Status HistoryRow::status() const
{
    return HistorySummary::status(m_state.entry, m_state.restorable);
}

void HistoryRow::build()
{
    clear(m_column);
    m_pill = nullptr;
    m_restore = nullptr;
    m_files = nullptr;

    const HistoryEntry& e = m_state.entry;
    const HistorySummary::Status st = status();
    const bool restorable = st == HistorySummary::Status::inTrash;
    const QColor tint = restorable ? SystemColors::accent() : SystemColors::secondary();
    const QFont small = Fonts::system(12.5 * m_scale);
    const QFont strong = Fonts::system(14 * m_scale, QFont::DemiBold);

    // Every row has the same buttons: a screen reader hears which clean-up each one belongs to.
    const QString which = e.shownTitle() + QStringLiteral(" · ") + Fmt::formatters().dayTime(e.date);
    setAccessibleName(which);
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    line->addWidget(new SymbolBadge(e.symbol, tint, 18 * m_scale), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Labels::make(Fmt::formatters().dayTime(e.date), small, SystemColors::secondary()));
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // Title and detail wrap in a narrow window (larger desktop text), so the total and the toggle
    // beside them stay in view.
    titleLine->addWidget(Labels::make(e.shownTitle(), strong, SystemColors::primary(), true));
    titleLine->addWidget(Labels::make(Fmt::size(HistorySummary::total(e)), strong, tint));
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    auto* detailLine = new QHBoxLayout;
    detailLine->setSpacing(6);
    detailLine->addWidget(Labels::make(e.shownDetail(), small, SystemColors::secondary(), true));
    m_toggle = new LinkButton(m_state.expanded ? L("접기") : L("항목 보기"), 12.5 * m_scale);
    m_toggle->setAccessibleDescription(which);
    m_toggle->setExpanded(m_state.expanded);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { Q_EMIT toggleRequested(m_state.entry.id); });
    detailLine->addWidget(m_toggle);
    detailLine->addStretch(1);
    texts->addLayout(detailLine);
    line->addLayout(texts, 1);

    switch (st) {
    case HistorySummary::Status::restored:
        m_pill = new Pill(L("되돌림"), SystemColors::green());
        break;
    case HistorySummary::Status::inTrash:
        m_pill = new Pill(L("휴지통에 있음"), SystemColors::blue());
        break;
    case HistorySummary::Status::emptied:
        m_pill = new Pill(L("휴지통 비워짐 · 되돌릴 수 없음"), SystemColors::secondary());
        break;
    }
    line->addWidget(m_pill, 0, Qt::AlignVCenter);
    if (restorable) {
        m_restore = new GlassButton(L("되돌리기"), QStringLiteral("arrow.uturn.backward"));
        m_restore->setEnabled(!m_state.restoring);
        m_restore->setAccessibleDescription(which);
        connect(m_restore, &QAbstractButton::clicked, this, [this] { Q_EMIT restoreRequested(m_state.entry.id); });
        line->addWidget(m_restore, 0, Qt::AlignVCenter);
    }
    m_column->addLayout(line);

    if (m_state.expanded) {
        m_files = buildFiles();
        m_column->addWidget(m_files);
    }
}

QWidget* HistoryRow::buildFiles() const
{
    auto* box = new QWidget;
    auto* list = new QVBoxLayout(box);
    list->setContentsMargins(56, 0, 0, 0);
    list->setSpacing(3);
    const QFont mono = Fonts::monospaced(12.5 * m_scale);
    const QColor color = SystemColors::secondary();
    const QList<TrashedFile>& files = m_state.entry.files;
    for (qsizetype i = 0; i < std::min<qsizetype>(files.size(), maxFileLines); ++i) {
        auto* fileLine = new QHBoxLayout;
        fileLine->setSpacing(8);
        fileLine->addWidget(new MiddleElided(files[i].original, mono, color), 1);
        if (files[i].size > 0)
            fileLine->addWidget(Labels::make(Fmt::size(files[i].size), mono, color));
        list->addLayout(fileLine);
    }
    if (files.size() > maxFileLines)
        list->addWidget(Labels::make(L("외 %1$@개", Count(files.size() - maxFileLines)), mono, color));
    return box;
}

} // namespace tidora
