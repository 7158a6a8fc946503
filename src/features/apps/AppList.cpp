#include "features/apps/AppList.h"

#include "core/Localization.h"
#include "features/apps/AppRow.h"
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
    m_selection = selection;
    KeyedRows::apply(
        m_rows, m_rowsLayout, apps, [](const InstalledApp& app) { return app.url; },
        [this](const InstalledApp& app) {
            auto* row = new AppRow(app);
            connect(row, &AppRow::clicked, this, [this](const QString& path) {
                // The arrow keys go on from the row clicked.
                setFocus(Qt::MouseFocusReason);
                Q_EMIT rowClicked(path);
            });
            return row;
        },
        [](AppRow* row, const InstalledApp& app) { row->update(app); }, animate);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setSelected(selection == it.key());
    // The list reads out as the app chosen in it, or as its first one.
    const QList<AppRow*> shown = rows();
    const AppRow* named = selection ? m_rows.value(*selection) : nullptr;
    if (!named && !shown.isEmpty())
        named = shown.first();
    setAccessibleName(named ? named->app().name : QString());
    // An empty list is no stop of the Tab key.
    setFocusPolicy(shown.isEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
}

void AppList::reveal(const QString& path)
{
    if (AppRow* row = m_rows.value(path)) {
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

void AppList::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    const QList<AppRow*> shown = rows();
    if (step == 0 || shown.isEmpty()) {
        CardContainer::keyPressEvent(event);
        return;
    }
    qsizetype at = -1;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (m_selection == shown[i]->app().url)
            at = i;
    const qsizetype next = at < 0 ? 0 : std::clamp<qsizetype>(at + step, 0, shown.size() - 1);
    Q_EMIT rowClicked(shown[next]->app().url);
}

} // namespace tidora
