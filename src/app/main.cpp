#include "app/TidoraApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tidora"));
    QApplication::setDesktopFileName(QStringLiteral("tidora"));

    tidora::TidoraApp tidora;
    if (!tidora.start())
        return 0;
    return app.exec();
}
