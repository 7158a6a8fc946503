// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/UninstallView.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/AppDetailCard.h"
#include "features/apps/AppList.h"
#include "features/apps/AppRemoval.h"
#include "features/apps/AppSearch.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverFinder.h"
#include "features/apps/RunningWatch.h"
#include "ui/CardContainer.h"
#include "ui/EmptyStateView.h"
#include "ui/Reveal.h"
#include "ui/ScanningView.h"
#include "ui/SearchField.h"
#include "ui/SwapStage.h"
#include "ui/ToolbarSlot.h"

#include <QBoxLayout>
#include <QCoroFuture>
#include <QDir>
#include <QLineEdit>
#include <QShortcut>
#include <QShowEvent>

namespace tidora {

namespace {
// Shows the installed applications in a list beside a card for the selected one, and turns the
// card's buttons into removal requests for the model. The selection is just a path, looked up in
// the store each time it is needed, so an application that left the store gives way to a
// placeholder. Selecting one starts a search for its files on the background pool, and the result
// is applied only if the selection is still the same. m_leftoversOf records whose files are held,
// and no request is made until it matches the application. Store changes redraw list and card,
// while changes in what is running redraw the card alone.
constexpr int kListWidth = 320;
constexpr int kCardShift = 14;
constexpr int kCardSwapMs = 300;

/// A card as tall as its content at the top of the room it is given.
QWidget* topCard(CardContainer* card)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card);
    column->addStretch(1);
    return holder;
}
} // namespace

UninstallView::UninstallView(AppModel& model, RunningWatch& running, ToolbarSlot* toolbar, QWidget* parent)
    : PanePage(parent, Body::fixed), m_model(model), m_running(running), m_toolbar(toolbar),
      m_finder([](const InstalledApp& app) { return LeftoverFinder::find(app); }), m_reveal(&Reveal::show)
{
    // The hub's header sits above: less room at the top than a pane of its own, and no bar below.
    column()->setContentsMargins(28, 16, 28, 28);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    column()->addLayout(row, 1);
    m_list = new AppList(m_sort);
    m_list->setFixedWidth(kListWidth);
    row->addWidget(m_list);
    m_detail = new SwapStage(kCardShift, kCardSwapMs);
    row->addWidget(m_detail, 1);

    m_searchField = new SearchField(L("앱 검색"), this);
    m_searchField->hide();
    auto* find = new QShortcut(QKeySequence::Find, this);
    // While the field is hidden the shortcut does nothing, so focus never goes to a field the user
    // cannot see.
    connect(find, &QShortcut::activated, this, [this] {
        if (m_searchField && m_searchField->isVisible()) {
            m_searchField->lineEdit()->setFocus(Qt::ShortcutFocusReason);
            m_searchField->lineEdit()->selectAll();
        }
    });

    InstalledAppsStore& store = m_model.installed();
    connect(m_searchField, &SearchField::textEdited, this, &UninstallView::setSearch);
    connect(m_list, &AppList::sortChosen, this, &UninstallView::setSort);
    connect(m_list, &AppList::rowClicked, this, [this](const QString& path) { select(path); });
    connect(&store, &InstalledAppsStore::appsChanged, this, &UninstallView::refresh);
    connect(&store, &InstalledAppsStore::isScanningChanged, this, &UninstallView::refresh);
    connect(&store, &InstalledAppsStore::scannedChanged, this, &UninstallView::refresh);
    connect(&m_running, &RunningWatch::changed, this, &UninstallView::refreshDetail);
    // A request made while the view is hidden is not lost: showEvent() calls appear(), which reads
    // it then.
    connect(&m_model, &AppModel::requestedAppURLChanged, this, [this] {
        if (isVisible() && m_model.requestedAppURL())
            appear();
    });
    // First fill from whatever the store already holds, without animation. The scan and the file
    // search wait until the view is shown.
    refreshList(false);
    refreshDetail();
}

SearchField* UninstallView::searchField() const
{
    return m_searchField;
}

void UninstallView::setFinder(Finder finder)
{
    m_finder = std::move(finder);
}

void UninstallView::setRevealer(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

void UninstallView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. The view was not left then, so nothing is lent or loaded again.
    if (event->spontaneous())
        return;
    if (m_toolbar)
        m_toolbar->lend(m_searchField);
    appear();
    // select() does nothing for an unchanged selection, so a return to the view needs this call to
    // look for the files again.
    loadLeftovers();
}

void UninstallView::hideEvent(QHideEvent* event)
{
    PanePage::hideEvent(event);
    if (!event->spontaneous() && m_toolbar)
        m_toolbar->takeBack(m_searchField);
}

QCoro::Task<> UninstallView::appear()
{
    // Made before the wait: afterwards the view may be gone, and only this guard can tell without
    // touching it.
    const Guarded self(this);
    auto scanning = m_model.installed().scanIfNeeded();
    co_await scanning;
    // Gone or hidden meanwhile: the next showing starts over.
    if (self.lost() || !isVisible())
        co_return;
    // The wish is cleared only when the application is found. Otherwise it stays for a later
    // showing, and the selection falls back to the rules below.
    if (const std::optional<QString> wanted = m_model.requestedAppURL()) {
        const QString path = QDir::cleanPath(*wanted);
        for (const InstalledApp& app : m_model.installed().apps()) {
            if (app.url != path)
                continue;
            select(app.url);
            m_model.setRequestedAppURL(std::nullopt);
            co_return;
        }
    }
    // Only an empty selection is filled, with the first visible row, so coming back keeps the
    // user's choice.
    if (!m_selection) {
        const QList<InstalledApp> shown = sorted();
        if (!shown.isEmpty())
            select(shown.first().url);
    }
}

// Filters, then sorts. The list, the first selection and the choice after a removal all use this,
// so they agree on the visible order.
QList<InstalledApp> UninstallView::sorted() const
{
    return AppSorts::sorted(AppSearch::filtered(m_model.installed().apps(), m_search, LocState::locale()), m_sort,
                            LocState::locale());
}

std::optional<InstalledApp> UninstallView::current() const
{
    if (!m_selection)
        return std::nullopt;
    // Looks through all applications, not the filtered ones, so a search that hides the selected
    // row leaves its card in place.
    for (const InstalledApp& app : m_model.installed().apps())
        if (app.url == *m_selection)
            return app;
    return std::nullopt;
}

void UninstallView::select(const std::optional<QString>& path)
{
    if (m_selection == path)
        return;
    // Set before the list is refreshed, which marks the selected row from it; the row is revealed
    // only once the rows are up to date. Without a path, loadLeftovers() just clears the files.
    m_selection = path;
    refreshList(false);
    if (path)
        m_list->reveal(*path);
    loadLeftovers();
}

void UninstallView::setSort(AppSort sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    m_list->setSort(sort);
    refreshList(true);
}

void UninstallView::setSearch(const QString& text)
{
    if (m_search == text)
        return;
    // Stored before the field is written to, so if the field reports the text back, the call ends
    // at the comparison above.
    m_search = text;
    if (m_searchField && m_searchField->text() != text)
        m_searchField->setText(text);
    refreshList(true);
}

void UninstallView::setShowFiles(bool open)
{
    if (m_showFiles == open)
        return;
    // Remembered here and not only in the card, so the next application's card opens the same way.
    m_showFiles = open;
    if (AppDetailCard* card = detailCard())
        card->setShowFiles(open);
}

void UninstallView::toggleLeftover(const QString& path)
{
    for (Leftover& file : m_leftovers) {
        if (file.url != path)
            continue;
        file.selected = !file.selected;
        refreshDetail();
        return;
    }
}

QCoro::Task<> UninstallView::loadLeftovers()
{
    const std::optional<InstalledApp> app = current();
    if (!app) {
        m_leftovers.clear();
        refreshDetail();
        co_return;
    }
    // The earlier list stays on screen until this one is applied; the button waits for it.
    m_loadingLeftovers = true;
    // Shows the loading state at once, before the wait below.
    refreshDetail();
    const Guarded self(this);
    // The finder and the application are copied into the task, which may still be running on the
    // pool after the view is gone or its finder replaced.
    auto finding = Background::run([finder = m_finder, app = *app] { return finder(app); });
    QList<Leftover> found = co_await finding;
    // Only the selection's own list is shown; a list for an earlier selection is dropped.
    if (self.lost() || m_selection != app->url)
        co_return;
    // The application stays installed: its files go only when the user picks them.
    if (app->isPackaged())
        for (Leftover& file : found)
            file.selected = false;
    // List, owner and flag change together, with no wait in between, so the card never sees a new
    // list under an old owner. Setting the owner is what lets requestDelete() go ahead.
    m_leftovers = std::move(found);
    m_leftoversOf = app->url;
    m_loadingLeftovers = false;
    refreshDetail();
}

void UninstallView::requestDelete(const InstalledApp& app)
{
    // Until this application's own search has finished, the list held may be an earlier
    // application's, and its files would go into this request.
    if (m_leftoversOf != app.url)
        return;
    QList<Leftover> chosen;
    for (const Leftover& file : std::as_const(m_leftovers))
        if (file.selected)
            chosen << file;
    // The callbacks run after the request is answered, when the view may no longer exist.
    QPointer<UninstallView> self(this);
    // For a packaged application only its chosen files are moved, so with none chosen there is
    // nothing to ask.
    if (app.isPackaged()) {
        if (chosen.isEmpty())
            return;
        m_model.setRequest(AppRemoval::relatedRequest(app, chosen, [self, path = app.url](const QSet<QString>&) {
            // The list is found again: what moved is gone from it, what stayed is still there.
            if (self && self->m_selection == path)
                self->loadLeftovers();
        }));
        return;
    }
    // The third argument is the number of files left unchosen: with five found and three chosen it
    // is 2.
    m_model.setRequest(AppRemoval::request(app, chosen, m_leftovers.size() - chosen.size(),
                                           [self, path = app.url](const QSet<QString>& moved) {
                                               if (self)
                                                   self->removed(path, moved);
                                           }));
}

void UninstallView::removed(const QString& path, const QSet<QString>& moved)
{
    // The application stayed: the sheet tells what failed, and the card stays as it is.
    if (!moved.contains(path))
        return;
    // The position is taken before the row is dropped. In A, B, C, removing B gives 1 and picks C;
    // removing C gives 2, capped to 1, and picks B. A row hidden by the search leaves it at 0, the
    // first visible one.
    QList<InstalledApp> shown = sorted();
    qsizetype at = 0;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].url == path)
            at = i;
    shown.removeIf([&](const InstalledApp& app) { return app.url == path; });
    // The one that followed in the visible order, or the new last one; chosen before the store
    // drops the removed one, so the card moves on in one step.
    select(shown.isEmpty() ? std::nullopt : std::optional(shown[std::min(at, shown.size() - 1)].url));
    m_model.installed().remove(moved);
}

void UninstallView::refresh()
{
    refreshList(true);
    refreshDetail();
}

void UninstallView::refreshList(bool animate)
{
    const InstalledAppsStore& store = m_model.installed();
    // The scanning state shows only while there is nothing to list; a later scan keeps the rows on
    // screen.
    const bool scanning = store.isScanning() && store.apps().isEmpty();
    m_list->setScanning(scanning);
    const QList<InstalledApp> shown = scanning ? QList<InstalledApp>() : sorted();
    // Rows animate only after some have been shown once, so the first fill appears at rest.
    m_list->setApps(shown, m_selection, animate && m_rowsShown);
    m_rowsShown = m_rowsShown || !shown.isEmpty();
}

AppDetailCard* UninstallView::detailCard() const
{
    // Null while a placeholder is on the stage.
    return qobject_cast<AppDetailCard*>(m_detail->view());
}

void UninstallView::refreshDetail()
{
    const std::optional<InstalledApp> app = current();
    if (!app) {
        const bool scanned = m_model.installed().scanned();
        // The right placeholder is already up: store signals arrive repeatedly, and a rebuild
        // would play the swap each time.
        if (scanned ? bool(emptyView()) : bool(scanningView()))
            return;
        setEmptyView(nullptr);
        setScanningView(nullptr);
        auto* card = new CardContainer(18);
        if (scanned) {
            setEmptyView(new EmptyStateView(QStringLiteral("checkmark.seal"), L("앱을 골라 주세요")));
            card->setContent(emptyView());
        } else {
            setScanningView(new ScanningView(L("살펴보는 중…")));
            card->setContent(scanningView());
        }
        m_detail->setView(topCard(card));
        return;
    }
    AppDetailCard* card = detailCard();
    // A new card, and with it the swap, is made only for another application. The same one is
    // updated in place.
    if (!card || card->path() != app->url) {
        setEmptyView(nullptr);
        setScanningView(nullptr);
        card = new AppDetailCard(*app);
        connect(card, &AppDetailCard::revealRequested, this, [this, path = app->url] { m_reveal(path); });
        connect(card, &AppDetailCard::fileToggled, this, &UninstallView::toggleLeftover);
        connect(card, &AppDetailCard::showFilesToggled, this, [this] { setShowFiles(!m_showFiles); });
        // The application is looked up at the click, because the store may have newer data than
        // this card was built with. Both buttons share requestDelete(), which tells packaged
        // applications apart itself.
        connect(card, &AppDetailCard::deleteRequested, this, [this] {
            if (const std::optional<InstalledApp> shown = current())
                requestDelete(*shown);
        });
        connect(card, &AppDetailCard::moveFilesRequested, this, [this] {
            if (const std::optional<InstalledApp> shown = current())
                requestDelete(*shown);
        });
        m_detail->setView(card);
    } else {
        card->setApp(*app);
    }
    card->setRunning(m_running.runs(app->runningMatch()));
    // While a search runs this may still be the earlier application's list; the last argument
    // tells the card whether it is its own.
    card->setLeftovers(m_leftovers, m_loadingLeftovers, m_leftoversOf == app->url);
    card->setShowFiles(m_showFiles);
}

} // namespace tidora
