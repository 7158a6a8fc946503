// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

class QColor;

namespace tidora {

class AppDelegate;
class AppModel;
class MainWindow;
class SingleInstance;
class Termination;

/// The running application: one instance per user, then the delegate, the model (published as the
/// current one) and the one window. Lives on the main thread for the life of the process.
class TidoraApp : public QObject {
    Q_OBJECT

public:
    TidoraApp();
    ~TidoraApp() override;

    /// The process's status when Tidora cannot keep its data (EX_CANTCREAT of sysexits.h).
    static constexpr int kExitCannotWrite = 73;

    /// Takes the single-instance lock and builds everything. False when another Tidora runs (it
    /// has been asked to come forward, or the user has been told), or when the data folder cannot
    /// be written (the user has been told); the process should then end with `exitCode()`.
    bool start();
    /// 0 after another Tidora was found running, kExitCannotWrite when the data folder refused.
    int exitCode() const { return m_exitCode; }

    AppModel* model() const { return m_model.get(); }
    MainWindow* window() const { return m_window.get(); }

private:
    void tellAlreadyRunning();
    void tellCannotWrite(const QString& folder);
    /// Says `message` on the error output and, where there is a screen, in a window of its own.
    static void tell(const QString& message, const QString& symbol, const QColor& color);

    int m_exitCode = 0;

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Termination> m_termination;
};

} // namespace tidora
