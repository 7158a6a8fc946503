// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace tidora {

class AppModel;

/// Decides when the application may end. Every quit request (the application's quit event, the
/// window's close button, the Quit item) comes here first: while a clean-up, a restore or a
/// screenshot collection moves files (the model's `cleaningCount`) it waits, polling every 0.2 s,
/// then until queued history writes are on disk, and only then lets the application end. Main
/// thread; the waiting runs there too and suspends between polls, so the work it waits for goes on.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    enum class TerminateReply { now, later };

    static constexpr int kPollMs = 200;

    /// `flushHistory` returns once every queued history write is on disk (the history store's
    /// barrier unless a test hands in its own).
    explicit AppDelegate(std::function<void()> flushHistory = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// Starts gating the application's quit event.
    void install();
    /// Once at launch. Tidora posts no desktop notifications, so none are left over to withdraw.
    void applicationDidFinishLaunching();
    /// The one window closing ends the application.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

    /// The decision for one quit request. `now`: queued history writes are on disk, end at once.
    /// `later`: the quit is pending and `proceed` runs once, on the main thread, when it may go
    /// ahead. A request while one is pending joins it (its `proceed` is dropped).
    TerminateReply applicationShouldTerminate(std::function<void()> proceed);

    /// Asks to quit (the window's close button, the Quit item); ends once allowed.
    void requestQuit();
    /// What ends the application once allowed; by default it posts the quit event again.
    void setEndAction(std::function<void()> end);
    /// One wait between two looks at the cleaning count: 0.2 s unless a test steps its own.
    using Pause = std::function<QCoro::Task<>()>;
    void setPause(Pause pause);
    /// True once the application may end; the window then accepts being closed.
    bool isQuitApproved() const { return m_approved; }
    bool isQuitPending() const { return m_pending; }

Q_SIGNALS:
    void quitApproved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> waitThenProceed(AppModel* model, std::function<void()> proceed);
    void approve();

    std::function<void()> m_flush;
    std::function<void()> m_end;
    Pause m_pause;
    bool m_pending = false;
    bool m_approved = false;
};

} // namespace tidora
