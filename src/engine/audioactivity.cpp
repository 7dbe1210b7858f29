#include "engine/audioactivity.h"

#include "platform/audioactivitysource.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAudioActivity, "org.farlook.Farlook.AudioActivity")

AudioActivity AudioActivity::current(const AudioActivitySource *source)
{
    const AudioActivitySnapshot snapshot = source ? source->snapshot() : AudioActivitySnapshot {};
    if (!snapshot.isSupported) {
        qCDebug(lcAudioActivity) << "per-process audio objects are unavailable on this system";
        return unsupported();
    }
    return {snapshot.usingInput, snapshot.usingOutput, true};
}
