// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/CatalogView.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/developer/CatalogInfoCard.h"
#include "features/developer/CatalogStore.h"
#include "features/developer/CatalogTable.h"
#include "features/settings/AccessGuide.h"
#include "platform/BundleInfo.h"
#include "ui/ActionBar.h"
#include "ui/Callout.h"
#include "ui/CardContainer.h"
#include "ui/CleanButton.h"
#include "ui/EmptyStateView.h"
#include "ui/GlassButton.h"
#include "ui/PageHeader.h"
#include "ui/RefreshLabel.h"
#include "ui/Reveal.h"
#include "ui/RiseIn.h"
#include "ui/ScanningView.h"
#include "ui/SystemColors.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

namespace {

// Keeps a pane in step with a catalogue store and with the applications running beside it. Store
// signals lead to refresh(), which derives the visible parts from the store's current state, while
// clicks go back to the store, which signals in turn. A timer drives poll(), whose answer passes
// through setRunning() and blocks the clean button while a named application is open. A clean-up
// becomes a request handed to the model, with its own check for running applications. Each wait on
// the background pool may outlast the pane, so the coroutines test for that before they touch a
// member again.
QString displayName(const RunningApps::App& app)
{
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
        if (const auto name = BundleInfo::string(app.bundlePath, key); name && !name->isEmpty())
            return *name;
    return app.bundleId;
}

// An empty result lets the clean-up go on; a text is the reason to refuse it. The parameters are
// taken by value because the coroutine's frame must own them across the wait.
QCoro::Task<std::optional<QString>> refuseWhileRunning(QStringList ids, CatalogView::RunningSource running)
{
    auto looking = Background::run([ids, running] { return CatalogView::runningNames(ids, running()); });
    const QStringList names = co_await looking;
    if (names.isEmpty())
        co_return std::nullopt;
    co_return L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", names.join(QStringLiteral(", ")));
}

/// A callout with a glass button beside it, as the pane's notices are laid out.
QWidget* noticeRow(QWidget* callout, QWidget* button)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(callout, 1);
    line->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The running source, terminator and revealer start with the real ones and can be replaced by the
// setters. The closing refresh() is needed because the store may already hold entries or be
// scanning, and neither would send a signal now.
CatalogView::CatalogView(AppModel& model, CatalogStore& store, CatalogConfig config, QWidget* parent)
    : PanePage(parent), m_model(model), m_store(store), m_config(std::move(config)),
      m_source([] { return RunningApps::snapshot(); }), m_terminate(&RunningApps::terminate), m_reveal(&Reveal::show)
{
    QVBoxLayout* stack = column();

    m_rescanLabel = new RefreshLabel(L("다시 검사"), store.isScanning());
    m_rescan = new GlassButton(m_rescanLabel);
    setHeader(new PageHeader(m_config.title, m_config.subtitle, m_rescan));
    stack->addWidget(header());

    m_warningCallout = new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle"), QString());
    m_quitButton = new GlassButton(QString());
    m_warning = noticeRow(m_warningCallout, m_quitButton);
    m_warning->hide();
    stack->addWidget(m_warning);

    // Linux has no such setting to open: the folder to give read permission to is shown instead.
    auto* settings = new GlassButton(L("시스템 설정 열기"));
    // m_reveal is read at the click, not here, so a revealer set after construction is the one
    // used.
    connect(settings, &QAbstractButton::clicked, this, [this] { m_reveal(AccessGuide::folderToOpen()); });
    m_access = noticeRow(new Callout(Callout::Tone::info, QStringLiteral("lock"),
                                     L("일부 폴더를 읽을 권한이 없어요. **전체 디스크 접근**을 허용하면 모두 보여 "
                                       "드릴 수 있어요.")),
                         settings);
    m_access->hide();
    stack->addWidget(m_access);

    setScanningView(new ScanningView(L("살펴보는 중…")));
    m_accessEmpty = new EmptyStateView(QStringLiteral("lock.shield"), L("권한을 허용하면 보여 드릴게요"),
                                       L("시스템 설정 › 개인정보 보호 및 보안 › 전체 디스크 접근에서 Tidora를 켠 뒤\n"
                                         "‘다시 검사’를 눌러 주세요."));
    setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), m_config.emptyTitle));
    m_table = new CatalogTable;
    m_tableCard = new CardContainer(10, m_table);
    riseIn(m_tableCard, 2);
    m_info = new CatalogInfoCard;
    m_infoCard = new CardContainer(0, m_info);
    riseIn(m_infoCard, 3);
    // The casts give the list one element type. All five start hidden, and refresh() decides which
    // of them show.
    for (QWidget* w :
         {static_cast<QWidget*>(scanningView()), static_cast<QWidget*>(m_accessEmpty),
          static_cast<QWidget*>(emptyView()), static_cast<QWidget*>(m_tableCard), static_cast<QWidget*>(m_infoCard)}) {
        w->hide();
        stack->addWidget(w);
    }
    stack->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"));
    setActionBar(new ActionBar(QString(), {clean}), clean);

    connect(&m_store, &CatalogStore::itemsChanged, this, [this] { refresh(); });
    connect(&m_store, &CatalogStore::isScanningChanged, this, [this] { refresh(); });
    connect(&m_store, &CatalogStore::needsAccessChanged, this, [this] { refresh(); });
    connect(m_table, &CatalogTable::toggleRequested, this, [this](const QString& id) { m_store.toggle(id); });
    connect(m_info, &CatalogInfoCard::revealRequested, this, [this](const QString& folder) { m_reveal(folder); });
    // The task is dropped on purpose: a QCoro coroutine starts at once and runs on without an
    // owner.
    connect(m_rescan, &GlassButton::clicked, this, [this] { m_store.scan(); });
    connect(m_quitButton, &GlassButton::clicked, this, [this] { quitApps(); });
    connect(cleanButton(), &CleanButton::clicked, this, [this] { request(selectedEntries()); });
    // A tick is skipped while a look is still on the pool. The direct calls of poll() are not held
    // back by this, which is why poll() numbers its looks as well.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_looking == 0)
            poll();
    });
    m_poll.setInterval(kPollMs);
    // Qt's default coarse timer may be off by 5 percent, 100 ms at this interval.
    m_poll.setTimerType(Qt::PreciseTimer);
    refresh();
}

QList<CatalogItem> CatalogView::selectedEntries() const
{
    QList<CatalogItem> selected;
    for (const CatalogItem& item : m_store.items())
        if (item.selected)
            selected << item;
    return selected;
}

// Identifiers keep the order of first sight in the store. With DerivedData (Xcode) ahead of the
// simulator cache (Simulator, Xcode) the result is Xcode, Simulator. poll() compares such lists
// whole, so another order counts as a change too.
QStringList CatalogView::quitIDs() const
{
    QStringList ids;
    for (const CatalogItem& item : selectedEntries())
        for (const QString& id : item.quitFirst)
            if (!ids.contains(id))
                ids << id;
    return ids;
}

// Uses no member, so the background pool can run it. Repeats are dropped twice: identifiers before
// the lookup and names after it, since two instances of one application give the same name.
QStringList CatalogView::runningNames(const QStringList& bundleIds, const RunningApps& running)
{
    QStringList names;
    QStringList asked;
    for (const QString& id : bundleIds) {
        if (asked.contains(id))
            continue;
        asked << id;
        for (const RunningApps::App& app : running.withBundleId(id)) {
            const QString name = displayName(app);
            if (!names.contains(name))
                names << name;
        }
    }
    // setRunning() compares the list with the previous one; without a fixed order the same
    // applications could look like a change.
    std::stable_sort(names.begin(), names.end());
    return names;
}

QCoro::Task<> CatalogView::poll()
{
    const QList<CatalogItem>& items = m_store.items();
    // A catalogue that names nothing to close never needs the running list.
    if (std::none_of(items.begin(), items.end(), [](const CatalogItem& i) { return !i.quitFirst.isEmpty(); }))
        co_return;
    const QStringList ids = quitIDs();
    // With nothing to close there is nothing to look up, and a warning left from an earlier
    // selection goes away at once.
    if (ids.isEmpty()) {
        setRunning(false, {});
        co_return;
    }
    const Guarded self(this);
    // Taken before the wait and compared after it. If a new showing starts look 2 while look 1 is
    // still out, the answer of look 1 finds m_looks at 2 and is dropped.
    const quint64 showing = m_poll.showing();
    const quint64 look = ++m_looks;
    ++m_looking;
    // /proc and the bundles' names are read off the window's thread.
    auto looking = Background::run([ids, source = m_source] { return runningNames(ids, source()); });
    const QStringList names = co_await looking;
    // This has to come before the counter is touched: once the pane is gone, so is m_looking.
    if (self.lost())
        co_return;
    // Counted down before the answer is judged, so that a discarded look also lets the timer go
    // on.
    --m_looking;
    if (look != m_looks || showing != m_poll.showing())
        co_return;
    // The selection changed meanwhile and asks about other applications: look again for those.
    if (ids != quitIDs()) {
        poll();
        co_return;
    }
    setRunning(!names.isEmpty(), names);
}

// Works on two levels. A change of names alone, say from Simulator to Simulator and Xcode,
// rewrites the texts; the visibility, the refresh and the signal wait for a real change between
// running and not running.
void CatalogView::setRunning(bool running, const QStringList& names)
{
    const bool namesChanged = names != m_runningNames;
    m_runningNames = names;
    if (namesChanged || running != m_running) {
        // A configured application name stands in for whatever names were found.
        const QString name = m_config.appName.isEmpty() ? names.join(QStringLiteral(", ")) : m_config.appName;
        m_warningCallout->setText(L("%1$@이(가) 열려 있어요. 정리하는 동안 데이터가 꼬이지 않도록 **종료한 뒤** "
                                    "정리할 수 있어요.",
                                    name));
        m_quitButton->setTitle(L("%1$@ 종료", name));
    }
    if (running == m_running)
        return;
    // Set before refresh(), which reads it for the clean button; the signal goes out last, when
    // the pane already shows the new state.
    m_running = running;
    m_warning->setVisible(running);
    refresh();
    Q_EMIT runningChanged(running);
}

// The identifiers are fixed before the wait, so a selection changed meanwhile does not alter who
// is asked. The warning is left as it is; a later poll notices that the applications have gone.
QCoro::Task<> CatalogView::quitApps()
{
    const QStringList ids = quitIDs();
    if (ids.isEmpty())
        co_return;
    const Guarded self(this);
    auto looking = Background::run(m_source);
    const RunningApps running = co_await looking;
    if (self.lost())
        co_return;
    for (const QString& id : ids)
        for (const RunningApps::App& app : running.withBundleId(id))
            m_terminate(app);
}

// Being static, it ties the request to no pane: entries, configuration, store and running source
// all come in as arguments. Title, message and history share one pass over the entries, in their
// given order.
CleanRequest CatalogView::buildRequest(const QList<CatalogItem>& entries, const CatalogConfig& config,
                                       QPointer<CatalogStore> store, RunningSource running)
{
    qint64 total = 0;
    QStringList names;
    QStringList quit;
    CleanRequest r;
    for (const CatalogItem& e : entries) {
        total += e.size;
        names << e.name;
        for (const QString& id : e.quitFirst)
            if (!quit.contains(id))
                quit << id;
        Consequence c;
        c.risk = e.risk;
        c.text = e.name + QStringLiteral(": ") + e.consequence;
        r.consequences << c;
        r.targets << e.targets;
    }
    const QString joined = names.join(QStringLiteral(", "));
    r.title = L("%1$@ %2$@를 정리할까요?", config.title, Fmt::size(total));
    r.message = L("%1$@의 내용을 휴지통으로 옮겨요.", joined);
    r.symbol = config.symbol;
    r.historySymbol = config.symbol;
    r.setHistoryTitle(config.historyTitle);
    r.historyDetail = joined;
    r.confirmLabel = L("휴지통으로 이동");
    // Without a quit list the request gets no pre-flight. Otherwise the closure owns copies of
    // both values, and the applications are read again when it is called, whatever the last poll
    // said.
    if (!quit.isEmpty())
        r.preflight = [quit, running] { return refuseWhileRunning(quit, running); };
    r.preflightQuits = false;
    // Whatever moved, the catalogue is measured afresh.
    r.onComplete = [store](const QSet<QString>&) {
        // QPointer reads null once the store is destroyed, so a request completing after that does
        // nothing here.
        if (store)
            store->scan();
    };
    return r;
}

void CatalogView::request(const QList<CatalogItem>& entries)
{
    m_model.setRequest(buildRequest(entries, m_config, &m_store, m_source));
}

// The conversion to QWidget needs the full CardContainer type, which the header only declares
// ahead; the same goes for infoCardView().
QWidget* CatalogView::tableCard() const
{
    return m_tableCard;
}

QWidget* CatalogView::infoCardView() const
{
    return m_infoCard;
}

// Rebuilds the whole state from the store and m_running, so it can be called at any time and in
// any order of signals.
void CatalogView::refresh()
{
    const bool scanning = m_store.isScanning();
    m_rescanLabel->setBusy(scanning);
    m_rescan->setEnabled(!scanning);
    m_access->setVisible(m_store.needsAccess());

    const bool empty = m_store.items().isEmpty();
    const QList<CatalogItem> cleanable = m_store.cleanable();
    const QList<CatalogItem> info = m_store.infoItems();
    // While the catalogue is empty exactly one of these three shows: scanning, missing access or
    // nothing found. With entries present none does, so a rescan leaves the old table in view.
    scanningView()->setVisible(empty && scanning);
    m_accessEmpty->setVisible(empty && !scanning && m_store.needsAccess());
    emptyView()->setVisible(empty && !scanning && !m_store.needsAccess());
    m_table->setItems(cleanable);
    m_tableCard->setVisible(!empty && !cleanable.isEmpty());
    m_info->setItems(info);
    m_infoCard->setVisible(!empty && !info.isEmpty());

    const QList<CatalogItem> selected = selectedEntries();
    qint64 selectedSize = 0;
    for (const CatalogItem& item : selected)
        selectedSize += item.size;
    actionBar()->setText(selected.isEmpty()
                             ? L("정리할 항목을 골라 주세요")
                             : L("%1$@개 선택 · 폴더 안의 내용만 비우고 폴더는 남겨 둬요", Count(selected.size())));
    cleanButton()->setTitle(L("선택한 캐시 정리 · %1$@", Fmt::size(selectedSize)));
    // m_running is as old as the last applied poll; the request's pre-flight looks afresh.
    cleanButton()->setEnabled(!selected.isEmpty() && !m_running);
}

void CatalogView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and do
    // not count as a new showing.
    if (event->spontaneous())
        return;
    // A fresh showing: no warning until the first poll has looked.
    m_poll.shown();
    setRunning(false, {});
    // A clean-up elsewhere may have marked the store as not scanned, so this can also be true on a
    // later showing.
    if (!m_store.scanned())
        m_store.scan();
    // The first look starts now instead of one interval later. It notes the current showing, so
    // m_poll.shown() must have run before.
    poll();
}

void CatalogView::hideEvent(QHideEvent* event)
{
    PanePage::hideEvent(event);
    if (event->spontaneous())
        return;
    // A look already on the pool is not cancelled; poll() compares the showing when its answer
    // arrives.
    m_poll.hidden();
}

} // namespace tidora
