// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupsView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/backups/BackupList.h"
#include "features/backups/BackupStore.h"
#include "features/backups/BackupsCleaning.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/PageHeader.h"
#include "ui/RefreshLabel.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"

#include <QBoxLayout>
#include <QPointer>
#include <QShowEvent>

namespace tidora {

// Connects the backup store to the widgets of the pane in a loop. Ticks and rescans go to the
// store, its signals lead to refresh(), and refresh() sets the header, body and action bar from
// the store again. The view keeps no copy of the list or of the choice. A click on the clean
// button reads the ticked backups at that moment and hands a request to the model; its callback
// removes the moved paths from the store, whose signal brings the view back to refresh().
BackupsView::BackupsView(AppModel& model, QWidget* parent) : PanePage(parent), m_model(model)
{
    QVBoxLayout* column = this->column();

    m_rescanLabel = new RefreshLabel(L("다시 검사"), false);
    m_rescan = new GlassButton(m_rescanLabel);
    connect(m_rescan, &GlassButton::clicked, this, &BackupsView::startScan);
    setHeader(new PageHeader(L("iPhone 백업"), QString(), m_rescan));
    column->addWidget(header());

    setScanningView(new ScanningView(L("백업을 찾는 중…")));
    setEmptyView(new EmptyStateView(QStringLiteral("iphone"), L("저장된 백업이 없어요"),
                                    L("iCloud 백업을 쓰고 있다면 Mac에는 아무것도 남지 않아요.")));
    m_list = new BackupList;
    riseIn(m_list, 2);
    // All three share the column and start hidden; refresh() decides which one is seen.
    for (QWidget* w : std::initializer_list<QWidget*>{scanningView(), emptyView(), m_list}) {
        w->hide();
        column->addWidget(w);
    }
    column->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"), true, true);
    connect(clean, &CleanButton::clicked, this,
            [this] { request(BackupsCleaning::chosen(m_model.backups().items())); });
    setActionBar(new ActionBar(QString(), {clean}), clean);

    BackupStore& store = m_model.backups();
    connect(m_list, &BackupList::rowToggled, this, [this](const QString& path) { m_model.backups().toggle(path); });
    connect(&store, &BackupStore::itemsChanged, this, &BackupsView::refresh);
    connect(&store, &BackupStore::isScanningChanged, this, &BackupsView::refresh);
    connect(&store, &BackupStore::scannedChanged, this, &BackupsView::refresh);
    // A hidden pane finds the store marked as not scanned (after a restore) when it is next shown.
    refresh();
}

void BackupsView::startScan()
{
    // The scan outlives the pane; nothing waits for it here.
    m_model.backups().scan();
}

void BackupsView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // A spontaneous show comes from the window system, such as a window being restored, not from
    // the pane being opened, so it starts no scan.
    if (!event->spontaneous() && !m_model.backups().scanned())
        startScan();
}

void BackupsView::refresh()
{
    const BackupStore& store = m_model.backups();
    const QList<DeviceBackup>& items = store.items();
    qint64 listed = 0;
    for (const DeviceBackup& backup : items)
        listed += backup.size;
    // An empty list alone is not enough for the "none stored" text: until the store counts as
    // scanned, the subtitle gives a count of 0 instead.
    header()->setSubtitle(store.scanned() && items.isEmpty()
                              ? L("이 Mac에 저장된 백업이 없어요")
                              : L("이 Mac에 저장된 백업 %1$@개 · %2$@", Count(items.size()), Fmt::size(listed)));
    m_rescanLabel->setBusy(store.isScanning());
    m_rescan->setEnabled(!store.isScanning());

    // Just one of the three is visible: the list whenever there are items, even during a rescan,
    // and without items the scanning view while a scan runs, else the empty view.
    const bool scanningEmpty = store.isScanning() && items.isEmpty();
    scanningView()->setVisible(scanningEmpty);
    emptyView()->setVisible(!scanningEmpty && items.isEmpty());
    m_list->setVisible(!items.isEmpty());
    // The flag is passed on before it is raised, so the filled list that first raises it comes in
    // without row entrances. Once raised it stays so, even if the list empties later.
    m_list->setBackups(items, m_listShown);
    m_listShown = m_listShown || !items.isEmpty();

    const QList<DeviceBackup> chosen = BackupsCleaning::chosen(items);
    qint64 chosenSize = 0;
    for (const DeviceBackup& backup : chosen)
        chosenSize += backup.size;
    actionBar()->setText(chosen.isEmpty() ? L("복원에 쓸 일이 없는 백업만 직접 골라 주세요")
                                          : L("백업 %1$@개 선택", Count(chosen.size())));
    cleanButton()->setTitle(L("선택한 백업 정리 · %1$@", Fmt::size(chosenSize)));
    cleanButton()->setEnabled(!chosen.isEmpty());
    placeBar();
}

void BackupsView::request(const QList<DeviceBackup>& chosen)
{
    // Without this an empty choice would ask whether to delete 0 backups.
    if (chosen.isEmpty())
        return;
    // The callback may run long after the click, so it captures a QPointer, which turns null if
    // the store is destroyed, and does not refer to the view at all.
    QPointer<BackupStore> store(&m_model.backups());
    m_model.setRequest(BackupsCleaning::request(chosen, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
