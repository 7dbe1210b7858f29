#pragma once

#include <QObject>
#include <QString>

#include <memory>

struct sd_bus;
struct sd_bus_slot;
class QSocketNotifier;
class QTimer;

// Ends an sd-bus registration, match or pending call when it goes.
struct SdBusSlotUnref {
    void operator()(sd_bus_slot *slot) const;
};
using SdBusSlot = std::unique_ptr<sd_bus_slot, SdBusSlotUnref>;

// A connection of its own to a D-Bus bus through sd-bus, served by the Qt
// event loop of the thread that opened it: it reads when its socket is
// readable, writes what sd-bus could not write at once when the socket takes
// more, and times out pending calls on a single-shot timer. A message sent
// from this thread goes straight onto the socket and wakes no other thread
// (QtDBus hands each one to a thread of its own). sd-bus callbacks run inside
// the loop's dispatch, so they must not run nested event loops. Main thread.
class SdBusConnection : public QObject
{
    Q_OBJECT
public:
    explicit SdBusConnection(QObject *parent = nullptr);
    ~SdBusConnection() override;

    // Connects to the bus at the D-Bus `address`, or to the session bus
    // (DBUS_SESSION_BUS_ADDRESS) when it is empty. False, with
    // errorString(), when the bus cannot be reached.
    bool open(const QString &address);
    bool isConnected() const { return m_bus != nullptr; }
    QString errorString() const { return m_error; }
    // For sd-bus calls; null when not connected.
    sd_bus *bus() const { return m_bus; }
    QString uniqueName() const;

    // Call after sending or calling on bus(): watches for what sd-bus now
    // waits on (the rest of a write, a reply's deadline, queued input).
    void updateWatches();

Q_SIGNALS:
    // The bus went away; bus() is null from now on.
    void disconnected();

private:
    void process();
    void watchSocket(int fd);
    void fail(int error);
    void close();

    sd_bus *m_bus = nullptr;
    int m_fd = -1;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
    QTimer *m_timeout;
    bool m_processing = false;
    QString m_error;
};
