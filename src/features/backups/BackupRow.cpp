// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupRow.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/backups/BackupLabels.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Pill.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

// Builds the widgets of one row once and fills them from a backup as often as needed. The
// constructor leaves the name, details and size empty and ends with update(), which sets what
// depends on the backup or on the time, so a new row and a refreshed one are filled by the same
// code.
BackupRow::BackupRow(const DeviceBackup& backup, const QDateTime& now, QWidget* parent)
    : ChoosableRow(backup.url, backup.selected, false, parent), m_backup(backup)
{
    const qreal scale = Fonts::textScale();
    auto* content = new QWidget;
    QHBoxLayout* row = lineWithBox(content);

    auto* symbolBox = new QWidget;
    // One box size for every row, so the names start at the same place whichever symbol is shown.
    symbolBox->setFixedSize(30, 30);
    auto* centre = new QHBoxLayout(symbolBox);
    centre->setContentsMargins(0, 0, 0, 0);
    m_symbol = new SymbolView(BackupLabels::symbol(backup), 20 * scale, SystemColors::accent());
    centre->addWidget(m_symbol, 0, Qt::AlignCenter);
    row->addWidget(symbolBox, 0, Qt::AlignVCenter);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(6);
    m_name = new ElidedLabel(QString(), Fonts::system(13 * scale, QFont::Medium), SystemColors::primary());
    m_name->setElideMode(Qt::ElideRight);
    // As wide as the name needs, so the mark sits right after it; narrower only when space runs out.
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    nameLine->addWidget(m_name);
    m_stale = new Pill(L("6개월 넘게 안 함"), Palette::amber());
    // The name gives way first; the mark keeps its size.
    m_stale->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    nameLine->addWidget(m_stale, 0, Qt::AlignVCenter);
    // Takes the width left over, so the name and the mark stay together on the left.
    nameLine->addStretch(1);
    column->addLayout(nameLine);
    m_details = new ElidedLabel(QString(), Fonts::system(12.5 * scale), SystemColors::secondary());
    m_details->setElideMode(Qt::ElideRight);
    column->addWidget(m_details);
    row->addWidget(texts, 1);

    m_size = Labels::make(QString(), Fonts::system(13.5 * scale, QFont::DemiBold), SystemColors::primary());
    // The same width in every row, with right alignment, makes the sizes line up as a column.
    m_size->setFixedWidth(kSize);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size);

    setContent(content);
    // Has to come last, since it writes to the symbol and labels made above.
    update(backup, now);
}

// The base class gets its path in the constructor and is given no new one here, which is why the
// backup must be of the same folder.
void BackupRow::update(const DeviceBackup& backup, const QDateTime& now)
{
    m_backup = backup;
    showChoice(backup.selected);
    m_symbol->setSymbol(BackupLabels::symbol(backup));
    m_name->setText(backup.deviceName);
    // The mark is hidden, not removed, so a later refresh can bring it back.
    m_stale->setVisible(BackupLabels::isStale(backup, now));
    m_details->setText(BackupLabels::details(backup));
    m_size->setText(Fmt::size(backup.size));
}

} // namespace tidora
