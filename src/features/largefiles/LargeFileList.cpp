// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileList.h"

#include "core/Localization.h"
#include "core/Pane.h"
#include "features/largefiles/LargeFileRow.h"
#include "ui/Fonts.h"
#include "ui/KeyedRows.h"
#include "ui/Labels.h"
#include "ui/ListKeys.h"
#include "ui/SystemColors.h"
#include "ui/TableHeading.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

LargeFileList::LargeFileList(QWidget* parent) : CardContainer(10, nullptr, parent), m_textScale(Fonts::textScale())
{
    m_rowsLayout = TableHeading::stack(body(), heading());
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(this, Panes::title(Pane::largeFiles));
}

QWidget* LargeFileList::heading()
{
    const QFont font = Fonts::system(12.5 * m_textScale, QFont::DemiBold);
    auto* heading = new QWidget;
    QHBoxLayout* row = TableHeading::row(heading);
    // Spacer items get no spacing of their own: the gap after them is added here.
    row->addSpacing(LargeFileRow::kLeading + row->spacing());
    QLabel* name = Labels::make(L("이름"), font, SystemColors::secondary());
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);
    row->addWidget(TableHeading::cell(L("크기"), font, LargeFileRow::kSize, 1));
    // The date headings stay on one line, shrinking to 70 % before they are cut.
    row->addWidget(TableHeading::cell(L("만든 날"), font, LargeFileRow::createdWidth(m_textScale), 0.7));
    row->addWidget(TableHeading::cell(L("마지막 사용"), font, LargeFileRow::lastUsedWidth(m_textScale), 0.7));
    row->addSpacing(row->spacing() + LargeFileRow::kReveal);
    return heading;
}

void LargeFileList::setFiles(const QList<LargeFile>& files, double largest, bool animate)
{
    KeyedRows::apply(
        m_rows, m_rowsLayout, files, [](const LargeFile& file) { return file.url; },
        [this, largest](const LargeFile& file) {
            auto* row = new LargeFileRow(file, largest);
            connect(row, &LargeFileRow::toggled, this, &LargeFileList::rowToggled);
            connect(row, &LargeFileRow::revealRequested, this, &LargeFileList::revealRequested);
            return row;
        },
        [largest](LargeFileRow* row, const LargeFile& file) { row->update(file, largest); }, animate);
}

QList<LargeFileRow*> LargeFileList::rows() const
{
    QList<LargeFileRow*> out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* row = qobject_cast<LargeFileRow*>(m_rowsLayout->itemAt(i)->widget()))
            out << row;
    return out;
}

} // namespace tidora
