#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Brings an existing window of a scene forward. A scene's windows carry their
// identifier ("farlook.main", "farlook.settings") as QWindow::objectName.
// Stateless; main thread only. Reached from QML as the WindowFocus singleton.
class WindowFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Walks every window of the application, shown or not, in the
    // application's order; the first whose identifier begins with `identifier`
    // (a prefix test) is shown, raised and asked for keyboard focus, and true is
    // returned. Returns false and changes nothing when no window matches. Does
    // not activate the application: callers that need that do it themselves.
    Q_INVOKABLE static bool focusExistingWindow(const QString &identifier);
};
