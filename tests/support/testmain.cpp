// Test entry point: a QCoreApplication exists for the whole run so signals,
// queued calls and timers work inside tests, with the English plural forms
// the app installs. Tests that need a GUI create their own main instead of
// linking this one.
#include "engine/englishplurals.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!EnglishPlurals::install(app))
        return 1;
    QStandardPaths::setTestModeEnabled(true);
    // A history's waiting writes may be kept in the state folder, and every
    // store that opens writes what it finds there: a test run started by hand
    // must neither take a journal of the person's own nor leave one of its own.
    QTemporaryDir stateHome;
    if (!stateHome.isValid())
        return 1;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
