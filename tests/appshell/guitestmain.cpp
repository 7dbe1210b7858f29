// Entry point for the shell tests that need windows: a QApplication on the
// offscreen platform (set by CTest), so QWindow, QQuickWindow and the tray
// icon classes work without a display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
