/*
 * Tracks which applications are playing or recording audio through a PulseAudio client that runs
 * on libpulse's own thread. Impl's callbacks keep two maps from stream index to app id and corked
 * flag; an initial listing fills them and subscription events keep them current. snapshot() reads
 * the maps under a mutex from the caller's thread. A lost or failed connection clears the maps and
 * arms a timer that reconnects after the retry interval, with no limit on attempts.
 */
#include "platform/linux/pulse/pulseaudioactivitysource.h"

#include "platform/desktopentryresolver.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <pulse/pulseaudio.h>

Q_LOGGING_CATEGORY(lcPulse, "org.farlook.Farlook.AudioActivity")

namespace
{

struct Stream {
    QString appId;
    bool corked = false;
};

// Returns an empty string when the key is absent; appIdFor passes that on as unknown.
QString property(const pa_proplist *list, const char *key)
{
    const char *value = pa_proplist_gets(list, key);
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

// Everything below runs on the libpulse thread with the main loop locked,
// except the constructor, destructor and snapshot().
struct PulseAudioActivitySource::Impl {
    const DesktopEntryResolver &resolver;
    const QByteArray server;
    // Converted once to microseconds; for example, 500 ms becomes 500000.
    const pa_usec_t retryInterval;
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    // Created on the first failure and then reused: failed() arms it and onRetry disarms it.
    pa_time_event *retry = nullptr;
    // The try under way has failed (libpulse may say so twice).
    bool tryFailed = false;
    // Cleared once a connection becomes ready, so the next loss is logged again.
    bool loggedUnavailable = false;

    mutable QMutex mutex; // guards the three fields below
    // Reported as snapshot().isSupported.
    bool ready = false;
    QHash<uint32_t, Stream> playback; // sink inputs by index
    QHash<uint32_t, Stream> recording; // source outputs by index

    Impl(const DesktopEntryResolver &r, const QString &s, std::chrono::milliseconds interval)
        : resolver(r)
        , server(s.toUtf8())
        , retryInterval(pa_usec_t(interval.count()) * PA_USEC_PER_MSEC)
    {
    }

    pa_mainloop_api *api() const { return pa_threaded_mainloop_get_api(loop); }

    QString appIdFor(const pa_proplist *list) const
    {
        // If the stream gives no binary, the pid's /proc exe link is read and its last component
        // kept, so /usr/bin/foo becomes foo. An unreadable link gives an empty name.
        QString binary = property(list, PA_PROP_APPLICATION_PROCESS_BINARY);
        if (binary.isEmpty()) {
            const QString pid = property(list, PA_PROP_APPLICATION_PROCESS_ID);
            if (!pid.isEmpty())
                binary = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                             .symLinkTarget()
                             .section(u'/', -1);
        }
        // The portal app id may be empty; the resolver gets both values either way.
        return resolver.appIdForAudioStream(
            property(list, "pipewire.access.portal.app_id"), binary);
    }

    void connect()
    {
        // Reset so that the first failure of this try is acted on.
        tryFailed = false;
        context = pa_context_new(api(), "Farlook");
        // The state callback is the only route to ready or failed for this context.
        pa_context_set_state_callback(context, &Impl::onState, this);
        // No server named: libpulse finds it as every client does
        // ($PULSE_SERVER, the X11 root window's PULSE_SERVER, client.conf's
        // default-server, then the local sockets). Without one the context
        // fails and the retry below tries again. (Asked to wait for one
        // instead, libpulse follows the session bus on a connection of its
        // own, whose blocking calls hold the loop's lock for as long as the
        // bus does not answer.)
        if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                PA_CONTEXT_NOAUTOSPAWN, nullptr)
            < 0)
            failed();
    }

    void disconnect()
    {
        if (!context)
            return;
        // The callbacks are cleared first so that the teardown cannot reach failed() or onEvent
        // for a context being freed.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    void failed()
    {
        if (tryFailed)
            return;
        tryFailed = true;
        {
            // Without this, streams from a lost connection would stay in every snapshot.
            QMutexLocker lock(&mutex);
            ready = false;
            playback.clear();
            recording.clear();
        }
        if (!loggedUnavailable)
            qCInfo(lcPulse) << "no sound server; per-application audio activity is unavailable";
        loggedUnavailable = true;
        if (!retry)
            retry = api()->time_new(api(), nullptr, &Impl::onRetry, this);
        timeval when;
        // Rearmed relative to now; with a 2000 ms interval, the next try starts two seconds after
        // this failure.
        api()->time_restart(retry, pa_timeval_add(pa_gettimeofday(&when), retryInterval));
    }

    static void onRetry(pa_mainloop_api *, pa_time_event *event, const timeval *, void *userdata)
    {
        auto *self = static_cast<Impl *>(userdata);
        self->api()->time_restart(event, nullptr); // disarm until the next failure
        // The old context is freed before a new one is made, so at most one is live.
        self->disconnect();
        self->connect();
    }

    static void onState(pa_context *context, void *userdata)
    {
        auto *self = static_cast<Impl *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            {
                QMutexLocker lock(&self->mutex);
                self->ready = true;
            }
            self->loggedUnavailable = false;
            // Subscribing before listing means a stream created during the listing still gets its
            // own event. A stream seen twice is simply inserted again under the same index.
            pa_context_set_subscribe_callback(context, &Impl::onEvent, self);
            const auto mask = pa_subscription_mask_t(
                PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT);
            // Each operation is unreffed at once; results arrive only through the callbacks.
            unrefOperation(pa_context_subscribe(context, mask, nullptr, nullptr));
            unrefOperation(
                pa_context_get_sink_input_info_list(context, &Impl::onPlaybackInfo, self));
            unrefOperation(
                pa_context_get_source_output_info_list(context, &Impl::onRecordingInfo, self));
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // A terminated context counts as a loss too; disconnect() clears this callback first,
            // so its own teardown never gets here.
            self->failed();
            break;
        default:
            break;
        }
    }

    static void unrefOperation(pa_operation *operation)
    {
        if (operation)
            pa_operation_unref(operation);
    }

    static void onEvent(
        pa_context *context, pa_subscription_event_type_t type, uint32_t index, void *userdata)
    {
        auto *self = static_cast<Impl *>(userdata);
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const bool isPlayback = facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT;
        if (!isPlayback && facility != PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT)
            return;
        // NEW and CHANGE events both refetch the one stream, and the insert replaces any older
        // entry with that index.
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
            QMutexLocker lock(&self->mutex);
            (isPlayback ? self->playback : self->recording).remove(index);
            return;
        }
        if (isPlayback)
            unrefOperation(
                pa_context_get_sink_input_info(context, index, &Impl::onPlaybackInfo, self));
        else
            unrefOperation(
                pa_context_get_source_output_info(context, index, &Impl::onRecordingInfo, self));
    }

    static void onPlaybackInfo(
        pa_context *, const pa_sink_input_info *info, int eol, void *userdata)
    {
        // The list callback fires once more with eol set and no info to mark the end.
        if (eol || !info)
            return;
        auto *self = static_cast<Impl *>(userdata);
        // The corked flag marks a paused stream; snapshot() leaves those out.
        const Stream stream {self->appIdFor(info->proplist), info->corked != 0};
        QMutexLocker lock(&self->mutex);
        self->playback.insert(info->index, stream);
    }

    static void onRecordingInfo(
        pa_context *, const pa_source_output_info *info, int eol, void *userdata)
    {
        if (eol || !info)
            return;
        auto *self = static_cast<Impl *>(userdata);
        const Stream stream {self->appIdFor(info->proplist), info->corked != 0};
        QMutexLocker lock(&self->mutex);
        self->recording.insert(info->index, stream);
    }
};

PulseAudioActivitySource::PulseAudioActivitySource(const DesktopEntryResolver &resolver,
    std::chrono::milliseconds retryInterval, const QString &server)
    : d(std::make_unique<Impl>(resolver, server, retryInterval))
{
    // If no loop can be started, d->loop stays null, and snapshot() reports no support with empty
    // sets.
    d->loop = pa_threaded_mainloop_new();
    if (!d->loop || pa_threaded_mainloop_start(d->loop) < 0) {
        if (d->loop)
            pa_threaded_mainloop_free(d->loop);
        d->loop = nullptr;
        qCWarning(lcPulse) << "could not start the sound server client; per-application audio "
                              "activity is unavailable";
        return;
    }
    // The loop's lock must be held to touch the context from outside the loop's thread.
    pa_threaded_mainloop_lock(d->loop);
    d->connect();
    pa_threaded_mainloop_unlock(d->loop);
}

PulseAudioActivitySource::~PulseAudioActivitySource()
{
    if (!d->loop)
        return;
    // Stopping joins the loop's thread, so no callback can run during the teardown below.
    pa_threaded_mainloop_stop(d->loop);
    // The loop's thread is gone: tear down without locking.
    if (d->retry)
        d->api()->time_free(d->retry);
    d->disconnect();
    pa_threaded_mainloop_free(d->loop);
}

AudioActivitySnapshot PulseAudioActivitySource::snapshot() const
{
    // The same mutex as the callbacks use, so the maps are read while no callback is changing
    // them.
    QMutexLocker lock(&d->mutex);
    AudioActivitySnapshot result;
    result.isSupported = d->ready;
    const auto collect = [](const QHash<uint32_t, Stream> &streams, QSet<QString> &into) {
        for (const Stream &stream : streams) {
            // Corked streams and streams without an app id are skipped; several streams of one app
            // collapse into one set entry.
            if (!stream.corked && !stream.appId.isEmpty())
                into.insert(stream.appId);
        }
    };
    collect(d->playback, result.usingOutput);
    collect(d->recording, result.usingInput);
    return result;
}
