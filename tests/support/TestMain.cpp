#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs on the offscreen platform so widgets render without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TIDORA_UNDER_TEST", "1");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", TIDORA_TEST_ROOT);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
