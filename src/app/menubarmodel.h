#pragma once

#include "app/footeritem.h"
#include "app/menubarcontent.h"

#include <QObject>
#include <QVariantList>

#include <functional>

#include <optional>

class AppRouter;
class BreakEngine;
class Clock;
class FarlookStore;
class SceneWindows;

// The popover's view-model: every text, figure and enabled state it shows
// (MenuBarContent, recomputed whenever the engine, today's screen time or the
// active task change, announced only when something differs), the quick
// actions deciding from the engine's state at the moment of the tap, the
// active-task lookup and the footer's navigation. Owned by the application
// delegate for the whole run and reached from QML as the MenuBarModel
// singleton; main thread.
class MenuBarModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double ringRemaining READ ringRemaining NOTIFY contentChanged)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY contentChanged)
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
        FarlookStore *store = nullptr; // may be absent: no active task then
        AppRouter *router = nullptr;
        SceneWindows *scenes = nullptr;
        const Clock *clock = nullptr;
        // Today's active screen time in seconds, read at each refresh (every tick).
        std::function<double()> todayActiveSeconds;
    };

    explicit MenuBarModel(const Services &services, QObject *parent = nullptr);

    const MenuBarContent &content() const { return m_content; }
    double ringRemaining() const { return m_content.ringRemaining; }
    QString ringLabel() const { return m_content.ringLabel; }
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

    // Whether the popover is on screen: coming on screen forgets the last
    // active task and looks it up again; while shown each completed break
    // looks it up once more.
    void setShown(bool shown);
    // Looks Settings::activeTaskID up among the store's tasks and publishes
    // the title to the engine. Never changes the stored identifier.
    void loadActiveTask();

signals:
    void contentChanged();
    // A destination was opened; the popover closes.
    void navigated();
    // The quit button; the delegate runs its termination path.
    void quitRequested();

private:
    void refresh();
    MenuBarInputs inputs() const;

    Services m_services;
    MenuBarContent m_content;
    std::optional<MenuBarInputs::Task> m_activeTask;
    bool m_shown = false;
};
