#include "features/caches/CachesView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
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
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QTimer>

namespace tidora {

CachesView::CachesView(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 28, 28, 28 + 80);
    column->setSpacing(16);

    m_rescanLabel = new RefreshLabel(L("다시 검사"), false);
    m_rescan = new GlassButton(m_rescanLabel);
    connect(m_rescan, &GlassButton::clicked, this, &CachesView::startRescan);
    m_header = new PageHeader(L("캐시"), QString(), m_rescan);
    column->addWidget(m_header);

    m_scanning = new ScanningView(L("캐시를 살펴보는 중… 폴더가 많으면 조금 걸려요"));
    m_empty = new EmptyStateView(QStringLiteral("checkmark.seal"), L("정리할 캐시가 없어요"), QString());
    column->addWidget(m_scanning);
    column->addWidget(m_empty);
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
    m_scroll->setWidget(page);

    m_clean = new CleanButton(QString(), QStringLiteral("trash"));
    m_clean->setRolling(true);
    connect(m_clean, &CleanButton::clicked, this, &CachesView::clean);
    m_bar = new ActionBar(QString(), {m_clean}, this);

    CacheStore& store = m_model.caches();
    connect(&store, &CacheStore::itemsChanged, this, &CachesView::refresh);
    connect(&store, &CacheStore::isScanningChanged, this, &CachesView::refresh);
    connect(&m_model, &AppModel::restoreVersionChanged, this, [this] {
        if (isVisible())
            startRescan();
    });
    refresh();
}

QCoro::Task<> CachesView::rescan(Guarded<AppModel> model)
{
    if (model.lost())
        co_return;
    auto listing = model->installed().scanIfNeeded();
    co_await listing;
    if (model.lost())
        co_return;
    auto scan = model->caches().scan(model->installed().apps());
    co_await scan;
}

void CachesView::startRescan()
{
    // The scan outlives the pane; nothing waits for it here.
    rescan(&m_model);
}

void CachesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeBar();
    if (!m_model.caches().scanned())
        startRescan();
}

void CachesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBar();
}

void CachesView::placeBar()
{
    const int h = m_bar->sizeHint().height();
    m_bar->setGeometry(0, height() - h, width(), h);
    m_bar->raise();
}

void CachesView::refresh()
{
    const CacheStore& store = m_model.caches();
    const QList<CacheItem>& items = store.items();
    qint64 total = 0;
    for (const CacheItem& item : items)
        total += item.size;
    m_header->setSubtitle(L("%1$@곳 · 합계 %2$@", Count(items.size()), Fmt::size(total)));
    m_rescanLabel->setBusy(store.isScanning());
    m_rescan->setEnabled(!store.isScanning());

    const bool scanningEmpty = store.isScanning() && items.isEmpty();
    m_scanning->setVisible(scanningEmpty);
    m_empty->setVisible(!scanningEmpty && items.isEmpty());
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
    m_bar->setText(chosen.isEmpty() ? L("정리할 캐시를 골라 주세요")
                                    : L("%1$@곳 선택 · 실행 중인 앱은 건너뛰어요", Count(chosen.size())));
    m_clean->setTitle(L("캐시 정리 · %1$@", Fmt::size(chosenSize)));
    m_clean->setEnabled(!chosen.isEmpty());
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
