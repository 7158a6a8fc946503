// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/AppSort.h"
#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace tidora {

class AppDetailCard;
class AppList;
class AppModel;
class RunningWatch;
class SearchField;
class SwapStage;
class ToolbarSlot;

/// The installed-applications tab: the list card (sort switch and rows, filtered by the search field
/// the view lends the window's toolbar) beside the card of the selected application with its related
/// files and the delete button. Everything here is view state that starts over each time the view is
/// built: order, search, selection, the related files of the selection. Each showing scans the list
/// if it never was and selects the requested application, else the first one; a restore from the
/// history rescans it wherever the pane is. The related files are searched on the background pool and applied only
/// while the selection still names their application. While nothing is selected the card's place holds
/// scanningView() before the first scan, else emptyView(), the prompt to pick an application; both are
/// null while an application is shown. The list and the card scroll on their own; the page itself does
/// not. Main thread; the model and the watch outlive it.
class UninstallView : public PanePage {
    Q_OBJECT

public:
    using Finder = std::function<QList<Leftover>(const InstalledApp&)>;

    /// `toolbar` may be null (no search field on screen).
    UninstallView(AppModel& model, RunningWatch& running, ToolbarSlot* toolbar, QWidget* parent = nullptr);

    const std::optional<QString>& selection() const { return m_selection; }
    /// Selects the application at `path` (none for no selection) and loads its related files.
    void select(const std::optional<QString>& path);
    AppSort sort() const { return m_sort; }
    void setSort(AppSort sort);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);

    /// The store's applications that match the search, in the chosen order.
    QList<InstalledApp> sorted() const;
    /// The selected application from the store's whole list, whatever the search.
    std::optional<InstalledApp> current() const;

    const QList<Leftover>& leftovers() const { return m_leftovers; }
    bool loadingLeftovers() const { return m_loadingLeftovers; }
    /// The application `leftovers` belongs to.
    const std::optional<QString>& leftoversOf() const { return m_leftoversOf; }
    bool showFiles() const { return m_showFiles; }
    void setShowFiles(bool open);
    /// Flips the choice of the related file at `path`; nothing when there is none.
    void toggleLeftover(const QString& path);
    /// Hands the removal of `app` with the chosen related files to the model, when the list shown
    /// is the application's own; for an application its package manager removes, the chosen files
    /// alone.
    void requestDelete(const InstalledApp& app);

    /// LeftoverFinder::find at the real places unless a test hands in its own; runs on the
    /// background pool.
    void setFinder(Finder finder);
    /// Shows a bundle in the file manager; Reveal::show unless a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal);

    AppList* list() const { return m_list; }
    /// The toolbar's search field; it lives in the toolbar once lent, and goes with this view.
    SearchField* searchField() const;
    /// The card of the selected application; null while none is selected.
    AppDetailCard* detailCard() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<> appear();
    QCoro::Task<> loadLeftovers();
    void removed(const QString& path, const QSet<QString>& moved);
    void refresh();
    void refreshList(bool animate);
    void refreshDetail();

    AppModel& m_model;
    RunningWatch& m_running;
    QPointer<ToolbarSlot> m_toolbar;
    Finder m_finder;
    std::function<void(const QString&)> m_reveal;

    std::optional<QString> m_selection;
    AppSort m_sort = AppSort::lastUsed;
    QString m_search;
    QList<Leftover> m_leftovers;
    bool m_loadingLeftovers = false;
    std::optional<QString> m_leftoversOf;
    bool m_showFiles = false;

    QPointer<SearchField> m_searchField;
    AppList* m_list;
    SwapStage* m_detail;
    bool m_rowsShown = false;
};

} // namespace tidora
