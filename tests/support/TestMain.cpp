#include "ChildProcess.h"
#ifdef TIDORA_TEST_WIDGETS
#include "ui/AppStyle.h"

#include <QApplication>
using TestApplication = QApplication;
#else
// The core tests link no widgets: they must not need them.
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>
#include <sys/stat.h>

// Every test binary runs on the offscreen platform so widgets render without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TIDORA_UNDER_TEST", "1");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // Qt wants the runtime folder private to the user.
        const QByteArray runtime = TIDORA_TEST_ROOT "/runtime";
        ::mkdir(runtime.constData(), 0700);
        ::chmod(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Tidora"));
#ifdef TIDORA_TEST_WIDGETS
    tidora::AppStyle::apply(app);
#endif
    if (const auto status = tidora::test::runChildIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
