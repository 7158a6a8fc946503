// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tidora {

/// The keyboard of a list or a grid of rows: the list is one stop of the Tab key, after the controls
/// it holds above its rows; Up and Down move the current row (and Left and Right in a grid, by where
/// the rows lie), Page Up and Page Down by a page, Home and End go to the ends, Space toggles the
/// current row and Return opens it.
/// The focus ring goes round the current row and the list scrolls to keep it in view, clear of a bar
/// floating over the page's bottom. A screen reader meets a list with its own name whose current row
/// has the focus. Main thread; owned by the list.
class ListKeys : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        /// The rows as they are now; ordered by where they lie when not given (read row by row).
        std::function<QList<QWidget*>()> rows;
        /// Space: the row's check box is clicked when not given.
        std::function<void(QWidget*)> toggle;
        /// Return; nothing when not given.
        std::function<void(QWidget*)> open;
        /// The row became current by the keyboard.
        std::function<void(QWidget*)> current;
    };

    /// Gives `list` its keyboard and `name` (what it holds, for a screen reader). The rows default
    /// to the `RowContainer`s inside it.
    static ListKeys* install(QWidget* list, const QString& name, Hooks hooks = {});
    static ListKeys* of(const QWidget* list);

    QWidget* current() const { return m_current; }
    /// Makes `row` current without moving the focus (a click on a row).
    void setCurrent(QWidget* row);
    /// Whether `key` moves the current row: the arrows, Home and End, Page Up and Page Down.
    static bool movesCurrent(int key);
    /// How far Page Up and Page Down move in `list`: the height of the page that scrolls it.
    static int pageHeight(const QWidget* list);
    /// The rows in reading order, as the keys walk them.
    QList<QWidget*> rows() const;
    /// Scrolls the page around `widget` until it shows whole (with a little room), clear of a bar
    /// floating over the page's bottom edge.
    static void keepInView(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListKeys(QWidget* list, Hooks hooks);
    /// Puts the controls the list holds above its rows before it in the Tab key's order: a heading's
    /// box is met before the rows it chooses.
    void orderHeadFirst();
    /// The row one step from the current one in the direction of `key`, or null.
    QWidget* step(int key) const;
    void moveTo(QWidget* row);

    QWidget* m_list;
    Hooks m_hooks;
    QPointer<QWidget> m_current;
};

} // namespace tidora
