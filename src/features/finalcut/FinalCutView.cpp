// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FinalCutView.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/finalcut/FCPIncludeAlert.h"
#include "features/finalcut/FCPKindCard.h"
#include "features/finalcut/FCPStore.h"
#include "features/finalcut/FCPTable.h"
#include "features/settings/SheetHost.h"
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
#include "ui/RowTransitions.h"
#include "ui/ScanningView.h"
#include "ui/SheetLayer.h"
#include "ui/SidewaysScroll.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

// Builds the Final Cut page and keeps it in step with the store. Presses on cards, rows and the
// header box change the store, its signals lead back to refresh(), and refresh() redraws
// everything from the store's current state. Beside this, a timer looks for a running Final Cut
// Pro in the background while the page is shown; setRunning() takes the answer, shows the banner
// and blocks the clean button. Cleaning itself does not happen here: the button only hands a
// request to the model.
FinalCutView::FinalCutView(AppModel& model, QWidget* parent)
    : PanePage(parent), m_model(model), m_source([] { return RunningApps::snapshot(); }),
      m_terminate(&RunningApps::terminate), m_reveal(&Reveal::show)
{
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVBoxLayout* column = this->column();
    FCPStore& store = m_model.fcp();

    m_rescanLabel = new RefreshLabel(L("다시 찾기"), store.isScanning());
    m_rescan = new GlassButton(m_rescanLabel);
    setHeader(new PageHeader(L("Final Cut Pro 라이브러리"), QString(), m_rescan));
    column->addWidget(header());

    m_banner = new QWidget;
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(0, 0, 0, 0);
    m_callout =
        new Callout(Callout::Tone::warning, QStringLiteral("exclamationmark.triangle"),
                    L("Final Cut Pro가 열려 있어요. 라이브러리가 깨지지 않도록 **종료한 뒤** 정리할 수 있어요."));
    bannerRow->addWidget(m_callout, 1);
    m_quit = new GlassButton(L("Final Cut Pro 종료"));
    bannerRow->addWidget(m_quit, 0, Qt::AlignVCenter);
    m_banner->hide();
    column->addWidget(m_banner);

    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(10);
    for (FCPKind kind : FCPKinds::allCases) {
        auto* card = new FCPKindCard(kind, store.enabled().contains(kind));
        connect(card, &FCPKindCard::clicked, this, [this, kind] { pressKind(kind); });
        m_cards << card;
        cardRow->addWidget(card, 1);
    }
    riseIn(cards, 2);
    column->addWidget(cards);

    setScanningView(new ScanningView(L("Final Cut Pro 라이브러리를 찾는 중…")));
    setEmptyView(new EmptyStateView(QStringLiteral("film.stack"), L("정리할 라이브러리가 없어요")));
    m_table = new FCPTable;
    // A narrow window scrolls the table sideways inside its card rather than cut off its last columns;
    // the header and the kind cards above keep to the window.
    m_tableCard = new CardContainer(10, new SidewaysScroll(m_table));
    riseIn(m_tableCard, 3);
    // All three start hidden and share one place in the column; refresh() at the end of the
    // constructor picks the one to show.
    for (QWidget* w : std::initializer_list<QWidget*>{scanningView(), emptyView(), m_tableCard}) {
        w->hide();
        column->addWidget(w);
    }
    column->addStretch(1);

    auto* clean = new CleanButton(QString(), QStringLiteral("trash"));
    setActionBar(new ActionBar(QString(), {clean}), clean);

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and the result arrives through the store's signals.
    connect(m_rescan, &GlassButton::clicked, this, [this] { m_model.fcp().scan(); });
    connect(m_quit, &GlassButton::clicked, this, [this] { quitFinalCut(); });
    connect(cleanButton(), &CleanButton::clicked, this, [this] { request(selectedLibraries()); });
    connect(m_table, &FCPTable::toggleRequested, this, [this](const QString& path) { m_model.fcp().toggle(path); });
    connect(m_table, &FCPTable::toggleAllRequested, this, [this] {
        const QList<FCPLibrary>& libraries = m_model.fcp().libraries();
        // A partial choice counts as not all: with two of three libraries ticked a press ticks the
        // third, and only a press with all three ticked clears them.
        const bool all = !libraries.isEmpty() && std::all_of(libraries.begin(), libraries.end(),
                                                             [](const FCPLibrary& l) { return l.selected; });
        m_model.fcp().setAllSelected(!all);
    });
    connect(m_table, &FCPTable::revealRequested, this, [this](const QString& path) { m_reveal(path); });

    connect(&store, &FCPStore::librariesChanged, this, &FinalCutView::refresh);
    connect(&store, &FCPStore::enabledChanged, this, &FinalCutView::refresh);
    connect(&store, &FCPStore::foundCountChanged, this, &FinalCutView::refresh);
    connect(&store, &FCPStore::isScanningChanged, this, &FinalCutView::refresh);
    connect(&store, &FCPStore::scannedChanged, this, &FinalCutView::refresh);
    connect(&m_model, &AppModel::restoreVersionChanged, this, [this] {
        // A hidden pane finds the store marked as not scanned and scans when next shown.
        if (isVisible())
            m_model.fcp().scan();
    });
    connect(&m_poll, &QTimer::timeout, this, [this] { check(); });
    m_poll.setInterval(kPollMs);
    // The signals report only later changes, so the state the store already has must be drawn once
    // here.
    refresh();
}

FCPKindCard* FinalCutView::kindCard(FCPKind kind) const
{
    for (FCPKindCard* card : m_cards)
        if (card->kind() == kind)
            return card;
    return nullptr;
}

QWidget* FinalCutView::tableCard() const
{
    return m_tableCard;
}

QCoro::Task<> FinalCutView::check()
{
    const Guarded self(this);
    // The showing is noted before the wait and compared after it, so an answer that belongs to an
    // earlier showing cannot bring up the banner in this one.
    const quint64 showing = m_poll.showing();
    // The source is copied into the task, so the pool never reads a member of the view, which may
    // be gone by then.
    auto looking = Background::run([source = m_source] { return FCPStore::fcpRunning(source()); });
    const bool open = co_await looking;
    if (!self.lost() && m_poll.showing() == showing && isVisible())
        setRunning(open);
}

QCoro::Task<> FinalCutView::quitFinalCut()
{
    const Guarded self(this);
    // Takes a fresh snapshot instead of relying on the last poll, so the processes asked to quit
    // are those running at the press.
    auto looking = Background::run(m_source);
    const RunningApps running = co_await looking;
    if (self.lost())
        co_return;
    // Goes through both identifiers and each running instance of them. The banner is left alone
    // here; it goes when a later check() finds none of them open.
    for (const QString& id : FCPStore::fcpBundleIds())
        for (const RunningApps::App& app : running.withBundleId(id))
            m_terminate(app);
}

void FinalCutView::pressKind(FCPKind kind)
{
    // Turning a kind off takes effect at once, and so does turning on one that needs no source. A
    // kind that needs its source is enabled only after a yes in the alert, so until then its card
    // stays off.
    FCPStore& store = m_model.fcp();
    QSet<FCPKind> enabled = store.enabled();
    if (enabled.contains(kind)) {
        enabled.remove(kind);
        store.setEnabled(enabled);
    } else if (!FCPKinds::needsSource(kind)) {
        enabled.insert(kind);
        store.setEnabled(enabled);
    } else {
        openIncludeAlert(kind);
    }
}

void FinalCutView::openIncludeAlert(FCPKind kind)
{
    // One alert at a time: a press while one is open must not replace the pending kind, or the
    // answer would enable a kind other than the one asked about.
    if (m_alert)
        return;
    m_pending = kind;
    auto* alert = new FCPIncludeAlert(kind);
    auto* sheet = new SheetHost(alert, window());
    sheet->setWindowTitle(QStringLiteral("Tidora"));
    connect(alert, &FCPIncludeAlert::answered, this, [this](bool include) {
        if (!include || !m_pending)
            return;
        // Reads the enabled kinds when the answer comes, not when the alert opened, so a change
        // made in between is kept.
        QSet<FCPKind> enabled = m_model.fcp().enabled();
        enabled.insert(*m_pending);
        m_model.fcp().setEnabled(enabled);
    });
    // Accepting the sheet emits finished, which empties the pending kind, so an answer must be
    // given before the dismissal to have an effect.
    connect(alert, &FCPIncludeAlert::dismissRequested, sheet, &QDialog::accept);
    // However the sheet goes (a button, Return, Escape), nothing is pending any more.
    connect(sheet, &QDialog::finished, this, [this] { m_pending.reset(); });
    m_alert = alert;
    SheetLayer::open(sheet);
}

QList<FCPLibrary> FinalCutView::selectedLibraries() const
{
    QList<FCPLibrary> selected;
    for (const FCPLibrary& library : m_model.fcp().libraries())
        if (library.selected)
            selected << library;
    return selected;
}

void FinalCutView::request(const QList<FCPLibrary>& libraries)
{
    // The enabled kinds are read at the press, and the request gets the same source of running
    // apps that the page's own checks use.
    m_model.setRequest(FCPCleaning::request(libraries, m_model.fcp().enabled(), &m_model.fcp(), m_source));
}

void FinalCutView::setRunning(bool running)
{
    // Each poll ends here, mostly with the same answer; returning early keeps the banner from
    // playing its entrance again at every tick.
    if (m_running == running)
        return;
    m_running = running;
    m_banner->setVisible(running);
    if (running)
        RowTransitions::enter(m_banner);
    // The clean button depends on the running state, which no store signal covers.
    refresh();
}

void FinalCutView::refresh()
{
    // Only reads the store. It is connected to the store's signals, so a change made from here
    // would call it again while it is still running.
    const FCPStore& store = m_model.fcp();
    const QList<FCPLibrary>& libraries = store.libraries();
    const bool scanning = store.isScanning();
    header()->setSubtitle(store.scanned()
                              ? L("디스크 전체에서 라이브러리 %1$@개를 찾았어요 · 캐시가 쌓인 라이브러리 %2$@개",
                                  Count(store.foundCount()), Count(libraries.size()))
                              : L("라이브러리를 찾는 중…"));
    m_rescanLabel->setBusy(scanning);
    m_rescan->setEnabled(!scanning);

    const QSet<FCPKind>& enabled = store.enabled();
    for (FCPKindCard* card : m_cards)
        card->setOn(enabled.contains(card->kind()));

    // Exactly one of the three is visible. A filled list keeps the table up even during a rescan;
    // with an empty list, scanning decides between the progress view and the empty view.
    scanningView()->setVisible(scanning && libraries.isEmpty());
    m_tableCard->setVisible(!libraries.isEmpty());
    emptyView()->setVisible(!scanning && libraries.isEmpty());
    // Tells two empty results apart: no library found at all, or, say, four found and none of them
    // holding cache media.
    emptyView()->setMessage(
        store.foundCount() < 1
            ? L("Mac과 외장 드라이브에서 .fcpbundle을 찾지 못했어요.")
            : L("라이브러리 %1$@개를 살펴봤지만 렌더 파일·프록시가 쌓여 있지 않아요.", Count(store.foundCount())));
    m_table->setLibraries(libraries, enabled);

    // A set has no fixed order, so the kinds are ordered before their names go into the bar's
    // sentence.
    const QList<FCPKind> kinds = FCPCleaning::ordered(enabled);
    const QList<FCPLibrary> selected = selectedLibraries();
    // Counts only enabled kinds in chosen libraries: one with 2 GB of render files and 1 GB of
    // analysis files adds 2 GB while only render is on.
    qint64 selectedSize = 0;
    for (const FCPLibrary& library : selected)
        selectedSize += library.total(enabled);
    // Missing kinds are reported before missing libraries, so with neither chosen the bar asks for
    // one thing at a time.
    if (kinds.isEmpty())
        actionBar()->setText(L("정리할 항목을 하나 이상 골라 주세요"));
    else if (selected.isEmpty())
        actionBar()->setText(L("정리할 라이브러리를 체크해 주세요"));
    else
        actionBar()->setText(L("라이브러리 %1$@개 · %2$@ 정리", Count(selected.size()), FCPCleaning::kindNames(kinds)));
    cleanButton()->setTitle(L("선택한 캐시 정리 · %1$@", Fmt::size(selectedSize)));
    // Needs a chosen library, an enabled kind, bytes to free and Final Cut Pro closed; a chosen
    // library whose enabled kinds hold nothing leaves the button off.
    cleanButton()->setEnabled(!selected.isEmpty() && selectedSize != 0 && !kinds.isEmpty() && !m_running);
    placeBar();
}

void FinalCutView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // are not a new showing and must not reset the banner or start a scan.
    if (event->spontaneous())
        return;
    // Each showing starts afresh: no banner and no alert until this showing has looked.
    m_poll.shown();
    m_pending.reset();
    setRunning(false);
    // Has to follow m_poll.shown(), because check() notes the current showing first. It also gives
    // an answer now rather than after the first interval.
    check();
    if (!m_model.fcp().scanned())
        m_model.fcp().scan();
}

void FinalCutView::hideEvent(QHideEvent* event)
{
    PanePage::hideEvent(event);
    // Mirrors showEvent(): the poll stops only for hides made by the application, so each shown()
    // is paired with a hidden().
    if (event->spontaneous())
        return;
    m_poll.hidden();
}

} // namespace tidora
