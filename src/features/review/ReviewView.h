// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"
#include "features/review/ReviewItem.h"
#include "ui/PanePage.h"
#include "ui/TurnBudget.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;

namespace tidora {

class ActionBar;
class AppModel;
class EmptyStateView;
class FillToScroll;
class GlassButton;
class GradientButton;
class PageHeader;
class ReviewAppFiles;
class ReviewDetail;
class ReviewGroupTile;
class ReviewHeroCard;
class ReviewInspector;
class ReviewProgress;
class RollingLabel;

/// The review pane: the start screen, the progress screen, the results with one tile per group, or
/// an open group's detail with the inspector beside it; and the bar with the chosen total and the
/// clean button. Its view state (the focused item, the related files of application items, whether
/// the snapshot sheet shows) starts afresh with every visit. Main thread; the selection, totals and
/// requests come from the review store and its clean request.
class ReviewView : public PanePage {
    Q_OBJECT

public:
    enum class Screen { start, progress, results, detail };

    /// How many group tiles are made in one turn of the event loop; the rest come on the next turns.
    static constexpr int kTilesPerTurn = 3;

    /// `model` must outlive the view.
    explicit ReviewView(AppModel& model, QWidget* parent = nullptr);

    Screen screen() const;
    /// The screens' stack: the phase screens' page, or an open group with the inspector.
    QStackedLayout* screens() const { return m_stack; }
    const std::optional<QString>& focusedItem() const { return m_focused; }
    void setFocusedItem(const std::optional<QString>& item);
    /// The open group, when the detail shows.
    std::optional<ReviewGroup> openGroup() const;
    /// The item the inspector shows: the focused one, else the open group's first.
    std::optional<ReviewItem> shownItem() const;

    /// Hands the selection to the model as one clean request; the related-file lists of what it
    /// moves are pruned with it.
    void clean();
    /// One place back in the navigation trail; nothing at its first place.
    void goBack();
    /// Starts removing the application of an item of the open group, with the related files its
    /// search chose. A request already pending for confirmation is never replaced: this one is then
    /// dropped.
    void removeApp(const QString& item);

    ReviewAppFiles& appFiles() const { return *m_files; }
    /// Reveals a file in the file manager; a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal) { m_reveal = std::move(reveal); }
    /// Opens the local-snapshot sheet; the view sets `showsSnapshots` around it.
    void setSnapshotOpener(std::function<void()> open) { m_openSnapshots = std::move(open); }
    bool showsSnapshots() const { return m_showSnapshots; }
    void setShowsSnapshots(bool shows) { m_showSnapshots = shows; }

    ReviewHeroCard* heroCard() const { return m_hero; }
    ReviewProgress* progress() const { return m_progress; }
    PageHeader* resultsHeader() const { return m_resultsHeader; }
    QLabel* finishedLabel() const { return m_finished; }
    GlassButton* againButton() const { return m_again; }
    /// Says that the local snapshots could not be looked at on this system.
    QLabel* snapshotsUnknownLabel() const { return m_snapshotsUnknown; }
    ReviewGroupTile* tile(const QString& group) const { return m_tiles.value(group); }
    /// Tiles of the results are still to be made on a later turn.
    bool tilesPending() const { return m_tileBudget.pending(); }
    int tileColumns() const { return m_columns; }
    ReviewDetail* detail() const { return m_detail; }
    QScrollArea* detailScroll() const { return m_detailScroll; }
    ReviewInspector* inspector() const { return m_inspector; }
    ActionBar* bottomBar() const { return actionBar(); }
    RollingLabel* selectedLabel() const { return m_selected; }
    /// The bar's button: larger than the other panes' clean button, so not the page's own.
    GradientButton* cleanButton() const { return m_clean; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildResults();
    QWidget* buildSplit();
    QWidget* buildBar();
    void refresh();
    /// Swaps the phase screens, or the results and an open group, as `shown` asks.
    void showScreen(Screen shown);
    /// Gives the focus to the first control of `shown`: the start or stop button, the tile of the
    /// group just closed else the first tile, or an open group's list.
    void focusScreen(Screen shown, const QString& closedGroup);
    void refreshTiles();
    void layoutTiles();
    void refreshDetail();
    void refreshInspector();
    void groupListChanged();
    void reviewGroupChanged();
    void toggle(const QString& item);
    void openPane(Pane pane);

    AppModel& m_model;
    ReviewAppFiles* m_files;
    std::optional<QString> m_focused;
    /// The screen on show; none before the first refresh.
    std::optional<Screen> m_screen;
    bool m_showSnapshots = false;
    QStringList m_groupIds;
    /// The item whose related-file search the inspector started last.
    QString m_loadingFor;
    std::function<void(const QString&)> m_reveal;
    std::function<void()> m_openSnapshots;

    QStackedLayout* m_stack;
    PanePage* m_page;
    QWidget* m_start;
    ReviewHeroCard* m_hero;
    ReviewProgress* m_progress;
    QWidget* m_results;
    PageHeader* m_resultsHeader;
    QLabel* m_finished;
    GlassButton* m_again;
    QLabel* m_snapshotsUnknown;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QHash<QString, ReviewGroupTile*> m_tiles;
    int m_columns = 0;
    TurnBudget m_tileBudget{kTilesPerTurn, this, [this] { refreshTiles(); }};
    QWidget* m_split;
    QScrollArea* m_detailScroll;
    FillToScroll* m_detailFill;
    QScrollArea* m_inspectorScroll;
    ReviewDetail* m_detail = nullptr;
    ReviewInspector* m_inspector;
    RollingLabel* m_selected;
    GradientButton* m_clean;
};

} // namespace tidora
