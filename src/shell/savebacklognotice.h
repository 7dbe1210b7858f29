#pragma once

#include "store/savebacklog.h"

#include <QObject>
#include <QString>

class FarlookStore;

// The one line every view that shows the history (the Screen Time and Breaks
// tabs, the tray popover) puts up while the history cannot take what was
// recorded: why, how many breaks wait, and that they will be saved. Shown
// while any write waits, gone once the last one lands. Follows the store's
// backlog as the store reports it. Made by the application delegate for the
// whole run and reached from QML as the SaveBacklogNotice singleton; main
// thread.
class SaveBacklogNotice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    // `store` may be absent (no history): the line never shows then.
    explicit SaveBacklogNotice(FarlookStore *store, QObject *parent = nullptr);

    bool shown() const { return m_backlog.waitingWrites > 0; }
    QString text() const { return m_text; }

    // The store's latest backlog; `changed` follows only when the line differs.
    void show(const SaveBacklog &backlog);

    // The line for a backlog, "" when nothing waits.
    static QString line(const SaveBacklog &backlog);

Q_SIGNALS:
    void changed();

private:
    SaveBacklog m_backlog;
    QString m_text;
};
