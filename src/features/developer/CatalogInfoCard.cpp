// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/CatalogInfoCard.h"

#include "core/Localization.h"
#include "ui/CountingSize.h"
#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tidora {

namespace {

/// The header's symbol: centred in 38 × 38 on a faint rounded plate.
class SymbolPlate : public QWidget {
public:
    explicit SymbolPlate(QWidget* symbol)
    {
        setFixedSize(38, 38);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(symbol, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::withOpacity(SystemColors::primary(), 0.06));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

CatalogInfoCard::CatalogInfoCard(QWidget* parent)
    : QWidget(parent)
    , m_scale(Fonts::textScale())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    row->addWidget(new SymbolPlate(new SymbolView(QStringLiteral("hand.raised"), 18 * m_scale, SystemColors::secondary())));
    row->addWidget(Labels::make(L("직접 관리하세요"), Fonts::system(15 * m_scale, QFont::DemiBold),
                                SystemColors::primary()));
    row->addStretch(1);
    m_totalView = new CountingSize(0, Fonts::system(17 * m_scale, QFont::Bold));
    row->addWidget(m_totalView);
    column->addWidget(header);

    m_entries = new QVBoxLayout;
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(0);
    column->addLayout(m_entries);
}

void CatalogInfoCard::setItems(const QList<CatalogItem>& items)
{
    if (items == m_items && !m_buttons.isEmpty())
        return;
    m_items = items;
    while (QLayoutItem* old = m_entries->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    m_buttons.clear();
    m_total = 0;
    for (const CatalogItem& item : items) {
        m_total += item.size;
        m_entries->addWidget(new Divider);
        m_entries->addWidget(entryRow(item));
    }
    m_totalView->setValue(double(m_total));
}

QWidget* CatalogInfoCard::entryRow(const CatalogItem& item)
{
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(Labels::make(item.name, Fonts::system(13.5 * m_scale, QFont::DemiBold), SystemColors::primary()));
    texts->addWidget(Labels::make(item.consequence, Fonts::system(13 * m_scale), SystemColors::secondary(), true));
    row->addLayout(texts, 1);
    row->addSpacing(12);

    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbols::icon(QStringLiteral("magnifyingglass"), SystemColors::secondary()));
    button->setIconSize(QSize(16, 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(L("Finder에서 보기"));
    button->setAccessibleName(L("Finder에서 보기"));
    const QString folder = item.folders.value(0);
    connect(button, &QToolButton::clicked, this, [this, folder] {
        if (!folder.isEmpty())
            Q_EMIT revealRequested(folder);
    });
    m_buttons << button;
    row->addWidget(button, 0, Qt::AlignTop);

    // Equal-width digits, right-aligned in the same 96 points the table gives its sizes.
    auto* sizeCell = new QWidget;
    sizeCell->setFixedWidth(96);
    auto* sizeLayout = new QHBoxLayout(sizeCell);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(new CountingSize(double(item.size), Fonts::system(13.5 * m_scale, QFont::DemiBold)), 0,
                          Qt::AlignRight | Qt::AlignTop);
    row->addWidget(sizeCell, 0, Qt::AlignTop);
    return rowWidget;
}

QAbstractButton* CatalogInfoCard::revealButton(int index) const
{
    return m_buttons.value(index);
}

} // namespace tidora
