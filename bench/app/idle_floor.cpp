// The least a tray app with a live label can cost while idle, for
// idle-footprint.sh to measure beside Farlook in the same window:
//   bench_idle_floor timer   a Qt program whose only work is a 1 Hz timer
//   bench_idle_floor dbus    the same, sending one D-Bus signal a second
//                            through QtDBus (as the tray label does)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.size() > 1 ? args.at(1) : QString();
    if (mode != QLatin1String("timer") && mode != QLatin1String("dbus")) {
        std::fprintf(stderr, "usage: bench_idle_floor timer|dbus\n");
        return 2;
    }
    const bool sends = mode == QLatin1String("dbus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (sends && !bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    int count = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++count;
        if (!sends)
            return;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/Floor"),
            QStringLiteral("org.farlook.IdleFloor"), QStringLiteral("Tick"));
        signal << QString::number(count);
        bus.send(signal);
    });
    timer.start(1000);
    return app.exec();
}
