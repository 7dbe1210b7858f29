/*
 * Turns the store's backlog reports into one notice line and a shown flag for views. The
 * constructor subscribes to the store and shows its current backlog. Each later report goes
 * through show(), which builds the line with line() and emits changed only when the line or the
 * shown state moves.
 */
#include "shell/savebacklognotice.h"

#include "store/farlookstore.h"

namespace
{

// Why the history cannot take writes, as the person knows the place: "" when
// the store could not name it.
QString reason(SaveBacklog::Cause cause)
{
    // Cases with no place to name give an empty reason, which line() turns into the head without a
    // colon.
    switch (cause) {
    case SaveBacklog::Cause::DiskFull:
        return QStringLiteral("the disk is full");
    case SaveBacklog::Cause::Locked:
        return QStringLiteral("another program is holding it");
    case SaveBacklog::Cause::FolderMissing:
        return QStringLiteral("its folder is missing");
    case SaveBacklog::Cause::ReadOnly:
        return QStringLiteral("it is read-only");
    case SaveBacklog::Cause::None:
    case SaveBacklog::Cause::Other:
        break;
    }
    return {};
}

QString waitingBreaks(qint64 breaks)
{
    // Zero or a negative count names no number; a count of 3 gives "3 breaks are waiting and will
    // be saved."
    if (breaks <= 0)
        return QStringLiteral("Recent activity is waiting and will be saved.");
    if (breaks == 1)
        return QStringLiteral("1 break is waiting and will be saved.");
    return QStringLiteral("%1 breaks are waiting and will be saved.").arg(breaks);
}

} // namespace

SaveBacklogNotice::SaveBacklogNotice(FarlookStore *store, QObject *parent)
    : QObject(parent)
{
    if (!store)
        return;
    store->setBacklogObserver(this, [this](const SaveBacklog &backlog) { show(backlog); });
    show(store->backlog());
}

void SaveBacklogNotice::show(const SaveBacklog &backlog)
{
    const QString text = line(backlog);
    // shown() reads m_backlog, so its old value has to be taken before m_backlog is replaced.
    const bool wasShown = shown();
    m_backlog = backlog;
    if (text == m_text && wasShown == shown())
        return;
    m_text = text;
    emit changed();
}

QString SaveBacklogNotice::line(const SaveBacklog &backlog)
{
    if (backlog.waitingWrites <= 0)
        return {};
    const QString why = reason(backlog.cause);
    const QString head = why.isEmpty()
        ? QStringLiteral("History can't be saved right now.")
        : QStringLiteral("History can't be saved right now: %1.").arg(why);
    return head + QLatin1Char(' ') + waitingBreaks(backlog.waitingBreaks);
}
