#pragma once

#include "platform/openfiles.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Where the writes that wait for the history stand, in one place: how the
// last try to write them ended, what their journal on disk holds of them,
// and what became of an earlier run's journal. Owned by the HistoryDatabase
// and changed on its thread only.
struct WaitingState {
    // The last writeWaiting() stopped at its bound with writes left that
    // the history takes: a long backlog (a large journal) written a step at
    // a time.
    bool stepping = false;

    // The journal as last kept, while one is: where, and which file, so
    // one removed or replaced since (a link put there) is kept again.
    struct Kept {
        QString path;
        std::optional<FileIdentity> file;
    };
    std::optional<Kept> journal;
    // What the journal lacks of what waits: nothing, seconds alone (kept
    // again within seconds), or a break, a pause or a task change (kept at
    // once).
    enum class Lag { None, Seconds, Events };
    Lag lag = Lag::None;
    // Writes, and breaks among them, that came since the journal was last
    // kept: what a stop now would lose.
    qsizetype unkeptWrites = 0;
    qsizetype unkeptBreaks = 0;
    // The journal could not be kept, and the log said so; said again when
    // a break, a pause or a task change joins what it lacks.
    bool saidCannotKeep = false;

    // An earlier run's journal was read (or there was none).
    bool earlierJournalRead = false;
    // JournalLineTaken may hold numbers of journal lines, to be emptied
    // once no journal is left that could be read again.
    bool lineNumbersHeld = false;
    // The writes were given up (the history can only be read): the journal
    // stays on disk for a run that can write them.
    bool journalStaysForLaterRun = false;

    // The journal on disk holds every waiting write (or none waits and
    // none is kept).
    bool journalHoldsAll() const { return journal && lag == Lag::None; }
};
