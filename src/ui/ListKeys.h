#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tidora {

/// The keyboard of a list or a grid of rows: the list is one stop of the Tab key; Up and Down move
/// the current row (and Left and Right in a grid, by where the rows lie), Home and End go to the
/// ends, Space toggles the current row and Return opens it. The focus ring goes round the current
/// row, the list scrolls to keep it in view, and the list reads out as its current row. Main
/// thread; owned by the list.
class ListKeys : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        /// The rows as they are now; ordered by where they lie when not given (read row by row).
        std::function<QList<QWidget*>()> rows;
        /// What the list is called while `row` is current; the row's first text when not given.
        std::function<QString(QWidget*)> name;
        /// Space: the row's check box is clicked when not given.
        std::function<void(QWidget*)> toggle;
        /// Return; nothing when not given.
        std::function<void(QWidget*)> open;
        /// The row became current by the keyboard.
        std::function<void(QWidget*)> current;
    };

    /// Gives `list` its keyboard. The rows default to the `RowContainer`s inside it.
    static ListKeys* install(QWidget* list, Hooks hooks = {});
    static ListKeys* of(const QWidget* list);

    QWidget* current() const { return m_current; }
    /// Makes `row` current without moving the focus (a click on a row).
    void setCurrent(QWidget* row);
    /// The rows in reading order, as the keys walk them.
    QList<QWidget*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListKeys(QWidget* list, Hooks hooks);
    /// The row one step from the current one in the direction of `key`, or null.
    QWidget* step(int key) const;
    void moveTo(QWidget* row);
    void refreshName();

    QWidget* m_list;
    Hooks m_hooks;
    QPointer<QWidget> m_current;
};

} // namespace tidora
