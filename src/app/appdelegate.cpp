#include "app/appdelegate.h"

#include "app/approuter.h"

AppDelegate::AppDelegate(QQmlEngine *qmlEngine, QObject *parent)
    : QObject(parent)
    , m_qmlEngine(qmlEngine)
    , m_router(new AppRouter(this))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() { }
