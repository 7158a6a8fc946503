// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QGuiApplication>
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
        if (m_instance->cannotWrite()) {
            m_exitCode = kExitCannotWrite;
            tellCannotWrite(m_instance->dataDir());
        } else if (!m_instance->contacted()) {
            tellAlreadyRunning();
        }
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
    tell(L("Tidora가 이미 실행 중이에요."), QStringLiteral("info.circle.fill"), Palette::tint());
}

void TidoraApp::tellCannotWrite(const QString& folder)
{
    // Without its folder Tidora could record no clean-up, and so could undo none: it does not start.
    Loc::shared();
    tell(L("데이터 폴더 %1$@에 쓸 수 없어서 Tidora를 열 수 없어요. 이 폴더에 쓸 권한이 있는지 확인해 주세요.", folder),
         QStringLiteral("exclamationmark.triangle.fill"), Palette::amber());
}

void TidoraApp::tell(const QString& message, const QString& symbol, const QColor& color)
{
    QTextStream(stderr) << "Tidora: " << message << '\n';
    // Started without a screen (offscreen, minimal), the error output is all there is.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    auto* card = new MessageCard(MessageCard::symbolArt(symbol, color), QStringLiteral("Tidora"), message, L("확인"));
    SheetHost* sheet = MessageSheet::open(card, nullptr);
    sheet->exec();
}

} // namespace tidora
