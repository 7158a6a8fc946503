// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppList.h"

#include "core/Localization.h"
#include "features/apps/AppRow.h"
#include "ui/Accessible.h"
#include "ui/FocusRing.h"
#include "ui/KeyedRows.h"
#include "ui/RowScroll.h"
#include "ui/ScanningView.h"
#include "ui/SegmentedPicker.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <algorithm>

namespace tidora {

namespace {
QStringList sortLabels()
{
    return {L("마지막 사용"), L("용량"), L("이름")};
}

int indexOf(AppSort sort)
{
    return int(std::find(AppSorts::all.begin(), AppSorts::all.end(), sort) - AppSorts::all.begin());
}
} // namespace

AppList::AppList(AppSort sort, QWidget* parent) : CardContainer(10, nullptr, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout* column = body();
    column->setSpacing(8);

    Accessible::setRole(this, QAccessible::List);
    setAccessibleName(L("설치된 앱"));
    m_sortPicker = new SegmentedPicker(sortLabels(), indexOf(sort));
    m_sortPicker->setAccessibleName(L("정렬"));
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(6, 0, 6, 0);
    pickerRow->addWidget(m_sortPicker, 0, Qt::AlignHCenter);
    column->addLayout(pickerRow);

    m_scanning = new ScanningView(L("설치된 앱을 찾는 중…"));
    m_scanning->hide();
    column->addWidget(m_scanning);

    m_scroll = RowScroll::make(1, &m_rowsLayout);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);

    connect(m_sortPicker, &SegmentedPicker::currentChanged, this,
            [this](int index) { Q_EMIT sortChosen(AppSorts::all[size_t(index)]); });
}

void AppList::setSort(AppSort sort)
{
    m_sortPicker->setCurrent(indexOf(sort));
}

void AppList::setScanning(bool scanning)
{
    m_scanning->setVisible(scanning);
    m_scroll->setVisible(!scanning);
}

void AppList::setApps(const QList<InstalledApp>& apps, const std::optional<QString>& selection, bool animate)
{
    m_apps = apps;
    m_selection = selection;
    placeRows(animate);
    // An empty list is no stop of the Tab key.
    setFocusPolicy(m_apps.isEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
}

void AppList::placeRows(bool animate)
{
    // A long list is made a share at a turn, top first, so that showing it never holds the window
    // still while hundreds of rows are made.
    int budget = m_rowBudget.left();
    const int share = budget;
    const bool complete = KeyedRows::apply(
        m_rows, m_rowsLayout, m_apps, [](const InstalledApp& app) { return app.url; },
        [this](const InstalledApp& app) {
            auto* row = new AppRow(app);
            connect(row, &AppRow::chosen, this, [this](const QString& path) {
                // The arrow keys go on from the row clicked.
                setFocus(Qt::MouseFocusReason);
                Q_EMIT rowClicked(path);
            });
            return row;
        },
        [](AppRow* row, const InstalledApp& app) { row->update(app); }, animate, &budget);
    m_rowBudget.spent(share - budget, complete);
    // The ring goes round the chosen row, in the row's shape; with none chosen, round the card.
    FocusRing::setTarget(this, m_selection ? m_rows.value(*m_selection) : nullptr);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        it.value()->setSelected(m_selection == it.key());
        // The chosen row stands for the list's focus; a screen reader hears of it when it changes.
        const bool current = m_selection == it.key();
        if (current && hasFocus() && !it.value()->standsForFocus()) {
            it.value()->setStandsForFocus(true);
            Accessible::focusMoved(it.value());
        }
        it.value()->setStandsForFocus(current);
    }
    if (m_revealing && m_rows.contains(*m_revealing))
        reveal(*m_revealing);
}

void AppList::reveal(const QString& path)
{
    AppRow* row = m_rows.value(path);
    // A row still to come is shown when it is made.
    m_revealing = row ? std::nullopt : std::optional(path);
    if (row) {
        m_scroll->widget()->layout()->activate();
        m_scroll->ensureWidgetVisible(row, 0, 0);
    }
}

QList<AppRow*> AppList::rows() const
{
    QList<AppRow*> out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* row = qobject_cast<AppRow*>(m_rowsLayout->itemAt(i)->widget()))
            out << row;
    return out;
}

void AppList::showEvent(QShowEvent* event)
{
    CardContainer::showEvent(event);
    // The sort picker above the rows comes first with the Tab key, the rows after it. Only in the
    // window it ends up in: joining a window puts the list before everything inside it.
    QWidget::setTabOrder(m_sortPicker, this);
}

void AppList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A page: as many rows as the list shows, less the one kept in view.
    const QList<AppRow*> made = rows();
    const int pitch = made.isEmpty() ? 0 : made.first()->height() + m_rowsLayout->spacing();
    const int page = pitch > 0 ? std::max(1, m_scroll->viewport()->height() / pitch - 1) : 1;
    const int step = key == Qt::Key_Down       ? 1
                     : key == Qt::Key_Up       ? -1
                     : key == Qt::Key_PageDown ? page
                     : key == Qt::Key_PageUp   ? -page
                                               : 0;
    const bool end = key == Qt::Key_Home || key == Qt::Key_End;
    if ((step == 0 && !end) || m_apps.isEmpty()) {
        CardContainer::keyPressEvent(event);
        return;
    }
    // The order given, whether or not its rows are made yet.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_apps.size(); ++i)
        if (m_selection == m_apps[i].url)
            at = i;
    qsizetype next = at < 0 ? 0 : std::clamp<qsizetype>(at + step, 0, m_apps.size() - 1);
    if (end)
        next = key == Qt::Key_Home ? 0 : m_apps.size() - 1;
    Q_EMIT rowClicked(m_apps[next].url);
}

} // namespace tidora
