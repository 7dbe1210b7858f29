// Test entry point: a QCoreApplication exists for the whole run so signals,
// queued calls and timers work inside tests. Tests that need a GUI create their
// own main instead of linking this one.
#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
