#pragma once

#include <QObject>

class AppRouter;
class QQmlEngine;

// The root of ownership of the running program: made once by main(), it owns
// the navigation router and (as they land) the history store, the break engine,
// the screen-time tracker and the overlay windows, wires them together and
// drives start-up and shutdown. Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QQmlEngine *qmlEngine, QObject *parent = nullptr);
    ~AppDelegate() override;

    AppRouter *router() const { return m_router; }
    QQmlEngine *qmlEngine() const { return m_qmlEngine; }

    // Start-up, once the event loop is about to run.
    void applicationDidFinishLaunching();

private:
    QQmlEngine *m_qmlEngine;
    AppRouter *m_router;
};
