// Composition root: builds every service once, installs the C++-owned QML
// singletons, and hands control to the AppDelegate.
#include "app/appdelegate.h"
#include "app/qmlsingletons.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("farlook"));
    QApplication::setOrganizationDomain(QStringLiteral("farlook.org"));
    QApplication::setApplicationDisplayName(QStringLiteral("Farlook"));
    QApplication::setDesktopFileName(QStringLiteral("org.farlook.Farlook"));
    // The app lives in the tray; closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);

    QQmlApplicationEngine qmlEngine;
    AppDelegate delegate(&qmlEngine);
    AppRouterForeign::install(delegate.router());

    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
