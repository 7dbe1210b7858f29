// Test entry point for suites on Qt's own X connection: a QGuiApplication on
// the xcb platform (the wrapper script starts the server and sets DISPLAY).
#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
