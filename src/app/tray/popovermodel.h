#pragma once

#include "app/tray/footeritem.h"
#include "app/tray/popovercontent.h"

#include <QObject>
#include <QVariantList>

class ActiveTask;
class AppRouter;
class BreakEngine;
class Clock;
class SceneWindows;
class ScreenTimeTracker;

// The popover's view-model: every text, figure and enabled state it shows
// (PopoverContent, recomputed whenever the engine, today's screen time or the
// active task change, announced only when something differs), the quick
// actions deciding from the engine's state at the moment of the tap, when to
// look the active task up and the footer's navigation. Owned by the application
// delegate for the whole run and reached from QML as the PopoverModel
// singleton; main thread.
class PopoverModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double ringRemaining READ ringRemaining NOTIFY contentChanged)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY contentChanged)
    Q_PROPERTY(QString ringSpokenLabel READ ringSpokenLabel NOTIFY contentChanged)
    Q_PROPERTY(QString headerEyebrow READ headerEyebrow NOTIFY contentChanged)
    Q_PROPERTY(QString headerValue READ headerValue NOTIFY contentChanged)
    Q_PROPERTY(QString headerCaption READ headerCaption NOTIFY contentChanged)
    Q_PROPERTY(QString cycleText READ cycleText NOTIFY contentChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY contentChanged)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY contentChanged)
    Q_PROPERTY(bool secondaryEnabled READ secondaryEnabled NOTIFY contentChanged)
    Q_PROPERTY(QString tertiaryTitle READ tertiaryTitle NOTIFY contentChanged)
    Q_PROPERTY(double completionRate READ completionRate NOTIFY contentChanged)
    Q_PROPERTY(QString completedText READ completedText NOTIFY contentChanged)
    Q_PROPERTY(QString screenTimeText READ screenTimeText NOTIFY contentChanged)
    Q_PROPERTY(QString skippedText READ skippedText NOTIFY contentChanged)
    Q_PROPERTY(bool hasActiveTask READ hasActiveTask NOTIFY contentChanged)
    Q_PROPERTY(QString activeTaskTitle READ activeTaskTitle NOTIFY contentChanged)
    Q_PROPERTY(QString activeTaskCount READ activeTaskCount NOTIFY contentChanged)
    // [{ item, title }] for the five destinations, in order.
    Q_PROPERTY(QVariantList footerDestinations READ footerDestinations CONSTANT)
    Q_PROPERTY(QString quitTitle READ quitTitle CONSTANT)

public:
    struct Services {
        BreakEngine *engine = nullptr;
        ActiveTask *activeTask = nullptr;
        ScreenTimeTracker *tracker = nullptr; // may be absent: no screen time then
        AppRouter *router = nullptr;
        SceneWindows *scenes = nullptr;
        const Clock *clock = nullptr;
    };

    explicit PopoverModel(const Services &services, QObject *parent = nullptr);

    const PopoverContent &content() const { return m_content; }
    double ringRemaining() const { return m_content.ringRemaining; }
    QString ringLabel() const { return m_content.ringLabel; }
    QString ringSpokenLabel() const { return m_content.ringSpokenLabel; }
    QString headerEyebrow() const { return m_content.headerEyebrow; }
    QString headerValue() const { return m_content.headerValue; }
    QString headerCaption() const { return m_content.headerCaption; }
    QString cycleText() const { return m_content.cycleText; }
    QString primaryTitle() const { return m_content.primaryTitle; }
    QString secondaryTitle() const { return m_content.secondaryTitle; }
    bool secondaryEnabled() const { return m_content.secondaryEnabled; }
    QString tertiaryTitle() const { return m_content.tertiaryTitle; }
    double completionRate() const { return m_content.completionRate; }
    QString completedText() const { return m_content.completedText; }
    QString screenTimeText() const { return m_content.screenTimeText; }
    QString skippedText() const { return m_content.skippedText; }
    bool hasActiveTask() const { return m_content.hasActiveTask; }
    QString activeTaskTitle() const { return m_content.activeTaskTitle; }
    QString activeTaskCount() const { return m_content.activeTaskCount; }
    QVariantList footerDestinations() const;
    QString quitTitle() const { return FooterItems::title(FooterItem::quit); }

    // Pause, or Resume while paused.
    Q_INVOKABLE void tapPrimary();
    // Snooze when allowed, else skip the next break; nothing while paused.
    Q_INVOKABLE void tapSecondary();
    // End Break (a skip) during a break, else Break Now.
    Q_INVOKABLE void tapTertiary();
    // A footer button, by raw value; unknown text is ignored with a warning.
    Q_INVOKABLE void perform(const QString &item);
    void perform(FooterItem item);
    // Escape in the popover: it closes and the keyboard goes back where it was.
    Q_INVOKABLE void close();

    // Whether the popover is on screen (or about to be built for it): the
    // content is kept current only then, and is brought up to date on
    // coming on screen. Coming on screen also forgets the last active task
    // and looks it up again; while shown each completed break looks it up
    // once more.
    void setShown(bool shown);

signals:
    void contentChanged();
    // A destination was opened; the popover closes.
    void navigated();
    // The quit button; the delegate runs its termination path.
    void quitRequested();
    void closeRequested();

private:
    void refresh();
    PopoverInputs inputs() const;

    Services m_services;
    PopoverContent m_content;
    bool m_shown = false;
};
