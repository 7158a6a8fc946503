// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/AppSort.h"
#include "features/apps/InstalledApp.h"
#include "ui/CardContainer.h"
#include "ui/TurnBudget.h"

#include <QHash>
#include <QList>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tidora {

class AppRow;
class ScanningView;
class SegmentedPicker;

/// The card of installed applications: the sort switch over either the scanning text or the rows
/// in the order given. Keeps a row per path across updates, so a new order moves rows, new ones
/// come in from the top and removed ones slide out. The arrow keys move the selection, Home and End
/// to the first and the last application. Shows what it is given; the view around it holds the order
/// and the selection. Main thread.
class AppList : public CardContainer {
    Q_OBJECT

public:
    /// How many rows are made in one turn of the event loop; the rest come on the next turns, top first.
    static constexpr int kRowsPerTurn = 16;

    explicit AppList(AppSort sort, QWidget* parent = nullptr);

    /// Rows for `apps` in this order, the one at `selection` marked; new rows play their entrance
    /// when `animate` is set. Rows beyond this turn's share come on later turns without one.
    void setApps(const QList<InstalledApp>& apps, const std::optional<QString>& selection, bool animate);
    /// The scanning text in place of the rows.
    void setScanning(bool scanning);
    void setSort(AppSort sort);
    /// Scrolls the row of `path` into view, once it is made if it is still to come.
    void reveal(const QString& path);
    /// Rows of the list are still to be made on a later turn.
    bool rowsPending() const { return m_rowBudget.pending(); }

    SegmentedPicker* sortPicker() const { return m_sortPicker; }
    ScanningView* scanningView() const { return m_scanning; }
    QScrollArea* scrollArea() const { return m_scroll; }
    /// The rows made so far, in display order.
    QList<AppRow*> rows() const;
    AppRow* row(const QString& path) const { return m_rows.value(path); }

Q_SIGNALS:
    void sortChosen(AppSort sort);
    void rowClicked(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeRows(bool animate);

    SegmentedPicker* m_sortPicker;
    ScanningView* m_scanning;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rowsLayout;
    QHash<QString, AppRow*> m_rows;
    std::optional<QString> m_selection;
    /// The applications last given, in their order; the keys walk these, made rows or not.
    QList<InstalledApp> m_apps;
    std::optional<QString> m_revealing;
    TurnBudget m_rowBudget{kRowsPerTurn, this, [this] { placeRows(false); }};
};

} // namespace tidora
