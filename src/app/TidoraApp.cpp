#include "app/TidoraApp.h"

#include "app/MessageSheet.h"
#include "features/settings/SheetHost.h"
#include "ui/MessageCard.h"
#include "ui/Palette.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/Termination.h"
#include "core/AppInfo.h"
#include "core/HistoryStore.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/AppModel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTextStream>

namespace tidora {

TidoraApp::TidoraApp() = default;

TidoraApp::~TidoraApp()
{
    m_termination.reset();
    // The window goes before the model it shows; the model stops being current with it.
    m_window.reset();
    AppModel::setCurrent(nullptr);
    m_model.reset();
}

bool TidoraApp::start()
{
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->acquire()) {
        if (!m_instance->contacted())
            tellAlreadyRunning();
        return false;
    }
    m_instance->publish(QDBusConnection::sessionBus(),
                        AppInfo::main().string(QStringLiteral("CFBundleIdentifier")).value_or(QString()));

    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->install();
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // The model first: it starts reading the history and probes access before any view reads them.
    m_model = std::make_unique<AppModel>();
    AppModel::setCurrent(m_model.get());
    m_delegate->applicationDidFinishLaunching();
    m_termination = std::make_unique<Termination>(*m_model, *m_delegate);

    m_window = std::make_unique<MainWindow>(*m_model, *m_delegate);
    connect(m_instance.get(), &SingleInstance::activationRequested, m_window.get(), &MainWindow::bringToFront);
    // A last barrier for endings that bypass the window, such as the session closing.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { HistoryStore::flushSaves(); });
    m_window->show();
    return true;
}

void TidoraApp::tellAlreadyRunning()
{
    // The running one could not be reached to come forward: say why nothing opens.
    Loc::shared();
    const QString message = L("Tidora가 이미 실행 중이에요.");
    QTextStream(stderr) << "Tidora: " << message << '\n';
    auto* card = new MessageCard(MessageCard::symbolArt(QStringLiteral("info.circle.fill"), Palette::tint()),
                                 QStringLiteral("Tidora"), message, L("확인"));
    SheetHost* sheet = MessageSheet::open(card, nullptr);
    sheet->exec();
}

} // namespace tidora
