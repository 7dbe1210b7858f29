// The least a tray app with a live label can cost while idle, for
// idle-footprint.sh to measure beside Farlook in the same window:
//   bench_idle_floor timer   a Qt program whose only work is a 1 Hz timer
//   bench_idle_floor dbus    the same, sending one D-Bus signal a second
//                            through QtDBus (which writes it from its own
//                            thread)
//   bench_idle_floor sdbus   the same signal through sd-bus on the GUI
//                            thread, as the tray item sends its label
// followed by --resident-kb N: the program also holds N KiB of memory it wrote
// once and never touches again. Some hypervisors charge every wakeup of a
// process by the pages it has mapped, touched or not, so a floor as large as
// the app it stands beside tells that charge from the app's own work.
// Built as bench_idle_floor_quick, the program also carries what any app on
// our stack carries before it does anything of its own: a QML engine that has
// loaded a Qt Quick Controls window, kept hidden (the libraries and engine
// the app keeps once it has shown its first window or break).
#include "app/tray/sdbusconnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTimer>
#ifdef FARLOOK_FLOOR_QUICK
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#endif

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <sys/mman.h>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.size() > 1 ? args.at(1) : QString();
    const bool qtDBus = mode == QLatin1String("dbus");
    const bool sdBus = mode == QLatin1String("sdbus");
    qlonglong residentKb = 0;
    bool usable = mode == QLatin1String("timer") || qtDBus || sdBus;
    if (args.size() == 4 && args.at(2) == QLatin1String("--resident-kb")) {
        bool isNumber = false;
        residentKb = args.at(3).toLongLong(&isNumber);
        usable = usable && isNumber && residentKb > 0;
    } else if (args.size() != 2) {
        usable = false;
    }
    if (!usable) {
        std::fprintf(stderr, "usage: %s timer|dbus|sdbus [--resident-kb N]\n", argv[0]);
        return 2;
    }
    if (residentKb > 0) {
        const size_t size = size_t(residentKb) * 1024;
        void *held
            = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (held == MAP_FAILED) {
            std::perror("mmap");
            return 1;
        }
        std::memset(held, 1, size); // resident from here on; never read again
    }
    QDBusConnection bus
        = qtDBus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("no-bus"));
    if (qtDBus && !bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    SdBusConnection sdBusConnection;
    if (sdBus && !sdBusConnection.open(QString())) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(sdBusConnection.errorString()));
        return 1;
    }
#ifdef FARLOOK_FLOOR_QUICK
    // Drawn as the app draws where there is no GPU: without this, the hidden
    // window still loads the GL software rasteriser and its threads.
    if (QDir(QStringLiteral("/dev/dri"))
            .entryList({QStringLiteral("renderD*")}, QDir::System)
            .isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            visible: false
            width: 320
            height: 200
            Column {
                Label { text: "A hidden window" }
                Button { text: "Skip" }
            }
        })");
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "the QML window did not load\n");
        return 1;
    }
#endif
    int count = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++count;
        const QByteArray text = QByteArray::number(count);
        if (qtDBus) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/Floor"),
                QStringLiteral("org.farlook.IdleFloor"), QStringLiteral("Tick"));
            signal << QString::fromLatin1(text);
            bus.send(signal);
        } else if (sdBus) {
            sd_bus_emit_signal(sdBusConnection.bus(), "/Floor", "org.farlook.IdleFloor", "Tick",
                "s", text.constData());
            sdBusConnection.updateWatches();
        }
    });
    timer.start(1000);
    return app.exec();
}
