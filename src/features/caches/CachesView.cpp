// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CachesView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/PaneScans.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheCleaning.h"
#include "features/caches/CacheSectionCard.h"
#include "features/caches/CacheStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/PageHeader.h"
#include "ui/RefreshLabel.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"

#include <QBoxLayout>
#include <QTimer>

namespace tidora {

CachesView::CachesView(AppModel& model, QWidget* parent) : PanePage(parent), m_model(model)
{
    QVBoxLayout* column = this->column();

    m_rescanLabel = new RefreshLabel(L("다시 검사"), false);
    m_rescan = new GlassButton(m_rescanLabel);
    connect(m_rescan, &GlassButton::clicked, this, &CachesView::startRescan);
    setHeader(new PageHeader(L("캐시"), QString(), m_rescan));
    column->addWidget(header());

    setScanningView(new ScanningView(L("캐시를 살펴보는 중… 폴더가 많으면 조금 걸려요")));
    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), L("정리할 캐시가 없어요"), QString()));
    column->addWidget(scanningView());
    column->addWidget(emptyView());
    for (CacheKind kind : CacheKinds::allCases) {
        auto* card = new CacheSectionCard(kind);
        connect(card, &CacheSectionCard::selectAllPressed, this, &CachesView::pressSelectAll);
        connect(card, &CacheSectionCard::rowToggled, this, &CachesView::toggle);
        riseIn(card, CacheKinds::raw(kind) + 2);
        card->hide();
        column->addWidget(card);
        m_sections[size_t(CacheKinds::raw(kind))] = card;
    }
    column->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"));
    clean->setRolling(true);
    connect(clean, &CleanButton::clicked, this, &CachesView::clean);
    setActionBar(new ActionBar(QString(), {clean}), clean);

    CacheStore& store = m_model.caches();
    connect(&store, &CacheStore::itemsChanged, this, &CachesView::refresh);
    connect(&store, &CacheStore::isScanningChanged, this, &CachesView::refresh);
    refresh();
}

QCoro::Task<> CachesView::rescan(Guarded<AppModel> model)
{
    return PaneScans::run(model, Pane::caches);
}

void CachesView::startRescan()
{
    // The scan outlives the pane; nothing waits for it here.
    rescan(&m_model);
}

void CachesView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    if (!m_model.caches().scanned())
        startRescan();
}

void CachesView::refresh()
{
    const CacheStore& store = m_model.caches();
    const QList<CacheItem>& items = store.items();
    qint64 total = 0;
    for (const CacheItem& item : items)
        total += item.size;
    header()->setSubtitle(L("%1$@곳 · 합계 %2$@", Count(items.size()), Fmt::size(total)));
    m_rescanLabel->setBusy(store.isScanning());
    m_rescan->setEnabled(!store.isScanning());

    const bool scanningEmpty = store.isScanning() && items.isEmpty();
    scanningView()->setVisible(scanningEmpty);
    emptyView()->setVisible(!scanningEmpty && items.isEmpty());
    // A long list is made a few rows at a turn, top first, so opening the pane never holds the
    // window still while hundreds of widgets are made; a later batch comes in without an entrance.
    int budget = kRowsPerTurn;
    bool complete = true;
    const bool animate = m_listShown && !m_rowsPending && !m_continuingRows;
    for (CacheKind kind : CacheKinds::allCases) {
        CacheSectionCard* card = section(kind);
        const QList<CacheItem> part = store.items(kind);
        complete = card->setItems(part, animate, budget) && complete;
        card->setVisible(!part.isEmpty());
    }
    m_listShown = m_listShown || !items.isEmpty();
    if (!complete && !m_rowsPending)
        QTimer::singleShot(0, this, [this] {
            m_rowsPending = false;
            m_continuingRows = true;
            refresh();
            m_continuingRows = false;
        });
    m_rowsPending = !complete;

    const QList<CacheItem> chosen = CacheCleaning::chosen(items);
    qint64 chosenSize = 0;
    for (const CacheItem& item : chosen)
        chosenSize += item.size;
    actionBar()->setText(chosen.isEmpty() ? L("정리할 캐시를 골라 주세요")
                                          : L("%1$@곳 선택 · 실행 중인 앱은 건너뛰어요", Count(chosen.size())));
    cleanButton()->setTitle(L("캐시 정리 · %1$@", Fmt::size(chosenSize)));
    cleanButton()->setEnabled(!chosen.isEmpty());
    placeBar();
}

void CachesView::pressSelectAll(CacheKind kind)
{
    CacheStore& store = m_model.caches();
    store.setItems(CacheCleaning::pressSelectAll(store.items(), store.items(kind)));
}

void CachesView::toggle(const QString& path)
{
    CacheStore& store = m_model.caches();
    for (const CacheItem& item : store.items())
        if (item.url == path) {
            store.setSelected(path, !item.selected);
            return;
        }
}

void CachesView::clean()
{
    const QList<CacheItem> chosen = CacheCleaning::chosen(m_model.caches().items());
    if (chosen.isEmpty())
        return;
    QPointer<CacheStore> store(&m_model.caches());
    m_model.setRequest(CacheCleaning::request(chosen, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
