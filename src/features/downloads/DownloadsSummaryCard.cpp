// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsSummaryCard.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/downloads/DownloadsSection.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/RollingLabel.h"
#include "ui/ShimmerBand.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

// Builds a card with a symbol and title line above a large size and a small item count. The two
// figures start empty and are filled by `setFigures`, which the pane calls again on each refresh.
DownloadsSummaryCard::DownloadsSummaryCard(DLGroup group, QWidget* parent) : CardContainer(14, nullptr, parent)
{
    // Read once, while the card is built. At a scale of 1.2 the 12.5 label becomes 15 and the 22
    // value 26.4; margins and spacing stay fixed.
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    const QFont small = Fonts::system(12.5 * scale);
    label->addWidget(new SymbolView(DownloadsSection::symbol(group), 12.5 * scale, SystemColors::secondary()));
    label->addWidget(Labels::make(DownloadsSection::title(group), small, SystemColors::secondary()));
    label->addStretch(1);
    column->addLayout(label);

    m_value = new RollingLabel(QString(), Fonts::system(22 * scale, QFont::Bold), SystemColors::primary());
    column->addWidget(m_value);
    m_count = Labels::make(QString(), small, SystemColors::secondary());
    column->addWidget(m_count);

    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DownloadsSummaryCard::setFigures(qint64 size, qsizetype count, bool scanned, bool busy)
{
    // Until the first scan has finished a size of 0 would read as an empty folder, so a text
    // stands in. A later rescan keeps the known size in view and only shimmers.
    m_value->setText(scanned ? Fmt::size(size) : L("계산 중…"));
    m_count->setText(L("%1$@개", Count(count)));
    shimmering(m_value, busy);
}

} // namespace tidora
