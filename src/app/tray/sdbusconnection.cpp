#include "app/tray/sdbusconnection.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <systemd/sd-bus.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
Q_LOGGING_CATEGORY(lcSdBus, "org.farlook.Farlook.SdBus")

QString errorText(int negativeErrno)
{
    return QString::fromLocal8Bit(std::strerror(-negativeErrno));
}

// Milliseconds from now until `usec` on CLOCK_MONOTONIC (sd-bus's clock),
// rounded up so the timer never fires before the deadline; 0 once it passed.
int msUntil(uint64_t usec)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nowUsec = uint64_t(now.tv_sec) * 1'000'000 + uint64_t(now.tv_nsec) / 1'000;
    if (usec <= nowUsec)
        return 0;
    return int(std::min<uint64_t>((usec - nowUsec + 999) / 1'000, INT_MAX));
}

// A notifier may be the one whose signal is being handled: it goes once
// control is back in the event loop.
void retire(QSocketNotifier *notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
}
} // namespace

void SdBusSlotUnref::operator()(sd_bus_slot *slot) const
{
    sd_bus_slot_unref(slot);
}

SdBusConnection::SdBusConnection(QObject *parent)
    : QObject(parent)
    , m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &SdBusConnection::process);
}

SdBusConnection::~SdBusConnection()
{
    close();
}

bool SdBusConnection::open(const QString &address)
{
    close();
    sd_bus *bus = nullptr;
    int r = 0;
    if (address.isEmpty()) {
        r = sd_bus_open_user(&bus);
    } else {
        r = sd_bus_new(&bus);
        if (r >= 0)
            r = sd_bus_set_address(bus, address.toUtf8().constData());
        if (r >= 0)
            r = sd_bus_set_bus_client(bus, 1);
        if (r >= 0)
            r = sd_bus_start(bus);
    }
    if (r < 0) {
        sd_bus_unref(bus);
        m_error = errorText(r);
        return false;
    }
    m_bus = bus;
    m_error.clear();
    updateWatches();
    return m_bus != nullptr;
}

QString SdBusConnection::uniqueName() const
{
    const char *name = nullptr;
    if (!m_bus || sd_bus_get_unique_name(m_bus, &name) < 0)
        return {};
    return QString::fromUtf8(name);
}

void SdBusConnection::updateWatches()
{
    // Inside sd_bus_process the loop in process() comes back here when done.
    if (!m_bus || m_processing)
        return;
    const int fd = sd_bus_get_fd(m_bus);
    if (fd < 0) {
        fail(fd);
        return;
    }
    const int events = sd_bus_get_events(m_bus);
    if (events < 0) {
        fail(events);
        return;
    }
    // The socket changes while sd-bus tries the addresses of a list in turn.
    if (fd != m_fd)
        watchSocket(fd);
    m_reader->setEnabled(events & POLLIN);
    m_writer->setEnabled(events & POLLOUT);
    // A reply's deadline, or 0 when input is already queued (read during a
    // blocking call) and waits to be dispatched.
    uint64_t until = UINT64_MAX;
    if (sd_bus_get_timeout(m_bus, &until) > 0 && until != UINT64_MAX)
        m_timeout->start(msUntil(until));
    else
        m_timeout->stop();
}

void SdBusConnection::process()
{
    if (!m_bus || m_processing)
        return;
    m_processing = true;
    int r = 0;
    do {
        r = sd_bus_process(m_bus, nullptr);
    } while (r > 0);
    m_processing = false;
    if (r < 0) {
        fail(r);
        return;
    }
    updateWatches();
}

void SdBusConnection::watchSocket(int fd)
{
    retire(m_reader);
    retire(m_writer);
    m_fd = fd;
    m_reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    m_writer->setEnabled(false);
    connect(m_reader, &QSocketNotifier::activated, this, &SdBusConnection::process);
    connect(m_writer, &QSocketNotifier::activated, this, &SdBusConnection::process);
}

void SdBusConnection::fail(int error)
{
    m_error = errorText(error);
    qCWarning(lcSdBus) << "lost the bus connection:" << m_error;
    close();
    Q_EMIT disconnected();
}

void SdBusConnection::close()
{
    retire(m_reader);
    retire(m_writer);
    m_reader = nullptr;
    m_writer = nullptr;
    m_fd = -1;
    m_timeout->stop();
    if (!m_bus)
        return;
    // Closed without flushing: what could not be written at once is dropped
    // rather than waited for. Slots still held keep the closed object alive.
    sd_bus_close(m_bus);
    sd_bus_unref(m_bus);
    m_bus = nullptr;
}
