// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QEvent>
#include <chrono>

namespace tidora {

// Holds back the application's end while files are being moved, then flushes the history. Both
// requestQuit and the event filter ask applicationShouldTerminate, which either flushes and
// answers at once or starts waitThenProceed, a coroutine that polls the model and ends by calling
// the stored continuation. The m_pending flag keeps a second wait from starting, and m_approved,
// once set, lets every later quit through. That flag must be set before m_end runs, since the
// default end action posts a quit event that passes the same filter.
AppDelegate::AppDelegate(std::function<void()> flushHistory, QObject* parent)
    : QObject(parent),
      m_flush(flushHistory ? std::move(flushHistory) : std::function<void()>(&HistoryStore::flushSaves)),
      m_end([] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); }),
      m_pause([]() -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(kPollMs)); })
{
}

AppDelegate::~AppDelegate()
{
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void AppDelegate::install()
{
    QCoreApplication::instance()->installEventFilter(this);
}

void AppDelegate::applicationDidFinishLaunching() {}

void AppDelegate::setEndAction(std::function<void()> end)
{
    m_end = std::move(end);
}

void AppDelegate::setPause(Pause pause)
{
    m_pause = std::move(pause);
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate(std::function<void()> proceed)
{
    if (m_pending)
        return TerminateReply::later;
    AppModel* model = AppModel::current();
    if (model && model->cleaningCount() > 0) {
        m_pending = true;
        waitThenProceed(model, std::move(proceed));
        return TerminateReply::later;
    }
    m_flush();
    return TerminateReply::now;
}

void AppDelegate::approve()
{
    if (m_approved)
        return;
    // Set before the signal, so a slot that asks isQuitApproved or calls requestQuit already finds
    // the quit allowed.
    m_approved = true;
    Q_EMIT quitApproved();
}

void AppDelegate::requestQuit()
{
    if (m_approved) {
        m_end();
        return;
    }
    const auto reply = applicationShouldTerminate([this] {
        approve();
        m_end();
    });
    if (reply == TerminateReply::now) {
        approve();
        m_end();
    }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || m_approved)
        return false;
    const auto reply = applicationShouldTerminate([this] {
        approve();
        m_end();
    });
    // No m_end here: returning false lets this very event through, whereas a held event is
    // swallowed and m_end has to supply another.
    if (reply == TerminateReply::now) {
        approve();
        return false; // the application goes on to close its windows and end
    }
    return true; // held back until the work is done
}

QCoro::Task<> AppDelegate::waitThenProceed(AppModel* model, std::function<void()> proceed)
{
    // Either object may go away during a co_await, so both are checked after resuming, before they
    // are used. A lost model ends the polling but the flush still runs; a lost delegate ends the
    // coroutine.
    const Guarded self(this);
    const Guarded watched(model);
    while (!watched.lost() && watched->cleaningCount() > 0) {
        // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
        auto pausing = m_pause();
        co_await pausing;
        if (self.lost())
            co_return;
    }
    // The barrier waits on the save queue off the main thread, so the window keeps drawing.
    auto flush = m_flush;
    // The task holds its own copy of the function, so the worker never reaches into the delegate.
    auto flushed = Background::run([flush] { flush(); });
    co_await flushed;
    if (self.lost())
        co_return;
    m_pending = false;
    if (proceed)
        proceed();
}

} // namespace tidora
