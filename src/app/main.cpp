// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/TidoraApp.h"
#include "core/AppInfo.h"
#include "ui/AppStyle.h"
#include "ui/DesktopSettings.h"

#include <QApplication>
#include <QTextStream>
#include <vector>

int main(int argc, char** argv)
{
    using tidora::CommandLine;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Answered before the application object exists: making it connects to the display.
    const CommandLine line = CommandLine::parse(arguments);
    switch (line.action) {
    case CommandLine::Action::help:
        QTextStream(stdout) << CommandLine::helpText();
        return 0;
    case CommandLine::Action::version:
        QTextStream(stdout) << CommandLine::versionText() << '\n';
        return 0;
    case CommandLine::Action::error:
        QTextStream(stderr) << "tidora: " << line.error << '\n';
        return 2;
    case CommandLine::Action::run:
        break;
    }
    if (!line.home.isEmpty())
        CommandLine::useHome(line.home);

    std::vector<char*> toolkitArgs;
    for (int i : line.passOn)
        toolkitArgs.push_back(argv[i]);
    int toolkitCount = int(toolkitArgs.size());
    toolkitArgs.push_back(nullptr);
    QApplication app(toolkitCount, toolkitArgs.data());
    // The reverse-DNS id names the window's class on X11 and its app id on Wayland, which is how
    // the desktop matches the window to the menu entry; the title stays the plain name.
    const QString id = tidora::AppInfo::main().string(QStringLiteral("CFBundleIdentifier")).value_or(QString());
    QApplication::setApplicationName(id.isEmpty() ? QStringLiteral("Tidora") : id);
    QApplication::setApplicationDisplayName(QStringLiteral("Tidora"));
    QApplication::setDesktopFileName(id);
    tidora::AppStyle::apply(app);
    // The desktop's light or dark preference, contrast, reduced motion and text scaling, as they are
    // now and whenever they change.
    tidora::AppStyle::followDesktop(tidora::DesktopSettings::shared());

    tidora::TidoraApp tidora;
    if (!tidora.start())
        return tidora.exitCode();
    return app.exec();
}
