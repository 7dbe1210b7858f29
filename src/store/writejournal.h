#pragma once

#include "store/recordwrite.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The waiting writes kept on disk while they wait, so that a quit, a crash
// or a kill loses none of them: a small file beside the history, or under
// $XDG_STATE_HOME/farlook/ when the history's folder cannot take it, that
// the next start reads back and writes. Used on the store's thread only.
//
// The file is line-based JSON: a first line {"farlookWaitingWrites":1} (the
// format's version), then one write per line, with its journalID. It is
// replaced whole (a temporary file written without a buffer and checked to
// its last byte, synced, renamed over it, and the folder synced), so it
// holds either the old set or the new one, never a mix or a shorter file,
// and is removed once nothing waits.
class WriteJournal
{
public:
    static constexpr int formatVersion = 1;

    // For the history at `historyPath`; `fallbackFolder` is where it goes
    // when the history's folder cannot take it (empty: the XDG state folder).
    explicit WriteJournal(const QString &historyPath, const QString &fallbackFolder = {});

    // Beside the history, then the fallback.
    QStringList places() const { return {m_beside, m_fallback}; }

    // Puts `writes` in place of what the journal held, beside the history
    // when it can, else in the fallback. The path written, or none with the
    // reasons in `error`. The other place's file is removed.
    std::optional<QString> save(const QList<RecordWrite> &writes, QString *error);

    struct Loaded {
        QList<RecordWrite> writes;
        // The files read.
        QStringList paths;
        // Lines not taken (a damaged file, a partial line, impossible values,
        // the number of another write).
        qsizetype unreadable = 0;
        // Lines of a write read before (the same write in both places):
        // taken once.
        qsizetype copies = 0;
    };
    // Reads both places, the older file's writes first. The lines of a file
    // that cannot be read, or hold what no write holds (seconds negative,
    // endless or longer than two days, instants days after `now`), are kept
    // beside as "<name>.damaged" for a person to look at; a file of a newer
    // format is set aside as "<name>.newer", and anything else than a plain
    // file (a folder, a FIFO, a link) as "<name>.set-aside", unread; a name
    // already taken is never overwritten ("<name>.damaged-2"). A write of
    // the same number in both places, or twice, is taken once: the later
    // file's line for a sum, which may have grown since; a line that gives
    // another write's number is kept aside as a damaged one.
    Loaded load(const QDateTime &now);
    // Removes the journal from both places.
    void remove();

    static QByteArray encode(const QList<RecordWrite> &writes);
    struct Decoded {
        QList<RecordWrite> writes;
        // The lines not taken: unreadable, or of impossible values.
        QByteArrayList rejected;
        // The file is of a later format: then nothing is read.
        bool newer = false;
    };
    // Every write it can read, as of `now` (invalid: any instant is taken).
    static Decoded decode(const QByteArray &bytes, const QDateTime &now = {});

private:
    QString m_beside;
    QString m_fallback;
};
