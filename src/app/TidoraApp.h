#pragma once

#include <QObject>
#include <memory>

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

    /// Takes the single-instance lock and builds everything. False when another Tidora runs (it
    /// has been asked to come forward, or the user has been told); the process should then end.
    bool start();

    AppModel* model() const { return m_model.get(); }
    MainWindow* window() const { return m_window.get(); }

private:
    void tellAlreadyRunning();

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Termination> m_termination;
};

} // namespace tidora
