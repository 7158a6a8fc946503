// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheSectionCard.h"

#include "core/Fmt.h"
#include "features/caches/CacheCleaning.h"
#include "features/caches/CacheRow.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/ListKeys.h"
#include "ui/Palette.h"
#include "ui/SelectBox.h"
#include "ui/Shapes.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tidora {

namespace {

// The kind's symbol on a soft accent tile, 30 by 30.
class SymbolTile : public QWidget {
public:
    SymbolTile(const QString& symbol, qreal points)
    {
        setFixedSize(30, 30);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SymbolView(symbol, points, SystemColors::accent()), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::withOpacity(SystemColors::accent(), 0.12));
        p.drawPath(Shapes::rounded(QRectF(rect()), 9));
    }
};

} // namespace

QString CacheSectionCard::symbolOf(CacheKind kind)
{
    switch (kind) {
    case CacheKind::app:
        return QStringLiteral("shippingbox");
    case CacheKind::sandbox:
        return QStringLiteral("lock.square.stack");
    case CacheKind::internalCache:
        return QStringLiteral("square.stack.3d.down.right");
    case CacheKind::log:
        return QStringLiteral("doc.text");
    case CacheKind::mail:
        return QStringLiteral("envelope");
    }
    return {};
}

CacheSectionCard::CacheSectionCard(CacheKind kind, QWidget* parent) : CardContainer(8, nullptr, parent), m_kind(kind)
{
    const qreal scale = Fonts::textScale();
    body()->setSpacing(2);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 4, 12, 8);
    row->setSpacing(12);
    m_selectAll = new SelectBox(false, false, false);
    m_selectAll->setSubject(CacheKinds::title(kind));
    connect(m_selectAll, &SelectBox::clicked, this, [this] { Q_EMIT selectAllPressed(m_kind); });
    row->addWidget(m_selectAll, 0, Qt::AlignVCenter);
    row->addWidget(new SymbolTile(symbolOf(kind), 15 * scale), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Long translations wrap rather than widen the card past the window.
    titles->addWidget(Labels::make(CacheKinds::title(kind), Fonts::headline(), SystemColors::primary(), true));
    titles->addWidget(
        Labels::make(CacheKinds::subtitle(kind), Fonts::system(12.5 * scale), SystemColors::secondary(), true));
    row->addLayout(titles, 1);
    m_total = Labels::make(QString(), Fonts::system(15 * scale, QFont::Bold), SystemColors::primary());
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total, 0, Qt::AlignVCenter);
    body()->addWidget(header);

    auto* rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    body()->addWidget(rows);
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(rows, CacheKinds::title(kind));
}

QList<CacheRow*> CacheSectionCard::rows() const
{
    QList<CacheRow*> list;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* r = qobject_cast<CacheRow*>(m_rowsLayout->itemAt(i)->widget()))
            list << r;
    return list;
}

bool CacheSectionCard::setItems(const QList<CacheItem>& items, bool animate, int& budget)
{
    qint64 total = 0;
    qint64 largestSize = 0;
    QSet<QString> paths;
    for (const CacheItem& item : items) {
        total += item.size;
        largestSize = std::max(largestSize, item.size);
        paths.insert(item.url);
    }
    const double largest = items.isEmpty() ? 1.0 : double(largestSize);

    const auto state = CacheCleaning::sectionState(items);
    m_selectAll->setState(state.allChosen, state.anyChosen && !state.allChosen);
    m_total->setText(Fmt::size(total));

    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (paths.contains(it.key())) {
            ++it;
            continue;
        }
        (*it)->leave();
        it = m_rows.erase(it);
    }
    // Rows still to be made are left out of the order; `place` counts the rows laid out.
    int place = 0;
    bool complete = true;
    for (const CacheItem& item : items) {
        CacheRow* row = m_rows.value(item.url);
        const bool fresh = !row;
        if (fresh) {
            if (budget <= 0) {
                complete = false;
                continue;
            }
            --budget;
            row = new CacheRow(item, largest);
            connect(row, &CacheRow::toggled, this, &CacheSectionCard::rowToggled);
            m_rows.insert(item.url, row);
        } else {
            row->update(item, largest);
        }
        // Keeps the layout in list order (a rescan may reorder by size).
        if (m_rowsLayout->indexOf(row) != place) {
            m_rowsLayout->removeWidget(row);
            m_rowsLayout->insertWidget(place, row);
        }
        ++place;
        if (fresh && animate)
            row->playEntrance();
    }
    return complete;
}

} // namespace tidora
