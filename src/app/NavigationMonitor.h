// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace tidora {

class AppModel;

/// Back and forward through the model's navigation trail from anywhere in the application: the
/// desktop's Back and Forward keys (Alt+Left / Alt+Right), Ctrl+[ / Ctrl+Left and Ctrl+] / Ctrl+Right
/// (other modifiers may be held too), Escape while a review group is open, the mouse's back and
/// forward buttons and horizontal swipes. Keys are left alone while a
/// text field has focus or a dialog is open. An input is consumed only when a step was made, so at
/// either end of the trail it reaches the window as usual. An application-wide event filter for as
/// long as it lives; main thread.
class NavigationMonitor : public QObject {
    Q_OBJECT

public:
    /// Installs itself on the application at once.
    explicit NavigationMonitor(AppModel& model, QObject* parent = nullptr);
    ~NavigationMonitor() override;

    /// Monitors installed right now (at most one while the window shows).
    static int installedCount();

    enum class Step { none, back, forward };
    /// The step `event` asks for, given the window it is meant for (null when none) and whether a
    /// review group is open.
    static Step stepFor(const QEvent* event, const QWidget* window, bool reviewGroupOpen);
    /// Whether key navigation is off in `window`: text focus there, or a dialog over it or of it.
    static bool keysBlocked(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stepBack();

    AppModel& m_model;
};

} // namespace tidora
