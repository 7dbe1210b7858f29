// Entry point for the GoogleTest suites that need windows: a QApplication (the
// tray icon needs widgets) with the English plural forms the app installs and
// the test's settings and data kept out of the home folder. QML engines of
// these tests add "qrc:/qt/qml" to their import path.
#include "engine/englishplurals.h"

#include <QApplication>
#include <QtGlobal>

#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

// A warning from QML (a failed binding, a missing property, an unknown type)
// fails the running test: the views must load and bind cleanly.
void failOnQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type >= QtWarningMsg && message.contains(QLatin1String(".qml:")))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(failOnQmlWarnings);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!EnglishPlurals::install(app))
        return 1;
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
