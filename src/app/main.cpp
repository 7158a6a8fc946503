#include "app/TidoraApp.h"
#include "ui/AppStyle.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tidora"));
    QApplication::setDesktopFileName(QStringLiteral("tidora"));
    tidora::AppStyle::apply(app);

    tidora::TidoraApp tidora;
    if (!tidora.start())
        return 0;
    return app.exec();
}
