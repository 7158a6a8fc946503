// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tidora {

/// The room in the window's toolbar area that the pane on screen may fill with a control of its
/// own, such as a search field. A pane lends its control while it is shown and takes it back when
/// hidden; one control shows at a time. A lent control lives here from then on, hidden while not
/// shown, and goes when the widget that was its parent when first lent (its pane) goes. Main thread;
/// owned by the window's detail area.
class ToolbarSlot : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarSlot(QWidget* parent = nullptr);

    /// Shows `item` here in place of the one shown now.
    void lend(QWidget* item);
    /// Hides `item` when it is the one shown; otherwise does nothing.
    void takeBack(QWidget* item);
    /// The control shown, or null.
    QWidget* item() const { return m_item; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// Another control is shown, or none.
    void itemChanged();

private:
    void adopt(QWidget* item);
    void clear();

    QHBoxLayout* m_row;
    QWidget* m_item = nullptr;
};

} // namespace tidora
