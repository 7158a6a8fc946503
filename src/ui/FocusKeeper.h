// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <optional>

class QWidget;

namespace tidora {

/// Keeps a window's keyboard focus where a keyboard user can see and use it. A control that takes
/// the focus from the keyboard is scrolled into view, clear of a bar floating over the page's bottom
/// (for a list, its current row). When the focused control goes away under the user (deleted,
/// hidden or disabled: a notice that leaves, a screen that gives way to another, a button that a
/// finished clean-up disables) the focus goes to the control shown nearest to where it was, inside
/// the innermost part around it that still shows one, rather than to nothing or back to the start
/// of the window. Sheets keep their own focus. Main thread; one per window, owned by it.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    /// Where a control was, to find it or its nearest neighbour again after it went.
    struct Place {
        /// In the window's coordinates.
        QRect rect;
        /// Its ancestors inside the window, innermost first.
        QList<QPointer<QWidget>> around;
        /// Its way down from the window (class, name and rank among like siblings at each step):
        /// content built anew the same way holds the same control there.
        QStringList path;
    };

    static FocusKeeper* install(QWidget* window);
    static FocusKeeper* of(const QWidget* window);
    static Place placeOf(const QWidget* control);
    /// Whether the keys can reach `control` now: shown, enabled, a stop of the Tab key, outside any
    /// sheet.
    static bool usable(const QWidget* control);
    /// Marks `control` as one the focus never lands on by itself, a button that starts a clean-up
    /// or confirms one: only the user's own Tab, click or shortcut takes it there.
    static void keepAway(QWidget* control);
    static bool keptAway(const QWidget* control);

    /// Gives the focus to the control at `place`'s path, else to the usable one nearest to its
    /// rectangle in the innermost part around it that shows any, never to one kept away. Returns
    /// it, or null.
    QWidget* landNear(const Place& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusKeeper(QWidget* window);
    void focusChanged(QWidget* old, QWidget* now);
    void follow(QWidget* control);
    void lost(const Place& place, QWidget* pick);
    void settle();

    QWidget* m_window;
    /// The focused control of the window and where it was when it took the focus.
    QPointer<QWidget> m_focus;
    Place m_place;
    /// A focus that went away, to be settled on the next turn; the control Qt passed it to meanwhile.
    std::optional<Place> m_lost;
    QPointer<QWidget> m_pick;
};

} // namespace tidora
