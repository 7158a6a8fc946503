// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/VideoAddonsView.h"

#include "core/AppPaths.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/PaneScans.h"
#include "features/addons/AddonCards.h"
#include "features/addons/AddonStore.h"
#include "features/addons/VendorFilter.h"
#include "features/apps/InstalledAppsStore.h"
#include "ui/ActionBar.h"
#include "ui/CleanButton.h"
#include "ui/ClearButton.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/GlassButton.h"
#include "ui/ListKeys.h"
#include "ui/PageHeader.h"
#include "ui/RefreshLabel.h"
#include "ui/Reveal.h"
#include "ui/ScanningView.h"
#include "ui/SegmentedPicker.h"
#include "ui/SelectBox.h"
#include "ui/SymbolView.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora {

namespace {

// Shows the add-on store as one page with three tabs: makers, leftovers and template diagnosis.
// The constructor builds the fixed widgets once and connects them and the store's signals; changes
// then end in refresh, which updates header, badges and action bar and has the current tab's cards
// built anew. The tab, the query and the opened makers live in the view, while the lists and the
// ticks of leftover files live in the store. Removals are handed to the model as requests. Showing
// the page before a scan has finished starts one.
const QString kTabKey = QStringLiteral("addonsTab");
// The picker reports an index into this array and gets int(tab) back, so the order here must agree
// with the enumerators' values and with the label lists passed to the picker.
constexpr VideoAddonsView::Tab kTabs[] = {VideoAddonsView::Tab::vendors, VideoAddonsView::Tab::leftovers,
                                          VideoAddonsView::Tab::diagnose};

/// The search row's rounded, faintly tinted plate.
class SearchPlate : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = SystemColors::primary();
        fill.setAlphaF(0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

// These strings are what the settings hold under kTabKey. Changing one makes tabFromRaw miss a
// value saved earlier, and the page then opens on the makers tab.
QString VideoAddonsView::rawValue(Tab tab)
{
    switch (tab) {
    case Tab::vendors:
        return QStringLiteral("vendors");
    case Tab::leftovers:
        return QStringLiteral("leftovers");
    case Tab::diagnose:
        return QStringLiteral("diagnose");
    }
    return {};
}

// Inverts rawValue by trying each tab, so the strings are spelled in one place. An empty or
// unknown string gives nullopt, which the constructor turns into the makers tab.
std::optional<VideoAddonsView::Tab> VideoAddonsView::tabFromRaw(const QString& raw)
{
    for (Tab tab : kTabs)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

// The saved tab is read in the initializer list because the picker below needs it as its starting
// index. The source of running applications and the revealer start with working defaults, which
// setRunningSource and setRevealer replace.
VideoAddonsView::VideoAddonsView(AppModel& model, QWidget* parent)
    : PanePage(parent), m_model(model), m_source([] { return RunningApps::snapshot(); }), m_reveal(&Reveal::show),
      m_tab(tabFromRaw(AppPaths::defaults()->value(kTabKey).toString()).value_or(Tab::vendors)),
      m_scale(Fonts::textScale())
{
    // Always shown, so the column keeps its width when cards open or close and the page grows past
    // the window.
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVBoxLayout* column = this->column();
    AddonStore& store = m_model.addons();

    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(10);
    m_picker = new SegmentedPicker({badgeLabel(Tab::vendors), badgeLabel(Tab::leftovers), badgeLabel(Tab::diagnose)},
                                   int(m_tab));
    m_picker->setAccessibleName(L("영상 템플릿·플러그인"));
    trailingRow->addWidget(m_picker, 0, Qt::AlignVCenter);
    m_rescanLabel = new RefreshLabel(std::nullopt, store.isScanning());
    m_rescan = new GlassButton(m_rescanLabel);
    m_rescan->setToolTip(L("다시 찾기"));
    trailingRow->addWidget(m_rescan, 0, Qt::AlignVCenter);
    setHeader(new PageHeader(L("영상 템플릿·플러그인"), QString(), trailing));
    column->addWidget(header());

    setScanningView(new ScanningView(L("템플릿·플러그인 폴더를 살펴보는 중…")));
    column->addWidget(scanningView());

    m_searchRow = new SearchPlate;
    auto* searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(12, 9, 12, 9);
    searchLayout->setSpacing(8);
    searchLayout->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 14 * m_scale, SystemColors::secondary()));
    m_search = new QLineEdit;
    m_search->setFrame(false);
    m_search->setPlaceholderText(L("이름으로 찾기"));
    m_search->setAccessibleName(L("이름으로 찾기"));
    m_search->setFont(Fonts::system(14 * m_scale));
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    searchLayout->addWidget(m_search, 1);
    auto* clear = new ClearButton(14 * m_scale);
    m_clear = clear;
    searchLayout->addWidget(clear);
    column->addWidget(m_searchRow);

    m_cardsHost = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cardsHost);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(10);
    column->addWidget(m_cardsHost);
    // The cards are one stop of the Tab key: the arrows walk the makers (or the leftover files),
    // Space and Return open a maker, Space ticks a file.
    ListKeys::Hooks keys;
    // Rows are found by their property at any depth inside the cards, so maker headers and
    // leftover files are handled alike.
    keys.rows = [this] {
        QList<QWidget*> rows;
        const auto found = m_cardsHost->findChildren<QWidget*>();
        for (QWidget* w : found)
            if (w->property(AddonCards::kRowKey).isValid())
                rows << w;
        // findChildren follows the object tree, not the screen, so the rows are ordered by their
        // height within the host; the stable sort keeps rows at equal height in tree order.
        std::stable_sort(rows.begin(), rows.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(m_cardsHost, QPoint(0, 0)).y() < b->mapTo(m_cardsHost, QPoint(0, 0)).y();
        });
        return rows;
    };
    auto openOrTick = [this](QWidget* row) {
        const QString key = row->property(AddonCards::kRowKey).toString();
        if (row->objectName() == QLatin1String("vendorHeader")) {
            toggleVendor(key);
        } else if (auto* box = row->findChild<SelectBox*>(); box && box->isEnabled()) {
            // Clicks the box instead of changing the store directly, so the keyboard takes the
            // same path as the mouse. A disabled box is left alone.
            box->click();
        }
    };
    keys.toggle = openOrTick;
    // Opening applies to makers only: on a leftover file's row this does nothing.
    keys.open = [this](QWidget* row) {
        if (row->objectName() == QLatin1String("vendorHeader"))
            toggleVendor(row->property(AddonCards::kRowKey).toString());
    };
    ListKeys::install(m_cardsHost, L("영상 템플릿·플러그인"), keys);

    m_noAddons = new EmptyStateView(QStringLiteral("puzzlepiece.extension"), L("설치된 템플릿·플러그인이 없어요"),
                                    L("Motion Templates 폴더와 플러그인 폴더에서 아무것도 찾지 못했어요."));
    m_noMatch = new EmptyStateView(QStringLiteral("magnifyingglass"), L("찾는 이름이 없어요"));
    m_noLeftovers = new EmptyStateView(QStringLiteral("checkmark.seal"), L("남은 찌꺼기가 없어요"),
                                       L("지운 플러그인 관리 앱의 흔적을 찾지 못했어요."));
    m_noIssues = new EmptyStateView(QStringLiteral("checkmark.seal"), L("문제를 찾지 못했어요"),
                                    L("Motion Templates 폴더 구조가 Final Cut Pro가 읽는 모양과 맞아요."));
    // All four sit in the column permanently; buildCards hides them and shows at most one.
    for (EmptyStateView* e : {m_noAddons, m_noMatch, m_noLeftovers, m_noIssues})
        column->addWidget(e);
    column->addStretch(1);

    auto* clean = new CleanButton(L("고른 찌꺼기 정리"), QStringLiteral("trash"));
    setActionBar(new ActionBar(QString(), {clean}), clean);

    connect(m_picker, &SegmentedPicker::currentChanged, this, [this](int index) { setTab(kTabs[index]); });
    connect(m_rescan, &GlassButton::clicked, this, [this] { rescan(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { setQuery(text); });
    // Clears only the field; its textChanged signal then resets the query and refreshes the page.
    connect(clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    // The desktop's search key reaches the field while it shows, as in the applications pane.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        // The search row shows only on the makers tab with at least one maker, so elsewhere the
        // shortcut has no effect.
        if (m_searchRow->isVisible()) {
            m_search->setFocus(Qt::ShortcutFocusReason);
            m_search->selectAll();
        }
    });
    connect(cleanButton(), &CleanButton::clicked, this, [this] { requestLeftovers(chosenLeftovers()); });
    // refresh takes no arguments and reads the store anew, so it does not matter which signal
    // arrives first or how many do.
    for (auto signal : {&AddonStore::vendorsChanged, &AddonStore::leftoversChanged, &AddonStore::issuesChanged})
        connect(&store, signal, this, &VideoAddonsView::refresh);
    connect(&store, &AddonStore::isScanningChanged, this, &VideoAddonsView::refresh);
    connect(&store, &AddonStore::scannedChanged, this, &VideoAddonsView::refresh);
    // Comes last because refresh touches the widgets created above.
    refresh();
}

QString VideoAddonsView::badgeLabel(Tab tab) const
{
    const AddonStore& store = m_model.addons();
    switch (tab) {
    case Tab::vendors:
        return L("제작사별");
    case Tab::leftovers: {
        // Counts files, not groups: two managers with 3 and 1 files give 4. With none, the label
        // carries no number.
        qsizetype files = 0;
        for (const ManagerLeftovers& g : store.leftovers())
            files += g.files.size();
        return files > 0 ? L("남은 찌꺼기") + QLatin1Char(' ') + Fmt::number(files) : L("남은 찌꺼기");
    }
    case Tab::diagnose:
        // Only findings of the problem level are counted, so the tab can hold cards for warnings
        // and hints while its label shows no number.
        return store.problems() > 0 ? L("템플릿 진단") + QLatin1Char(' ') + Fmt::number(store.problems())
                                    : L("템플릿 진단");
    }
    return {};
}

void VideoAddonsView::setTab(Tab tab)
{
    // Saved before the equality test, so choosing the tab already shown still stores it.
    AppPaths::defaults()->setValue(kTabKey, rawValue(tab));
    if (m_tab == tab)
        return;
    // Set before the picker is told: should the picker report the change back, that second call
    // ends at the test above.
    m_tab = tab;
    m_picker->setCurrent(int(tab));
    refresh();
}

// Serves both typing and calls from code. The equality test ends the loop between the field and
// this method.
void VideoAddonsView::setQuery(const QString& query)
{
    if (m_queryText == query)
        return;
    m_queryText = query;
    // `m_queryText` already holds the new text, so the textChanged signal this raises returns at
    // the first test and refresh runs once.
    if (m_search->text() != query)
        m_search->setText(query);
    refresh();
}

void VideoAddonsView::toggleVendor(const QString& id)
{
    // A search shows the makers it finds open, so a toggle during one only takes the maker out of
    // the set: its card stays open until the query is cleared and is closed from then on.
    const bool open = m_expanded.contains(id) || !m_queryText.isEmpty();
    if (open)
        m_expanded.remove(id);
    else
        m_expanded.insert(id);
    refresh();
}

// The rescan button and showEvent drop the returned task; a QCoro task starts at once and runs on
// without being awaited.
QCoro::Task<> VideoAddonsView::rescan()
{
    return PaneScans::run(&m_model, Pane::videoAddons);
}

void VideoAddonsView::requestRemove(const QList<MediaAddon>& items, const QString& title)
{
    m_model.setRequest(AddonRequests::removal(items, title, &m_model.addons(), m_source));
}

void VideoAddonsView::requestLeftovers(const QList<AddonLeftover>& files)
{
    // With nothing ticked, no request is set.
    if (files.isEmpty())
        return;
    m_model.setRequest(AddonRequests::leftovers(files, &m_model.addons(), m_source));
}

// Used from the next request on; nothing is rebuilt here.
void VideoAddonsView::setRunningSource(AddonRequests::RunningSource source)
{
    m_source = std::move(source);
}

// Also reaches cards already built, because their reveal action looks up `m_reveal` at the moment
// of the click.
void VideoAddonsView::setRevealer(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

// Goes through the layout, not the host's children, so cards already taken out and waiting for
// deletion are left out and the order is that of the page.
QList<QWidget*> VideoAddonsView::cards() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_cardsLayout->count(); ++i)
        if (QWidget* w = m_cardsLayout->itemAt(i)->widget())
            out << w;
    return out;
}

// isHidden reads the widget's own flag, so the answer also holds while the page itself is not on
// screen; isVisible would be false then.
EmptyStateView* VideoAddonsView::shownEmptyState() const
{
    for (EmptyStateView* e : {m_noAddons, m_noMatch, m_noLeftovers, m_noIssues})
        if (!e->isHidden())
            return e;
    return nullptr;
}

QList<AddonLeftover> VideoAddonsView::chosenLeftovers() const
{
    QList<AddonLeftover> chosen;
    for (const ManagerLeftovers& g : m_model.addons().leftovers())
        for (const AddonLeftover& f : g.files)
            if (f.selected)
                chosen << f;
    return chosen;
}

void VideoAddonsView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimized window
    // returns; those do not start a scan.
    if (!event->spontaneous() && !m_model.addons().scanned())
        rescan();
}

void VideoAddonsView::refresh()
{
    const AddonStore& store = m_model.addons();
    const bool scanning = store.isScanning();
    header()->setSubtitle(store.scanned() ? L("템플릿·플러그인 %1$@개 · 제작사 %2$@곳 · %3$@", Count(store.itemCount()),
                                              Count(store.knownVendorCount()), Fmt::size(store.total()))
                                          : L("Final Cut Pro·Motion·Adobe 템플릿과 플러그인을 찾는 중…"));
    m_picker->setLabels({badgeLabel(Tab::vendors), badgeLabel(Tab::leftovers), badgeLabel(Tab::diagnose)});
    m_rescanLabel->setBusy(scanning);
    m_rescan->setEnabled(!scanning);
    m_clear->setVisible(!m_queryText.isEmpty());
    // Must run before the action bar is worked out: buildCards decides whether the scanning view
    // is hidden, which the next condition reads.
    rebuildCards();

    const bool leftoversBar = m_tab == Tab::leftovers && !store.leftovers().isEmpty() && scanningView()->isHidden();
    const QList<AddonLeftover> chosen = chosenLeftovers();
    // Two ticked files of 3 MB and 5 MB give a count of 2 and 8 MB in the bar.
    qint64 bytes = 0;
    for (const AddonLeftover& f : chosen)
        bytes += f.size;
    actionBar()->setText(chosen.isEmpty() ? L("정리할 찌꺼기를 골라 주세요")
                                          : L("%1$@개 선택 · %2$@", Count(chosen.size()), Fmt::size(bytes)));
    cleanButton()->setEnabled(!chosen.isEmpty());
    // The bar depends on there being leftovers, not on ticks: with none chosen it shows the prompt
    // and a disabled button.
    actionBar()->setVisible(leftoversBar);
    placeBar();
}

void VideoAddonsView::rebuildCards()
{
    // The rows are built anew: the keyboard keeps its place on the row with the same key once the
    // new cards are shown (their layout shows them from the event loop, before this runs).
    ListKeys* keys = ListKeys::of(m_cardsHost);
    // Read before buildCards removes the rows. The key is kept, not the widget, since the widget
    // is about to be deleted.
    const QString currentKey = keys->current() ? keys->current()->property(AddonCards::kRowKey).toString() : QString();
    buildCards();
    // `keys` is also the timer's context object, so the call is dropped if it is destroyed first.
    QTimer::singleShot(0, keys, [keys, currentKey] {
        const QList<QWidget*> rows = keys->rows();
        QWidget* found = nullptr;
        for (QWidget* r : rows)
            if (r->property(AddonCards::kRowKey).toString() == currentKey)
                found = r;
        // When the key is gone, for instance after a change of tab, the first row becomes current;
        // value(0) gives a null pointer on an empty list.
        keys->setCurrent(found ? found : rows.value(0));
    });
}

void VideoAddonsView::buildCards()
{
    const AddonStore& store = m_model.addons();
    // A card's header and tick boxes rebuild the cards from inside their own click: the old cards go
    // once that event is over, never under it.
    while (QLayoutItem* item = m_cardsLayout->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            // Deletion waits for the event loop, so the card is hidden now to keep it from showing
            // beside its successors.
            card->hide();
            card->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting it leaves the widget alone, which
        // is why the card is dealt with separately above.
        delete item;
    }
    // True only while no result is at hand. When the store has been scanned before, the cards stay
    // up during a rescan.
    const bool firstScan = store.isScanning() && !store.scanned();
    scanningView()->setVisible(firstScan);
    // Everything optional is hidden first, so the branches below only have to show what their tab
    // needs.
    for (EmptyStateView* e : {m_noAddons, m_noMatch, m_noLeftovers, m_noIssues})
        e->hide();
    m_searchRow->hide();
    if (firstScan)
        return;

    // One set of callbacks serves the cards of all three tabs. Ticks go straight to the store, the
    // rest through the view or the model.
    AddonCardActions actions;
    actions.toggleVendor = [this](const QString& id) { toggleVendor(id); };
    actions.remove = [this](const QList<MediaAddon>& items, const QString& title) { requestRemove(items, title); };
    actions.reveal = [this](const QString& path) { m_reveal(path); };
    actions.openApp = [this](const QString& app) { m_model.openApp(app); };
    actions.toggleLeftover = [this](const QString& manager, const QString& path) {
        m_model.addons().toggle(manager, path);
    };
    switch (m_tab) {
    case Tab::vendors: {
        if (store.vendors().isEmpty()) {
            m_noAddons->show();
            break;
        }
        // Shown before the filter result is known, so a query without matches can still be edited.
        m_searchRow->show();
        const QList<AddonVendor> shown = filterVendors(store.vendors(), m_queryText);
        if (shown.isEmpty())
            m_noMatch->show();
        const QString generic = AddonScan::genericTemplateGroup();
        for (const AddonVendor& vendor : shown) {
            // During a search the makers left by the filter are drawn open, so the matching items
            // are visible without a click. `m_expanded` stays untouched and applies again once the
            // query is empty.
            const bool open = m_expanded.contains(vendor.id()) || !m_queryText.isEmpty();
            m_cardsLayout->addWidget(AddonCards::vendorCard(vendor, open, vendor.name == generic, m_scale, actions));
        }
        break;
    }
    case Tab::leftovers:
        if (store.leftovers().isEmpty())
            m_noLeftovers->show();
        for (const ManagerLeftovers& group : store.leftovers())
            m_cardsLayout->addWidget(AddonCards::leftoverCard(group, m_scale, actions));
        break;
    case Tab::diagnose:
        if (store.issues().isEmpty())
            m_noIssues->show();
        for (const TemplateIssue& issue : store.issues())
            m_cardsLayout->addWidget(AddonCards::issueCard(issue, m_scale, actions));
        break;
    }
}

} // namespace tidora
