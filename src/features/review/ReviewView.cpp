// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewView.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/extras/SnapshotSheet.h"
#include "features/review/ReviewAppFiles.h"
#include "features/review/ReviewDetail.h"
#include "features/review/ReviewGroupTile.h"
#include "features/review/ReviewHeroCard.h"
#include "features/review/ReviewInspector.h"
#include "features/review/ReviewLook.h"
#include "features/review/ReviewProgress.h"
#include "features/review/ReviewStore.h"
#include "ui/ActionBar.h"
#include "ui/Divider.h"
#include "ui/EmptyStateView.h"
#include "ui/FillToScroll.h"
#include "ui/FocusKeeper.h"
#include "ui/GlassButton.h"
#include "ui/GradientButton.h"
#include "ui/Labels.h"
#include "ui/PageHeader.h"
#include "ui/PaintedBox.h"
#include "ui/Palette.h"
#include "ui/PanePage.h"
#include "ui/Reveal.h"
#include "ui/RiseIn.h"
#include "ui/RollingLabel.h"
#include "ui/SheetLayer.h"
#include "ui/SystemColors.h"
#include "ui/TileButton.h"
#include "ui/ViewSwap.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <array>

namespace tidora {

namespace {
using Phase = ReviewStore::Phase;
constexpr int kInspectorWidth = 352;
// The least width and the gap decide how many columns fit, see layoutTiles(); the greatest width
// only caps a tile inside its column.
constexpr int kTileMin = 280;
constexpr int kTileMax = 420;
constexpr int kTileGap = 14;
// Opening and closing a group.
const Spring kGroupSpring{0.32, 1.0};
// The phase screens giving way to each other, as the finished review arrives.
const Spring kReviewPhaseSpring{0.5, 0.85};
// Another item in the inspector.
const Spring kFocusSpring{0.22, 1.0};

// The content takes the viewport's width and there is no horizontal bar, so whatever is put in
// here has to wrap or shrink. The area owns the content from then on.
QScrollArea* scroller(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the background filling on for the widget it is given.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

ReviewView::ReviewView(AppModel& model, QWidget* parent)
    : PanePage(parent, Body::fixed), m_model(model), m_files(new ReviewAppFiles(model.installed(), this)), m_reveal(&Reveal::show)
{
    // The sheet belongs to the window, so a pane change under it neither closes it nor stops the tool.
    m_openSnapshots = [this] {
        auto* sheet = new SnapshotSheet(m_model, window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        QPointer<ReviewView> view(this);
        // The sheet can outlive this view, so the sheet is the connection's context and the view
        // is held weakly; with a captured `this` the slot would touch a deleted view after a pane
        // change.
        connect(sheet, &QDialog::finished, sheet, [view] {
            if (view)
                view->setShowsSnapshots(false);
        });
        SheetLayer::open(sheet);
    };
    // The start, progress and results screens scroll as one page; an open group brings its own
    // scrolling list and inspector. The bar floats over both.
    column()->setContentsMargins(0, 0, 0, 0);
    column()->setSpacing(0);
    auto* stage = new QWidget;
    column()->addWidget(stage, 1);
    m_stack = new QStackedLayout(stage);

    // The three phase screens share this page's column and showScreen() shows one of them at a
    // time; the stretch at the end keeps that one at the top. From the next line on, `column` is
    // this inner column and hides the method of the same name.
    m_page = new PanePage;
    QVBoxLayout* column = m_page->column();
    m_start = new QWidget;
    auto* start = new QVBoxLayout(m_start);
    start->setContentsMargins(0, 0, 0, 0);
    start->setSpacing(16);
    start->addWidget(new PageHeader(L("내 Mac 검토"), L("버튼을 누르면 정리할 것을 찾아 드려요")));
    ReviewHeroCard::Options hero;
    hero.action = [this] { m_model.review().start(m_model); };
    m_hero = new ReviewHeroCard(m_model.review(), hero);
    start->addWidget(m_hero);
    column->addWidget(m_start);
    m_progress = new ReviewProgress(m_model.review());
    column->addWidget(m_progress);
    // The builders fill the members that refresh() uses without a null check, so they all have to
    // run before the first refresh at the end of the constructor.
    m_results = buildResults();
    column->addWidget(m_results);
    column->addStretch(1);
    m_stack->addWidget(m_page);

    m_split = buildSplit();
    m_stack->addWidget(m_split);

    // The cast holds because buildBar() returns an ActionBar behind its QWidget pointer; it has to
    // go on doing so.
    setActionBar(static_cast<ActionBar*>(buildBar()));

    ReviewStore& review = m_model.review();
    // One action can run refresh() several times. A toggled item first sends groupsChanged, while
    // the store still has the old sum, and then selectedSizeChanged; it is the second pass that
    // puts the right amount in the bar. refresh() must therefore stay repeatable without side
    // effects.
    connect(&review, &ReviewStore::phaseChanged, this, &ReviewView::refresh);
    connect(&review, &ReviewStore::groupsChanged, this, &ReviewView::groupListChanged);
    connect(&review, &ReviewStore::totalChanged, this, &ReviewView::refresh);
    connect(&review, &ReviewStore::selectedSizeChanged, this, &ReviewView::refresh);
    connect(&review, &ReviewStore::finishedAtChanged, this, &ReviewView::refresh);
    connect(&m_model, &AppModel::reviewGroupChanged, this, &ReviewView::reviewGroupChanged);
    connect(m_files, &ReviewAppFiles::changed, this, &ReviewView::refreshInspector);
    connect(&m_model.installed(), &InstalledAppsStore::appsChanged, this, &ReviewView::refreshInspector);
    connect(&m_model.extras(), &ExtraStore::snapshotsChanged, this, [this] {
        m_snapshotsUnknown->setVisible(m_model.review().phase() == Phase::done && !m_model.extras().snapshotsKnown());
    });

    // Starts from the groups already there, so that the first groupsChanged is compared with the
    // real list and not with an empty one.
    for (const ReviewGroup& g : review.groups())
        m_groupIds << g.id;
    // The view can be created while a group is open: this picks the group's first item as the
    // focused one. No screen has been shown yet, so showScreen() puts the right one up without an
    // animation.
    reviewGroupChanged();
    refresh();
}

QWidget* ReviewView::buildResults()
{
    auto* results = new QWidget;
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_finished = Labels::make(QString(), ReviewLook::font(12.5), SystemColors::secondary());
    row->addWidget(m_finished, 0, Qt::AlignVCenter);
    m_again = new GlassButton(L("다시 검토"), QStringLiteral("arrow.clockwise"));
    connect(m_again, &GlassButton::clicked, this, [this] { m_model.review().start(m_model); });
    row->addWidget(m_again, 0, Qt::AlignVCenter);
    m_resultsHeader = new PageHeader(L("검토 결과"), QString(), trailing);
    column->addWidget(m_resultsHeader);
    auto* empty = new EmptyStateView(QStringLiteral("checkmark.seal"), L("정리할 게 거의 없어요"),
                                 L("다시 받을 수 있는 파일도, 쌓인 캐시도 거의 없어요."));
    // Registers the widget that refresh() reaches through emptyView() and shows only when there
    // are no groups.
    setEmptyView(empty);
    column->addWidget(empty);
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(kTileGap);
    m_gridLayout->setVerticalSpacing(kTileGap);
    column->addWidget(m_grid);
    // Without Time Machine's tool there is no list to look at: the review says so rather than
    // leaving the snapshots out as if there were none.
    m_snapshotsUnknown = Labels::make(L("Time Machine 임시 백업은 이 시스템에서 확인할 수 없어요"),
                                      ReviewLook::font(12.5), SystemColors::secondary());
    m_snapshotsUnknown->setWordWrap(true);
    column->addWidget(m_snapshotsUnknown);
    return results;
}

QWidget* ReviewView::buildSplit()
{
    auto* split = new QWidget;
    auto* row = new QHBoxLayout(split);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    // The bottom margin is 118 against 28 on the other sides: the action bar floats over this
    // list, and the added room lies after the last row.
    holderColumn->setContentsMargins(28, 28, 28, 28 + 90);
    m_detailScroll = scroller(holder);
    // More rows are built as the list nears its end.
    connect(m_detailScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = m_detailScroll->verticalScrollBar();
        // Growth starts two pages before the end: with a maximum of 3000 and a page of 600, once
        // the value passes 1800. The bar lives longer than each detail, so m_detail can be null
        // here.
        if (m_detail && value > bar->maximum() - 2 * bar->pageStep())
            m_detail->growRows();
    });
    // The handler above needs the bar to move, which a list shorter than its viewport cannot make
    // it do. The callback looks m_detail up at each call because every opened group gets a new
    // one; false means that no rows were added.
    m_detailFill = new FillToScroll(m_detailScroll, [this] { return m_detail && m_detail->growRows(); });
    row->addWidget(m_detailScroll, 1);
    row->addWidget(new Divider(Qt::Vertical));
    // The inspector's column: the primary colour at 2.5 % behind it.
    auto* back = new PaintedBox(
        [](QPainter& p, const QRectF& r) { p.fillRect(r, Palette::withOpacity(SystemColors::primary(), 0.025)); });
    back->setFixedWidth(kInspectorWidth);
    auto* backColumn = new QVBoxLayout(back);
    backColumn->setContentsMargins(0, 0, 0, 0);
    // One inspector serves every group, whereas the detail beside it is made anew for each;
    // refreshInspector() only exchanges its content.
    m_inspector = new ReviewInspector;
    m_inspectorScroll = scroller(m_inspector);
    backColumn->addWidget(m_inspectorScroll);
    row->addWidget(back);

    connect(m_inspector, &ReviewInspector::toggleRequested, this, &ReviewView::toggle);
    connect(m_inspector, &ReviewInspector::removeRequested, this, &ReviewView::removeApp);
    connect(m_inspector, &ReviewInspector::appRequested, this, [this](const QString& path) { m_model.openApp(path); });
    connect(m_inspector, &ReviewInspector::paneRequested, this, &ReviewView::openPane);
    connect(m_inspector, &ReviewInspector::revealRequested, this, [this](const QString& path) { m_reveal(path); });
    connect(m_inspector, &ReviewInspector::snapshotsRequested, this, [this] {
        // Raised before the sheet opens, because the sheet's end lowers it: set afterwards, it
        // would stay up if the sheet had already finished.
        m_showSnapshots = true;
        if (m_openSnapshots)
            m_openSnapshots();
    });
    return split;
}

QWidget* ReviewView::buildBar()
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(16);
    auto* chosen = new QVBoxLayout;
    chosen->setSpacing(1);
    chosen->addWidget(Labels::make(L("고른 항목"), ReviewLook::font(12.5), SystemColors::secondary()));
    // Zero only until the first refresh(), which writes the store's selected size here.
    m_selected = new RollingLabel(Fmt::size(0), ReviewLook::font(22, QFont::Bold), SystemColors::primary());
    chosen->addWidget(m_selected);
    row->addLayout(chosen);
    // Its two lines wrap further in a narrow window or with larger desktop text.
    row->addWidget(Labels::make(L("모두 휴지통으로 옮겨요.\n비우기 전까지 되돌릴 수 있어요."), ReviewLook::font(12.5),
                                SystemColors::secondary(), true));
    row->addStretch(1);
    m_clean = new GradientButton(L("고른 항목 정리하기"), ButtonTone::primary, 44, false);
    m_clean->setSymbol(QStringLiteral("trash"));
    FocusKeeper::keepAway(m_clean);
    connect(m_clean, &GradientButton::clicked, this, &ReviewView::clean);
    row->addWidget(m_clean);
    // The row above carries its own texts, so the bar gets an empty one and its label is hidden.
    auto* bar = new ActionBar(QString(), {content});
    bar->textLabel()->hide();
    return bar;
}

// The one place that decides which screen belongs to the current state. An open group counts only
// in a finished review and only while its id is still among the groups; otherwise the results
// show.
ReviewView::Screen ReviewView::screen() const
{
    switch (m_model.review().phase()) {
    case Phase::idle:
        return Screen::start;
    case Phase::scanning:
        return Screen::progress;
    case Phase::done:
        break;
    }
    return openGroup() ? Screen::detail : Screen::results;
}

// Returns a copy, so the group stays valid for a caller whose next step makes the store replace
// its list, as toggle() does.
std::optional<ReviewGroup> ReviewView::openGroup() const
{
    const ReviewStore& review = m_model.review();
    if (review.phase() != Phase::done || !m_model.reviewGroup())
        return std::nullopt;
    for (const ReviewGroup& g : review.groups())
        if (g.id == *m_model.reviewGroup())
            return g;
    return std::nullopt;
}

std::optional<ReviewItem> ReviewView::shownItem() const
{
    const auto group = openGroup();
    if (!group || group->items.isEmpty())
        return std::nullopt;
    // A focused id that is no longer in the group, after a clean-up for instance, falls through to
    // the first item, so the inspector is empty only when the group is. m_focused itself is left
    // as it was.
    if (m_focused)
        for (const ReviewItem& item : group->items)
            if (item.id == *m_focused)
                return item;
    return group->items.first();
}

void ReviewView::setFocusedItem(const std::optional<QString>& item)
{
    if (m_focused == item)
        return;
    m_focused = item;
    // The detail is told the plain choice; the inspector works out its own item through
    // shownItem(), which falls back to the first one when there is no choice.
    if (m_detail)
        m_detail->setFocusedItem(item.value_or(QString()));
    refreshInspector();
}

// Brings every part of the page in line with the store and the model; the signals of both end up
// here. The order matters: the screen changes first, then tiles and detail are brought up to date,
// and the keyboard focus is placed last.
void ReviewView::refresh()
{
    const ReviewStore& review = m_model.review();
    // The keyboard's place goes with the screens: let go before the screen that holds it leaves, so
    // it never passes through whatever comes next in the window, and take it up on the one that comes.
    const Screen shown = screen();
    QWidget* focus = QApplication::focusWidget();
    // Focus is carried only when a screen was shown before, it really changes, and the focused
    // widget lies on the stage. The first showing and a plain update leave the keyboard alone.
    const bool carry = m_screen && *m_screen != shown && focus && m_stack->parentWidget()->isAncestorOf(focus);
    // Taken now because refreshDetail() deletes the detail of a closed group; focusScreen() needs
    // the id to find the tile the user came from.
    const QString wasOpen = m_detail ? m_detail->groupId() : QString();
    if (carry)
        focus->clearFocus();
    showScreen(shown);

    const bool found = !review.groups().isEmpty();
    m_resultsHeader->setSubtitle(found ? L("%1$@를 찾았어요 · 초록 체크만 미리 골라 뒀어요", Fmt::size(review.total()))
                                       : L("정리할 게 거의 없어요. 깨끗해요!"));
    m_finished->setVisible(review.finishedAt().has_value());
    if (review.finishedAt())
        m_finished->setText(L("방금 검토함 · %1$@", Fmt::time(*review.finishedAt())));
    emptyView()->setVisible(!found);
    m_snapshotsUnknown->setVisible(review.phase() == Phase::done && !m_model.extras().snapshotsKnown());
    refreshTiles();
    refreshDetail();

    m_selected->setText(Fmt::size(review.selectedSize()));
    // Asks for items and not for bytes, so a selected item of size 0 still enables the button.
    m_clean->setEnabled(!review.selectedItems().isEmpty());
    actionBar()->setVisible(review.phase() == Phase::done && found);
    placeBar();
    if (carry)
        focusScreen(shown, wasOpen);
}

// Gives the keyboard a place on the screen that has just come up. Runs at the end of refresh(),
// since the tiles and the detail it aims at are made there.
void ReviewView::focusScreen(Screen shown, const QString& closedGroup)
{
    QWidget* to = nullptr;
    switch (shown) {
    case Screen::start:
        to = m_hero->button(Phase::idle);
        break;
    case Screen::progress:
        to = m_progress->stopButton();
        break;
    case Screen::results: {
        // Back from a group: its tile; a review just finished: the first.
        const QList<ReviewGroup>& groups = m_model.review().groups();
        // Null when the group was cleaned away or its tile has not been built yet; the first
        // group's tile is tried next, and the button for another review is the last resort.
        const ReviewGroupTile* tile = m_tiles.value(closedGroup);
        if (!tile && !groups.isEmpty())
            tile = m_tiles.value(groups.first().id);
        to = tile ? static_cast<QWidget*>(tile->tile()) : m_again;
        break;
    }
    case Screen::detail:
        // Its list, on the first row.
        to = m_detail ? m_detail->list() : nullptr;
        break;
    }
    if (to)
        to->setFocus(Qt::OtherFocusReason);
}

void ReviewView::showScreen(Screen shown)
{
    // Most refreshes end here. Without this test every changed choice would start the transition
    // again.
    if (m_screen == shown)
        return;
    const std::optional<Screen> was = m_screen;
    m_screen = shown;
    const std::array<QWidget*, 3> screens{m_start, m_progress, m_results};
    // The screens are indexed by the enum's value, so start, progress and results must stay its
    // first three values in this order. The detail has no entry, as it lives in m_split: it gives
    // null, which hides all three below.
    auto screenOf = [&](std::optional<Screen> s) -> QWidget* {
        return s && *s != Screen::detail ? screens[size_t(*s)] : nullptr;
    };
    const bool opening = shown == Screen::detail;
    const bool closing = was == Screen::detail;
    // The results and an open group slide past each other; the phase screens only cross-fade.
    ViewSwap swap(opening || closing ? m_stack->currentWidget() : screenOf(was));
    // `swap` was handed the outgoing widget before this loop hides it, so the two must stay in
    // this order.
    for (QWidget* s : screens)
        s->setVisible(s == screenOf(shown));
    m_stack->setCurrentWidget(opening ? m_split : m_page);
    // Nothing was shown before, so there is nothing to animate from.
    if (!was)
        return;
    if (opening || closing) {
        // Opening moves the results out to the left and brings the detail in from the right;
        // closing is the mirror image. In a view 900 wide, opening uses -900 for the leaving page
        // and +900 for the arriving one.
        const QPoint edge(width(), 0);
        const SwapTiming timing = SwapTiming::of(kGroupSpring);
        // The results page holds a scroll area: it comes back as a picture. The detail comes in live,
        // as its rows are built after this.
        swap.play(opening ? m_split : m_page, SwapLeg{opening ? -edge : edge, timing, true, false},
                  SwapLeg{opening ? edge : -edge, timing, true, closing});
    } else {
        swap.play(screenOf(shown), kReviewPhaseSpring);
    }
}

void ReviewView::refreshTiles()
{
    const QList<ReviewGroup>& groups = m_model.review().groups();
    QHash<QString, ReviewGroupTile*> kept;
    // A few tiles a turn, first ones first, so that opening the results never holds the window still
    // while every tile is made; those still to come are left out of the grid until then.
    int budget = m_tileBudget.left();
    const int share = budget;
    bool complete = true;
    int index = 0;
    for (const ReviewGroup& g : groups) {
        // Reused tiles are taken out of m_tiles, so what remains after the loop belongs to groups
        // that are gone and is deleted there. Reuse costs no budget: with 4 left and 10 new
        // groups, four tiles are made, six are skipped and `complete` turns false.
        ReviewGroupTile* tile = m_tiles.take(g.id);
        if (tile) {
            tile->setGroup(g);
        } else if (budget > 0) {
            --budget;
            tile = new ReviewGroupTile(g, m_grid);
            connect(tile, &ReviewGroupTile::opened, this, [this](const QString& id) { m_model.setReviewGroup(id); });
            connect(tile, &ReviewGroupTile::toggleAll, this,
                    [this](const QString& id) { m_model.review().toggleAll(id); });
            // The position counts skipped groups too, so a tile's place in the rise follows its
            // group's place in the list.
            riseIn(tile, index + 1);
        } else {
            complete = false;
            ++index;
            continue;
        }
        kept.insert(g.id, tile);
        ++index;
    }
    qDeleteAll(m_tiles);
    m_tiles = kept;
    m_columns = 0; // the order may have changed: place them again
    layoutTiles();
    // Reports how many tiles this turn made (4 in a turn that started with 4 and used them up) and
    // whether any group is still without one.
    m_tileBudget.spent(share - budget, complete);
    keepBarLast();
}

void ReviewView::layoutTiles()
{
    const int width = std::max(m_page->width() - 56, kTileMin);
    // n tiles need n * 280 + (n - 1) * 14, hence the gap added on both sides of the division. A
    // page of 956 leaves 900, and (900 + 14) / 294 gives 3 columns, which take 868.
    const int columns = std::max(1, (width + kTileGap) / (kTileMin + kTileGap));
    // There is always at least one column, so the 0 set by refreshTiles() never matches and forces
    // a new placement.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // All tiles leave the grid before any is placed again, so none stays behind in a cell of the
    // old arrangement.
    for (ReviewGroupTile* tile : m_tiles)
        m_gridLayout->removeWidget(tile);
    int i = 0;
    // Goes through the groups because m_tiles is a hash without an order. `i` advances only for
    // tiles that exist, so groups still waiting for theirs leave no holes.
    for (const ReviewGroup& g : m_model.review().groups())
        if (ReviewGroupTile* tile = m_tiles.value(g.id)) {
            tile->setMaximumWidth(kTileMax);
            m_gridLayout->addWidget(tile, i / columns, i % columns, Qt::AlignTop);
            ++i;
        }
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
}

void ReviewView::refreshDetail()
{
    const auto group = openGroup();
    if (!group) {
        // The pointer is cleared together with the delete because the scroll handler and
        // setFocusedItem() test it. The early return leaves the inspector as it is, with its last
        // item still in it while the split goes away.
        delete m_detail;
        m_detail = nullptr;
        return;
    }
    if (m_detail && m_detail->groupId() == group->id) {
        // The same group keeps its widget and its connections and only takes the new data, so a
        // toggled item does not rebuild the list.
        m_detail->setGroup(*group);
    } else {
        delete m_detail;
        m_detail = new ReviewDetail(*group);
        m_detail->setFocusedItem(m_focused.value_or(QString()));
        connect(m_detail, &ReviewDetail::back, this, &ReviewView::goBack);
        connect(m_detail, &ReviewDetail::toggleAll, this,
                [this](const QString& id) { m_model.review().toggleAll(id); });
        connect(m_detail, &ReviewDetail::toggled, this,
                [this](const QString& g, const QString& item) { m_model.review().toggle(g, item); });
        connect(m_detail, &ReviewDetail::focusRequested, this, [this](const QString& id) { setFocusedItem(id); });
        connect(m_detail, &ReviewDetail::removeRequested, this, &ReviewView::removeApp);
        connect(m_detail, &ReviewDetail::paneRequested, this, &ReviewView::openPane);
        // The cast relies on buildSplit() giving the scrolled holder a QVBoxLayout; adding the
        // detail there also gives it its parent.
        static_cast<QVBoxLayout*>(m_detailScroll->widget()->layout())->addWidget(m_detail);
        // Shown now, not on the next turn: the keyboard's place may be handed to it at once.
        m_detail->show();
        m_detailFill->watch(m_detail);
        keepBarLast();
    }
    refreshInspector();
}

// Runs for a new focus, for changed groups and again whenever application data arrives, so the
// same item is often shown several times in a row; m_loadingFor tells those repeats from a real
// change of item.
void ReviewView::refreshInspector()
{
    const auto item = shownItem();
    const QString id = item ? item->id : QString();
    // Another item of the same open group: the old content leaves to the trailing edge as the new
    // one comes from there. A group just opening brings its inspector along.
    const bool other = id != m_loadingFor && !m_loadingFor.isEmpty() && !ViewSwap::isEntering(m_split);
    // Made before show() replaces the content, so that the old content can still be seen leaving.
    // Without another item it gets null and play() is never called.
    ViewSwap swap(other ? m_inspectorScroll : nullptr);
    AppFiles files;
    if (item && item->appURL) {
        const auto app = m_files->app(*item->appURL);
        files.installed = app.has_value();
        // An application that is gone or not measured yet counts as 0 bytes here; `installed`
        // tells the first case apart.
        files.appSize = app ? app->size.value_or(0) : 0;
        files.found = m_files->cached(*item->appURL);
    }
    m_inspector->show(item, files);
    keepBarLast();
    if (other) {
        const QPoint edge(m_inspectorScroll->width(), 0);
        swap.play(m_inspectorScroll, kFocusSpring, edge, edge);
    }
    // One search per shown item; a started one keeps filling the cache after a switch.
    if (id != m_loadingFor) {
        // Set before the search starts, so a nested or later call for the same item starts no
        // second one. When the result arrives, `changed` leads back here: the id is equal, nothing
        // slides, and cached() now supplies the files.
        m_loadingFor = id;
        if (item && item->appURL && files.installed && !files.found)
            ReviewAppFiles::leftovers(m_files, *item->appURL);
    }
}

void ReviewView::groupListChanged()
{
    QStringList ids;
    for (const ReviewGroup& g : m_model.review().groups())
        ids << g.id;
    // Compares ids in order, so a reordered list counts as changed while a flipped choice does
    // not.
    const bool changed = ids != m_groupIds;
    m_groupIds = ids;
    // A group cleaned away closes its detail.
    if (changed && m_model.reviewGroup() && !ids.contains(*m_model.reviewGroup()))
        m_model.setReviewGroup(std::nullopt);
    // Needed even with equal ids: choices, sizes or words inside the groups may differ.
    refresh();
}

void ReviewView::reviewGroupChanged()
{
    // Stays empty when no group is open, the id is unknown or the group has no items.
    std::optional<QString> first;
    if (const auto& id = m_model.reviewGroup())
        for (const ReviewGroup& g : m_model.review().groups())
            if (g.id == *id) {
                if (!g.items.isEmpty())
                    first = g.items.first().id;
                break;
            }
    // Set before refresh(), because the new detail and shownItem() both read it on the way.
    m_focused = first;
    refresh();
    // A detail that refresh() has just built already has this focus; one kept for the same group
    // gets it only here.
    if (m_detail)
        m_detail->setFocusedItem(m_focused.value_or(QString()));
}

// Steps the model's cursor back by one instead of clearing the open group itself; at 0 there is
// nowhere to go and nothing happens.
void ReviewView::goBack()
{
    if (m_model.cursor() > 0)
        m_model.go(m_model.cursor() - 1);
}

void ReviewView::toggle(const QString& item)
{
    // The inspector reports only the item's id, while the store also wants the group, which is the
    // open one. With no group open the request is dropped.
    if (const auto group = openGroup())
        m_model.review().toggle(group->id, item);
}

void ReviewView::openPane(Pane pane)
{
    m_model.setPane(pane);
}

void ReviewView::resizeEvent(QResizeEvent* event)
{
    PanePage::resizeEvent(event);
    // Cheap on most resizes, since tiles move only when the column count changes: three columns
    // last until the width inside the page reaches 1162, where (1162 + 14) / 294 gives 4.
    layoutTiles();
}

} // namespace tidora
