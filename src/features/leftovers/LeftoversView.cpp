// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LeftoversView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/PaneScans.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/leftovers/LeftoversCleaning.h"
#include "features/leftovers/OrphanCard.h"
#include "features/leftovers/OrphanStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"

#include <QBoxLayout>
#include <QShowEvent>

namespace tidora {

LeftoversView::LeftoversView(AppModel& model, QWidget* parent) : PanePage(parent), m_model(model)
{
    QVBoxLayout* column = this->column();
    // The hub's header sits above: less room at the top than a pane of its own.
    column->setContentsMargins(28, 16, 28, 80);

    setScanningView(new ScanningView(L("지운 앱의 흔적을 찾는 중…")));
    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), L("남은 찌꺼기가 없어요"),
                                    L("지운 앱들의 흔적이 깨끗하게 정리돼 있어요.")));
    m_unchecked = new EmptyStateView(QStringLiteral("questionmark.circle"),
                                     L("이 시스템에서는 지운 앱의 흔적을 확인할 수 없어요"));
    m_files = new OrphanCard(OrphanCard::Kind::files);
    m_data = new OrphanCard(OrphanCard::Kind::data);
    riseIn(m_files, 2);
    riseIn(m_data, 3);
    for (QWidget* w : std::initializer_list<QWidget*>{scanningView(), emptyView(), m_unchecked, m_files, m_data}) {
        w->hide();
        column->addWidget(w);
    }
    column->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"), false, true);
    connect(clean, &CleanButton::clicked, this,
            [this] { request(LeftoversCleaning::chosen(m_model.orphans().items())); });
    setActionBar(new ActionBar(QString(), {clean}), clean);

    OrphanStore& store = m_model.orphans();
    connect(m_files, &OrphanCard::toggled, &store, &OrphanStore::toggleFiles);
    connect(m_files, &OrphanCard::expandToggled, this, &LeftoversView::toggleExpanded);
    connect(m_data, &OrphanCard::toggled, &store, &OrphanStore::toggleData);
    connect(&store, &OrphanStore::itemsChanged, this, &LeftoversView::refresh);
    connect(&store, &OrphanStore::isScanningChanged, this, &LeftoversView::refresh);
    connect(&store, &OrphanStore::scannedChanged, this, &LeftoversView::refresh);
    connect(&store, &OrphanStore::couldCheckChanged, this, &LeftoversView::refresh);
    refresh();
}

QCoro::Task<> LeftoversView::rescan(Guarded<AppModel> model)
{
    return PaneScans::afterApps(model, [](AppModel& m) { return m.orphans().scan(m.installed().apps()); });
}

void LeftoversView::startRescan()
{
    // The scan outlives the pane; nothing waits for it here.
    rescan(&m_model);
}

void LeftoversView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    if (!event->spontaneous() && !m_model.orphans().scanned())
        startRescan();
}

void LeftoversView::toggleExpanded(const QString& bundleID)
{
    if (!m_expanded.remove(bundleID))
        m_expanded.insert(bundleID);
    refresh();
}

void LeftoversView::refresh()
{
    const OrphanStore& store = m_model.orphans();
    const QList<Orphan>& items = store.items();
    QList<Orphan> withFiles;
    QList<Orphan> withData;
    for (const Orphan& orphan : items) {
        if (!orphan.files.isEmpty())
            withFiles << orphan;
        if (!orphan.kept.isEmpty())
            withData << orphan;
    }
    const bool scanningEmpty = store.isScanning() && items.isEmpty();
    scanningView()->setVisible(scanningEmpty);
    // Nothing found is tidy only when something could answer; otherwise the tab says it cannot tell.
    const bool none = !scanningEmpty && items.isEmpty();
    emptyView()->setVisible(none && store.couldCheck());
    m_unchecked->setVisible(none && !store.couldCheck());
    m_files->setVisible(!withFiles.isEmpty());
    m_data->setVisible(!withData.isEmpty());
    m_files->setOrphans(withFiles, m_expanded, m_listShown);
    m_data->setOrphans(withData, m_expanded, m_listShown);
    m_listShown = m_listShown || !items.isEmpty();

    const QList<Orphan> chosen = LeftoversCleaning::chosen(items);
    actionBar()->setText(chosen.isEmpty() ? L("정리할 흔적을 골라 주세요")
                                          : L("%1$@개 앱의 흔적 선택", Count(chosen.size())));
    cleanButton()->setTitle(L("선택한 찌꺼기 정리 · %1$@", Fmt::size(LeftoversCleaning::chosenSize(chosen))));
    cleanButton()->setEnabled(!chosen.isEmpty());
    placeBar();
}

void LeftoversView::request(const QList<Orphan>& chosen)
{
    if (chosen.isEmpty())
        return;
    QPointer<OrphanStore> store(&m_model.orphans());
    m_model.setRequest(LeftoversCleaning::request(chosen, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
