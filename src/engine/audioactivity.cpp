/*
 * Takes one snapshot from the source and returns its input and output sets as supported, or
 * unsupported when there is no source or the snapshot has no per-application information.
 */
#include "engine/audioactivity.h"

#include "platform/audioactivitysource.h"

AudioActivity AudioActivity::current(const AudioActivitySource *source)
{
    const AudioActivitySnapshot snapshot = source ? source->snapshot() : AudioActivitySnapshot {};
    if (!snapshot.isSupported)
        return unsupported();
    return {snapshot.usingInput, snapshot.usingOutput, true};
}
