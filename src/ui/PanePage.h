// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
/// Main thread.
class PanePage : public QWidget {
    Q_OBJECT

public:
    explicit PanePage(QWidget* parent = nullptr);

    /// Where the pane's sections go, top to bottom.
    QVBoxLayout* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; }
    /// Floats `bar` over the bottom edge; the page owns it. `clean` is the button in it that hands
    /// the pane's choice over, where it has one.
    void setActionBar(ActionBar* bar, CleanButton* clean = nullptr);

    /// The parts most panes are built of, wherever each pane lays them out; null where it has none.
    PageHeader* header() const { return m_header; }
    ScanningView* scanningView() const { return m_scanning; }
    EmptyStateView* emptyView() const { return m_empty; }
    ActionBar* actionBar() const { return m_bar; }
    CleanButton* cleanButton() const { return m_clean; }
    /// Lays the bar out again, after its content changed size.
    void placeBar();

protected:
    /// Keep what the pane made (it places them itself) so callers find them under one name.
    void setHeader(PageHeader* header) { m_header = header; }
    void setScanningView(ScanningView* view) { m_scanning = view; }
    void setEmptyView(EmptyStateView* view) { m_empty = view; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void orderBarLast();

    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    ActionBar* m_bar = nullptr;
    CleanButton* m_clean = nullptr;
    PageHeader* m_header = nullptr;
    ScanningView* m_scanning = nullptr;
    EmptyStateView* m_empty = nullptr;
    bool m_orderPending = false;
};

} // namespace tidora
