// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFilesView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/largefiles/AppOwnedCard.h"
#include "features/largefiles/LargeFileList.h"
#include "features/largefiles/LargeFilesCleaning.h"
#include "features/largefiles/LargeFilesStore.h"
#include "ui/ActionBar.h"
#include "ui/BusyTag.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/PageHeader.h"
#include "ui/PopUpPicker.h"
#include "ui/Reveal.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"
#include "ui/SegmentedPicker.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

namespace tidora {

namespace {
QStringList largeSortLabels()
{
    QStringList labels;
    for (LargeSort s : LargeSorts::allCases)
        labels << LargeSorts::label(s);
    return labels;
}

QStringList thresholdLabels()
{
    QStringList labels;
    for (SizeThreshold t : SizeThresholds::allCases)
        labels << SizeThresholds::label(t);
    return labels;
}

template <typename T, size_t N> int indexOf(const std::array<T, N>& cases, T value)
{
    return int(std::find(cases.begin(), cases.end(), value) - cases.begin());
}
} // namespace

LargeFilesView::LargeFilesView(AppModel& model, QWidget* parent)
    : PanePage(parent), m_model(model), m_reveal(&Reveal::show)
{
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVBoxLayout* column = this->column();

    setHeader(new PageHeader(L("대용량 파일"), QString()));
    column->addWidget(header());

    LargeFilesStore& store = m_model.largeFiles();
    auto* controls = new QWidget;
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(12);
    m_sortPicker = new SegmentedPicker(largeSortLabels(), indexOf(LargeSorts::allCases, m_sort));
    m_sortPicker->setAccessibleName(L("정렬"));
    controlRow->addWidget(m_sortPicker);
    m_thresholdPicker = new PopUpPicker(thresholdLabels(), indexOf(SizeThresholds::allCases, store.threshold()), 130);
    m_thresholdPicker->setAccessibleName(L("크기"));
    controlRow->addWidget(m_thresholdPicker);
    m_busy = new BusyTag(L("살펴보는 중…"));
    controlRow->addWidget(m_busy);
    controlRow->addStretch(1);
    riseIn(controls, 1);
    column->addWidget(controls);

    setScanningView(new ScanningView(L("Mac에서 큰 파일을 찾는 중…")));
    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), QString()));
    m_list = new LargeFileList;
    riseIn(m_list, 2);
    m_ownEmpty = new EmptyStateView(QStringLiteral("checkmark.seal"), L("직접 만든 큰 파일은 없어요"),
                                    L("큰 파일은 전부 앱이 쓰는 것뿐이에요. 아래에서 어느 앱 것인지 볼 수 있어요."));
    riseIn(m_ownEmpty, 2);
    m_card = new AppOwnedCard;
    riseIn(m_card, 3);
    for (QWidget* w : std::initializer_list<QWidget*>{scanningView(), emptyView(), m_list, m_ownEmpty, m_card}) {
        w->hide();
        column->addWidget(w);
    }
    column->addStretch(1);

    auto* clean = new CleanButton(L("휴지통으로 이동"), QStringLiteral("trash"), true, true);
    setActionBar(new ActionBar(QString(), {clean}), clean);

    connect(m_sortPicker, &SegmentedPicker::currentChanged, this,
            [this](int index) { setSort(LargeSorts::allCases[size_t(index)]); });
    connect(m_thresholdPicker, &PopUpPicker::currentChanged, this,
            [this](int index) { m_model.largeFiles().setThreshold(SizeThresholds::allCases[size_t(index)]); });
    connect(m_list, &LargeFileList::rowToggled, this,
            [this](const QString& path) { m_model.largeFiles().toggle(path); });
    connect(m_list, &LargeFileList::revealRequested, this, [this](const QString& path) { m_reveal(path); });
    connect(m_card, &AppOwnedCard::headerClicked, this, [this] { setShowAppOwned(!m_showAppOwned); });
    connect(m_card, &AppOwnedCard::revealRequested, this, [this](const QString& path) { m_reveal(path); });
    connect(m_card, &AppOwnedCard::openAppRequested, this, [this](const QString& bundle) { m_model.openApp(bundle); });
    connect(cleanButton(), &CleanButton::clicked, this, &LargeFilesView::clean);

    connect(&store, &LargeFilesStore::filesChanged, this, &LargeFilesView::refresh);
    connect(&store, &LargeFilesStore::isScanningChanged, this, &LargeFilesView::refresh);
    connect(&m_model.installed(), &InstalledAppsStore::appsChanged, this, &LargeFilesView::refresh);
    // A new threshold and a restore scan at once while the pane is shown; a hidden pane finds the
    // store marked as not scanned (after a restore) when it is next shown.
    connect(&store, &LargeFilesStore::thresholdChanged, this, [this](SizeThreshold threshold) {
        m_thresholdPicker->setCurrent(indexOf(SizeThresholds::allCases, threshold));
        refresh();
        if (isVisible())
            scan(&m_model, true);
    });
    refresh();
}

QCoro::Task<> LargeFilesView::scan(Guarded<AppModel> model, bool always)
{
    if (model.lost())
        co_return;
    auto listing = model->installed().scanIfNeeded();
    co_await listing;
    if (model.lost() || (!always && model->largeFiles().scanned()))
        co_return;
    auto scanning = model->largeFiles().scan(model->installed().apps());
    co_await scanning;
}

void LargeFilesView::setSort(LargeSort sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    m_sortPicker->setCurrent(indexOf(LargeSorts::allCases, sort));
    refresh();
}

void LargeFilesView::setShowAppOwned(bool open)
{
    if (m_showAppOwned == open)
        return;
    m_showAppOwned = open;
    m_card->setOpen(open);
}

void LargeFilesView::setRevealer(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

void LargeFilesView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    if (!event->spontaneous())
        scan(&m_model, false);
}

void LargeFilesView::refresh()
{
    const LargeFilesStore& store = m_model.largeFiles();
    const QList<LargeFile>& files = store.files();
    QList<LargeFile> own;
    QList<LargeFile> owned;
    qint64 total = 0;
    qint64 ownedSize = 0;
    for (const LargeFile& file : files) {
        total += file.size;
        if (file.owner) {
            owned << file;
            ownedSize += file.size;
        } else {
            own << file;
        }
    }
    const QString threshold = SizeThresholds::label(store.threshold());
    if (!owned.isEmpty())
        header()->setSubtitle(L("%1$@ · 내 파일 %2$@개 %3$@ · 앱이 쓰는 파일 %4$@개 %5$@", threshold, Count(own.size()),
                                Fmt::size(total - ownedSize), Count(owned.size()), Fmt::size(ownedSize)));
    else
        header()->setSubtitle(L("%1$@ 파일 %2$@개 · 합계 %3$@", threshold, Count(files.size()), Fmt::size(total)));

    const bool scanning = store.isScanning();
    m_busy->setVisible(scanning && !files.isEmpty());
    scanningView()->setVisible(scanning && files.isEmpty());
    emptyView()->setTitle(L("%1$@ 파일이 없어요", threshold));
    emptyView()->setVisible(!scanning && files.isEmpty());
    m_list->setVisible(!own.isEmpty());
    m_ownEmpty->setVisible(!files.isEmpty() && own.isEmpty());
    if (!own.isEmpty()) {
        double largest = 1;
        for (const LargeFile& file : own)
            largest = std::max(largest, double(file.size));
        m_list->setFiles(LargeSorts::sorted(own, m_sort), largest, m_listShown);
        m_listShown = true;
    } else {
        m_list->setFiles({}, 1, false);
    }
    m_card->setVisible(!owned.isEmpty());
    m_card->setFiles(owned, ownedSize, m_model.installed().apps());

    const QList<LargeFile> chosen = LargeFilesCleaning::chosen(files);
    qint64 chosenSize = 0;
    for (const LargeFile& file : chosen)
        chosenSize += file.size;
    actionBar()->setText(chosen.isEmpty() ? L("직접 만든 파일일 수 있어서 자동으로 고르지 않아요")
                                          : L("%1$@개 선택 · %2$@", Count(chosen.size()), Fmt::size(chosenSize)));
    cleanButton()->setEnabled(!chosen.isEmpty());
    placeBar();
}

void LargeFilesView::clean()
{
    const QList<LargeFile> chosen = LargeFilesCleaning::chosen(m_model.largeFiles().files());
    if (chosen.isEmpty())
        return;
    QPointer<LargeFilesStore> store(&m_model.largeFiles());
    m_model.setRequest(LargeFilesCleaning::request(chosen, [store](const QSet<QString>& moved) {
        if (store)
            store->remove(moved);
    }));
}

} // namespace tidora
