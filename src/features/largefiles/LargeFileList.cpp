#include "features/largefiles/LargeFileList.h"

#include "core/Localization.h"
#include "features/largefiles/LargeFileRow.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Motion.h"
#include "ui/RowTransitions.h"
#include "ui/SystemColors.h"
#include "ui/TableHeading.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora {

LargeFileList::LargeFileList(QWidget* parent) : CardContainer(10, nullptr, parent), m_textScale(Fonts::textScale())
{
    m_rowsLayout = TableHeading::stack(body(), heading());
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
    row->addWidget(TableHeading::cell(L("만든 날"), font, LargeFileRow::kCreated, 0.7));
    row->addWidget(TableHeading::cell(L("마지막 사용"), font, LargeFileRow::kLastUsed, 0.7));
    row->addSpacing(row->spacing() + LargeFileRow::kReveal);
    return heading;
}

void LargeFileList::setFiles(const QList<LargeFile>& files, double largest, bool animate)
{
    // Where the rows are now, so that those a new order moves can glide there.
    QHash<LargeFileRow*, int> before;
    if (isVisible() && Motion::enabled())
        for (LargeFileRow* row : std::as_const(m_rows))
            before.insert(row, row->y());
    QSet<QString> wanted;
    for (const LargeFile& file : files)
        wanted.insert(file.url);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        RowTransitions::leave(it.value());
        it = m_rows.erase(it);
    }
    // Rows keep their widgets; only their places in the layout follow the new order.
    for (LargeFileRow* row : std::as_const(m_rows))
        m_rowsLayout->removeWidget(row);
    for (const LargeFile& file : files) {
        LargeFileRow* row = m_rows.value(file.url);
        const bool added = !row;
        if (added) {
            row = new LargeFileRow(file, largest);
            connect(row, &LargeFileRow::toggled, this, &LargeFileList::rowToggled);
            connect(row, &LargeFileRow::revealRequested, this, &LargeFileList::revealRequested);
            m_rows.insert(file.url, row);
        } else {
            row->update(file, largest);
        }
        m_rowsLayout->addWidget(row);
        row->show();
        if (added && animate)
            RowTransitions::enter(row);
    }
    if (before.isEmpty())
        return;
    layout()->activate();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (m_rows.value(it.key()->file().url) == it.key())
            RowTransitions::move(it.key(), it.key()->y() - it.value());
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
