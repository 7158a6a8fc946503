#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tidora {

class ActionBar;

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
    /// Floats `bar` over the bottom edge; the page owns it.
    void setActionBar(ActionBar* bar);
    /// Lays the bar out again, after its content changed size.
    void placeBar();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    ActionBar* m_bar = nullptr;
};

} // namespace tidora
