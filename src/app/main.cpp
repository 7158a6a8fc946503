#include "app/TidoraApp.h"
#include "ui/AppStyle.h"
#include "ui/DesktopScheme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tidora"));
    QApplication::setDesktopFileName(QStringLiteral("tidora"));
    tidora::AppStyle::apply(app);
    // The desktop's light or dark preference, as it is now and whenever it changes.
    QObject::connect(&tidora::DesktopScheme::shared(), &tidora::DesktopScheme::schemeChanged, &app,
                     [](tidora::DesktopScheme::Scheme scheme) {
                         tidora::AppStyle::setDark(scheme == tidora::DesktopScheme::Scheme::dark);
                     });

    tidora::TidoraApp tidora;
    if (!tidora.start())
        return 0;
    return app.exec();
}
