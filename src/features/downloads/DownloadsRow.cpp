// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsRow.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Icons.h"
#include "ui/Labels.h"
#include "ui/Pill.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

namespace {
// Builds one row's widgets with empty texts, then fills them through update(), which the section
// calls again when a path it already shows comes back with new data. The icon is read from the
// path in the constructor alone, so a row stays tied to the path it was built with.
constexpr int kIcon = 30;
constexpr int kSizeColumn = 72;
} // namespace

DownloadsRow::DownloadsRow(const DLItem& item, QWidget* parent) : ChoosableRow(item.url, item.selected, false, parent)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    QHBoxLayout* row = lineWithBox(content);

    m_icon = new QLabel;
    m_icon->setFixedSize(kIcon, kIcon);
    m_icon->setPixmap(Icons::of(item.url).pixmap(QSize(kIcon, kIcon)));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* names = new QWidget;
    auto* column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_name = new ElidedLabel(QString(), Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    column->addWidget(m_name);
    m_date = Labels::make(QString(), Fonts::system(12 * scale), SystemColors::secondary());
    column->addWidget(m_date);
    // The stretch gives the names all spare width, which keeps the badge and size at the right
    // edge.
    row->addWidget(names, 1);

    m_badge = new Pill(QString(), SystemColors::secondary());
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    // The interface font's figures are tabular already: sizes line up in their column.
    m_size =
        Labels::column(QString(), Fonts::system(13.5 * scale, QFont::DemiBold), SystemColors::primary(), kSizeColumn);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size);

    setContent(content);
    // Comes last because update() writes through the label pointers set above.
    update(item);
}

// Hides QWidget's own update(), so a repaint cannot be asked for by that name on a DownloadsRow.
void DownloadsRow::update(const DLItem& item)
{
    m_item = item;
    showChoice(item.selected);
    m_name->setText(item.url.section(QLatin1Char('/'), -1));
    // `added` is empty when collect() found neither a recorded arrival nor a creation date.
    m_date->setText(L("받은 날 %1$@", item.added ? Fmt::formatters().date(*item.added) : L("기록 없음")));
    m_badge->setText(item.badge);
    m_size->setText(Fmt::size(item.size));
}

} // namespace tidora
