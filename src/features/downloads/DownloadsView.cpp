// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/downloads/DownloadsCleaning.h"
#include "features/downloads/DownloadsSection.h"
#include "features/downloads/DownloadsStore.h"
#include "features/downloads/DownloadsSummaryCard.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/DesktopOpen.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/PageHeader.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"
#include "ui/SecondaryButton.h"
#include "ui/SegmentedPicker.h"

#include <QBoxLayout>
#include <QShowEvent>
#include <QUrl>
#include <algorithm>

namespace tidora {

namespace {
// Builds the Downloads pane once and afterwards redraws it from the store: each relevant store
// signal leads to `refresh`, which derives the figures, rows, messages and button state anew.
// Presses on rows and headers change the choice in the store, not in the widgets, and come back
// through its signal. Showing the pane starts `scan`, which lists the installed applications first
// because the classification compares files with them. Cleaning leaves the pane as a request on
// the model, whose callback removes the moved paths from the store.
QStringList downloadsSortLabels()
{
    QStringList labels;
    for (DLSort s : DLSorts::allCases)
        labels << DLSorts::label(s);
    return labels;
}

// The picker's index is the position in `allCases`, the array its labels are built from, so both
// directions of the mapping depend on that one order.
int sortIndex(DLSort sort)
{
    return int(std::find(DLSorts::allCases.begin(), DLSorts::allCases.end(), sort) - DLSorts::allCases.begin());
}

// Keeps the order of `items`; sorting is left to the caller.
QList<DLItem> ofGroup(const QList<DLItem>& items, DLGroup group)
{
    QList<DLItem> list;
    for (const DLItem& item : items)
        if (item.group == group)
            list << item;
    return list;
}

qint64 sizeOf(const QList<DLItem>& items)
{
    qint64 total = 0;
    for (const DLItem& item : items)
        total += item.size;
    return total;
}
} // namespace

DownloadsView::DownloadsView(AppModel& model, QWidget* parent)
    : PanePage(parent), m_model(model), m_sort(DLSorts::stored()),
      m_openFolder([](const QString& path) { DesktopOpen::open(QUrl::fromLocalFile(path)); })
{
    QVBoxLayout* column = this->column();

    m_open = new GlassButton(L("다운로드 열기"), QStringLiteral("folder"));
    // Opener and folder are both looked up at the click, so an opener set after construction is
    // used, and so is a folder that has moved since.
    connect(m_open, &GlassButton::clicked, this, [this] { m_openFolder(DownloadsStore::folder()); });
    setHeader(new PageHeader(L("다운로드 폴더"), QString(), m_open));
    column->addWidget(header());

    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(12);
    for (DLGroup group : DLGroups::allCases) {
        auto* card = new DownloadsSummaryCard(group);
        cardRow->addWidget(card, 1);
        // The group's numeric value is the array index, so the values must stay within 0 to 2, the
        // three places of `m_cards` and `m_sections`.
        m_cards[size_t(group)] = card;
    }
    riseIn(cards, 1);
    column->addWidget(cards);

    setScanningView(new ScanningView(L("다운로드 폴더를 살펴보는 중…")));
    column->addWidget(scanningView());

    m_sortRow = new QWidget;
    auto* sortLayout = new QHBoxLayout(m_sortRow);
    sortLayout->setContentsMargins(0, 0, 0, 0);
    m_sortPicker = new SegmentedPicker(downloadsSortLabels(), sortIndex(m_sort));
    m_sortPicker->setAccessibleName(L("정렬"));
    sortLayout->addWidget(m_sortPicker);
    sortLayout->addStretch(1);
    riseIn(m_sortRow, 2);
    column->addWidget(m_sortRow);

    for (DLGroup group : DLGroups::allCases) {
        auto* section = new DownloadsSection(group);
        connect(section, &DownloadsSection::headerPressed, this, &DownloadsView::pressHeader);
        connect(section, &DownloadsSection::rowToggled, this,
                [this](const QString& path) { m_model.downloads().toggle(path); });
        // Continues the entrance order after the cards (1) and the sort row (2): a group of value
        // 0 gets 3, one of value 2 gets 5.
        riseIn(section, 3 + int(group));
        column->addWidget(section);
        m_sections[size_t(group)] = section;
    }

    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), L("다운로드 폴더가 깔끔해요"), QString()));
    column->addWidget(emptyView());
    // Nothing is listed because nothing was read, which "tidy" would misstate.
    m_synced =
        new EmptyStateView(QStringLiteral("checkmark.icloud"), L("다운로드 폴더가 클라우드와 동기화돼요"),
                           L("여기서 지운 파일은 다른 기기에서도 사라지니, Tidora는 동기화되는 폴더를 그대로 둬요."));
    column->addWidget(m_synced);

    m_accessPrompt = new QWidget;
    auto* prompt = new QVBoxLayout(m_accessPrompt);
    prompt->setContentsMargins(0, 40, 0, 0);
    prompt->setSpacing(16);
    m_access = new EmptyStateView(QStringLiteral("lock.shield"), L("권한을 허용하면 보여 드릴게요"),
                                  L("시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근에서 Tidora를 켠 뒤\n‘다시 "
                                    "검사’를 눌러 주세요."));
    // The button belongs to the message: no empty band between them.
    m_access->setMinimumHeight(0);
    prompt->addWidget(m_access);
    m_rescan = new SecondaryButton(L("다시 검사"), 36, false);
    m_rescan->setSymbol(QStringLiteral("arrow.clockwise"));
    prompt->addWidget(m_rescan, 0, Qt::AlignHCenter);
    // The prompt appears only once a scan has finished, so without `always` the scan would find
    // `scanned` set and return at once.
    connect(m_rescan, &SecondaryButton::clicked, this, [this] { scan(&m_model, true); });
    column->addWidget(m_accessPrompt);
    column->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"));
    // Reads the choice at the click, so the request matches the store's present state and not that
    // of an earlier refresh.
    connect(clean, &CleanButton::clicked, this,
            [this] { request(DownloadsCleaning::chosen(m_model.downloads().items())); });
    setActionBar(new ActionBar(QString(), {clean}), clean);

    connect(m_sortPicker, &SegmentedPicker::currentChanged, this,
            [this](int index) { setSort(DLSorts::allCases[size_t(index)]); });
    DownloadsStore& store = m_model.downloads();
    // One finished scan can fire several of these in a row. That is harmless because `refresh`
    // computes everything from the store's current state.
    connect(&store, &DownloadsStore::itemsChanged, this, &DownloadsView::refresh);
    connect(&store, &DownloadsStore::isScanningChanged, this, &DownloadsView::refresh);
    connect(&store, &DownloadsStore::scannedChanged, this, &DownloadsView::refresh);
    connect(&store, &DownloadsStore::folderReadableChanged, this, &DownloadsView::refresh);
    connect(&store, &DownloadsStore::folderSyncedChanged, this, &DownloadsView::refresh);
    // A restore scans at once while the pane is shown, without waiting for the applications.
    refresh();
}

// Static and given a guarded model, so the coroutine touches no member of the view and can outlive
// it.
QCoro::Task<> DownloadsView::scan(Guarded<AppModel> model, bool always)
{
    if (model.lost())
        co_return;
    if (!always) {
        if (model->downloads().scanned())
            co_return;
        auto listing = model->installed().scanIfNeeded();
        co_await listing;
        // The wait for the applications may be long: the model can be gone by then, or another
        // scan can have filled the store, which makes a second one needless.
        if (model.lost() || model->downloads().scanned())
            co_return;
    }
    // With `always` the application list is taken as it stands, even when it has not been scanned
    // yet.
    auto scanning = model->downloads().scan(model->installed().apps());
    co_await scanning;
}

void DownloadsView::setSort(DLSort sort)
{
    if (m_sort == sort)
        return;
    // Set before the picker is moved: should the picker report the new index back, the call ends
    // at the comparison above instead of storing and refreshing again.
    m_sort = sort;
    DLSorts::store(sort);
    m_sortPicker->setCurrent(sortIndex(sort));
    refresh();
}

void DownloadsView::setOpener(std::function<void(const QString&)> open)
{
    m_openFolder = std::move(open);
}

void DownloadsView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window
    // returns; only a show from within the application asks for a scan. The task is not awaited,
    // and runs on by itself.
    if (!event->spontaneous())
        scan(&m_model, false);
}

void DownloadsView::refresh()
{
    const DownloadsStore& store = m_model.downloads();
    const QList<DLItem>& items = store.items();
    header()->setSubtitle(L("정리 후보 %1$@개 · %2$@", Count(items.size()), Fmt::size(sizeOf(items))));

    // Before the first scan has answered, the pane is waiting, not empty.
    const bool waiting = store.isScanning() || !store.scanned();
    for (DLGroup group : DLGroups::allCases) {
        const QList<DLItem> part = ofGroup(items, group);
        m_cards[size_t(group)]->setFigures(sizeOf(part), part.size(), store.scanned(), waiting);
        DownloadsSection* section = m_sections[size_t(group)];
        // `m_listShown` still holds the state before this refresh, so every section of the first
        // non-empty list gets false and its rows play no entrance of their own.
        section->setItems(DLSorts::sorted(part, m_sort), m_listShown);
        section->setVisible(!part.isEmpty());
    }
    // Stays set once it is, even when the list empties, so rows that arrive after that are
    // animated.
    m_listShown = m_listShown || !items.isEmpty();
    m_sortRow->setVisible(!items.isEmpty());
    // A rescan over an existing list leaves the rows in place; the scanning view is only for when
    // there is nothing to show.
    scanningView()->setVisible(waiting && items.isEmpty());
    // At most one of the four views shows: scanning needs `waiting`, the other three need its
    // opposite. Among those, synced goes before unreadable, so a folder that is both gets the
    // cloud message and no request for access.
    const bool none = !waiting && items.isEmpty();
    const bool synced = store.folderSynced();
    emptyView()->setVisible(none && !synced && store.folderReadable());
    m_synced->setVisible(none && synced);
    m_accessPrompt->setVisible(none && !synced && !store.folderReadable());

    const QList<DLItem> chosen = DownloadsCleaning::chosen(items);
    actionBar()->setText(DownloadsCleaning::barText(chosen));
    cleanButton()->setTitle(L("선택한 파일 정리 · %1$@", Fmt::size(sizeOf(chosen))));
    cleanButton()->setEnabled(!chosen.isEmpty());
    placeBar();
}

void DownloadsView::pressHeader(DLGroup group)
{
    DownloadsStore& store = m_model.downloads();
    // The box is worked out from the store's current items and tells both which paths a press
    // affects and whether it selects or clears them.
    const DownloadsCleaning::SectionBox box = DownloadsCleaning::sectionBox(ofGroup(store.items(), group));
    store.setSelected(box.pressPaths, box.selectOnPress);
}

void DownloadsView::request(const QList<DLItem>& items)
{
    if (items.isEmpty())
        return;
    // The request sits on the model and may be carried out after the store is gone, so the
    // callback holds a `QPointer`, which turns null by itself. Only the paths reported as moved
    // leave the list; the others stay.
    QPointer<DownloadsStore> store(&m_model.downloads());
    m_model.setRequest(DownloadsCleaning::request(items, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
