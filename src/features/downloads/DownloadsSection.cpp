// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsSection.h"

#include "core/Localization.h"
#include "features/downloads/DownloadsCleaning.h"
#include "features/downloads/DownloadsRow.h"
#include "ui/ElidedLabel.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/ListKeys.h"
#include "ui/Motion.h"
#include "ui/RowTransitions.h"
#include "ui/SelectBox.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSet>

namespace tidora {

// Shows one group of items as a card: a header with a box, title and note above one row per path.
// setItems() is the way in for data: it sets the header box, drops rows whose path is gone, reuses
// or creates the others and puts them in the order given. Presses go out as signals carrying no
// change to the items here.
QString DownloadsSection::title(DLGroup group)
{
    switch (group) {
    case DLGroup::installer:
        return L("설치 파일");
    case DLGroup::archive:
        return L("압축 파일");
    case DLGroup::old:
        return L("오래된 파일");
    }
    return {};
}

QString DownloadsSection::symbol(DLGroup group)
{
    switch (group) {
    case DLGroup::installer:
        return QStringLiteral("shippingbox");
    case DLGroup::archive:
        return QStringLiteral("doc.zipper");
    case DLGroup::old:
        return QStringLiteral("clock");
    }
    return {};
}

QString DownloadsSection::note(DLGroup group)
{
    switch (group) {
    case DLGroup::installer:
        return L("설치가 끝났다면 필요 없어요");
    case DLGroup::archive:
        return L("압축을 푼 폴더가 남아 있으면 안전해요");
    case DLGroup::old:
        // The 90 days repeat kOldAfterSeconds in DownloadsCollect.cpp (7,776,000 / 86,400 = 90),
        // so the two have to change together.
        return L("90일 넘게 열지 않았어요 · 직접 확인해 주세요");
    }
    return {};
}

DownloadsSection::DownloadsSection(DLGroup group, QWidget* parent) : CardContainer(10, nullptr, parent), m_group(group)
{
    body()->setSpacing(4);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 4);
    row->setSpacing(10);
    m_box = new SelectBox(false, false);
    m_box->setSubject(title(group));
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT headerPressed(m_group); });
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    row->addWidget(Labels::make(title(group), Fonts::headline(), SystemColors::primary()), 0, Qt::AlignVCenter);
    // Shortened in a narrow pane, whole in its tooltip.
    auto* noteLabel = new ElidedLabel(note(group), Fonts::system(12 * Fonts::textScale()), SystemColors::secondary());
    noteLabel->setElideMode(Qt::ElideRight);
    row->addWidget(noteLabel, 1, Qt::AlignVCenter);
    body()->addWidget(header);

    // Rows get a layout of their own, without the header, so that a row's layout index can equal
    // its item's index in setItems().
    auto* rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    body()->addWidget(rows);
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(rows, title(group));
}

// Reads the layout rather than m_rows, as the layout holds the order on screen.
QList<DownloadsRow*> DownloadsSection::rows() const
{
    QList<DownloadsRow*> list;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* r = qobject_cast<DownloadsRow*>(m_rowsLayout->itemAt(i)->widget()))
            list << r;
    return list;
}

// Paths must be distinct within `items`, since a row is found by its path alone.
void DownloadsSection::setItems(const QList<DLItem>& items, bool animate)
{
    const DownloadsCleaning::SectionBox box = DownloadsCleaning::sectionBox(items);
    m_box->setState(box.isOn, box.isPartial);

    QSet<QString> paths;
    for (const DLItem& item : items)
        paths.insert(item.url);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (paths.contains(it.key())) {
            ++it;
            continue;
        }
        RowTransitions::leave(*it);
        // erase() returns the next entry, so the loop steps forward itself only for rows it keeps.
        it = m_rows.erase(it);
    }
    // Where the rows are now, so that those a new order moves can glide there.
    QHash<DownloadsRow*, int> before;
    // Stays empty when the section is hidden or motion is off, which ends the method before any
    // glide. Rows created below are not in it.
    if (isVisible() && Motion::enabled())
        for (DownloadsRow* row : std::as_const(m_rows))
            before.insert(row, row->y());
    for (int i = 0; i < items.size(); ++i) {
        const DLItem& item = items.at(i);
        DownloadsRow* row = m_rows.value(item.url);
        const bool fresh = !row;
        if (fresh) {
            row = new DownloadsRow(item);
            connect(row, &DownloadsRow::toggled, this, &DownloadsSection::rowToggled);
            m_rows.insert(item.url, row);
        } else {
            row->update(item);
        }
        // Places before i are settled already. Going from A, B, C to C, A, B, only C is moved: at
        // i = 0 it sits at 2, and afterwards A and B are where they belong.
        if (m_rowsLayout->indexOf(row) != i) {
            m_rowsLayout->removeWidget(row);
            m_rowsLayout->insertWidget(i, row);
        }
        if (fresh && animate)
            RowTransitions::enter(row);
    }
    if (before.isEmpty())
        return;
    // Lays out now instead of on the next event loop pass; otherwise y() would still return the
    // old positions.
    layout()->activate();
    // The distance is new minus old: a row going from y = 0 to y = 48 passes 48, one moving up
    // passes a negative number.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        RowTransitions::move(it.key(), it.key()->y() - it.value());
}

} // namespace tidora
