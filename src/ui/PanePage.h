// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tidora {

class ActionBar;
class CleanButton;
class EmptyStateView;
class PageHeader;
class ScanningView;

/// The frame of a category pane: the window's background, a vertical scroll area whose page holds
/// the pane's sections in one column (28 points around them, 80 more below so the last one clears
/// the action bar, 16 between them), and the action bar floating over the bottom edge, full width.
/// A pane whose parts scroll on their own takes a fixed body instead: the same column, filling the
/// page's height; only a window too short for its parts at their smallest scrolls it. Main thread.
class PanePage : public QWidget {
    Q_OBJECT

public:
    enum class Body { scrolling, fixed };

    explicit PanePage(QWidget* parent = nullptr, Body body = Body::scrolling);

    /// Where the pane's sections go, top to bottom. A pane may set other margins on it.
    QVBoxLayout* column() const { return m_column; }
    /// Null for a fixed body (whose scroll area only makes up for a window too short).
    QScrollArea* scrollArea() const { return m_scroll; }
    /// Floats `bar` over the bottom edge; the page owns it. `clean` is the button in it that hands
    /// the pane's choice over, where it has one.
    void setActionBar(ActionBar* bar, CleanButton* clean = nullptr);

    /// The parts most panes are built of, wherever each pane lays them out; null where it has none.
    PageHeader* header() const { return m_header; }
    ScanningView* scanningView() const;
    EmptyStateView* emptyView() const;
    ActionBar* actionBar() const { return m_bar; }
    CleanButton* cleanButton() const { return m_clean; }
    /// Lays the bar out again, after its content changed size.
    void placeBar();
    /// Puts the Tab key's order back in reading order on the next turn: the column's parts from the
    /// top, each part's controls in their own order, the bar's controls last. The page sees sections
    /// added to its column itself; a pane calls this for controls it adds inside a part that scrolls
    /// on its own.
    void keepBarLast();

protected:
    /// Keep what the pane made (it places them itself) so callers find them under one name. A pane
    /// may swap its stand-ins for new ones as it goes; one deleted meanwhile reads as none.
    void setHeader(PageHeader* header) { m_header = header; }
    void setScanningView(ScanningView* view);
    void setEmptyView(EmptyStateView* view);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void orderTabStops();

    QScrollArea* m_scroll = nullptr;
    /// What holds the column: the scroll area's page, or the fixed body.
    QWidget* m_page;
    QVBoxLayout* m_column;
    ActionBar* m_bar = nullptr;
    CleanButton* m_clean = nullptr;
    PageHeader* m_header = nullptr;
    QPointer<ScanningView> m_scanning;
    QPointer<EmptyStateView> m_empty;
    bool m_orderPending = false;
};

} // namespace tidora
