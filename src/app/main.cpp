#include "core/Localization.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tidora"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tidora"));
    window.resize(1240, 800);
    window.show();
    return app.exec();
}
