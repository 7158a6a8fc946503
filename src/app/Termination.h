// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tidora {

class AppDelegate;
class AppModel;

/// Ends the application cleanly when the system asks it to with SIGTERM (a session ending, `kill`):
/// running clean-ups finish the chunk they are moving, record it and stop, queued history writes land,
/// then the application quits through the delegate's gate, as a quit from the menu would. The signal
/// itself only writes a byte to a pipe; everything else happens on the main thread. One per process;
/// while it lives it owns the SIGTERM disposition, and the default comes back when it goes.
class Termination : public QObject {
    Q_OBJECT

public:
    Termination(AppModel& model, AppDelegate& delegate, QObject* parent = nullptr);
    ~Termination() override;

private:
    void received();

    AppModel& m_model;
    AppDelegate& m_delegate;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tidora
