#pragma once

#include <QObject>
#include <QString>

// The settings as typed QML properties: one property per key a view binds
// to, reading and writing through Settings with the key's own type, default
// and bounds. Each NOTIFY fires when its key changes, whoever wrote it, so a
// view redraws after a write from C++, another view or the engine. Owned by
// whoever registers it for QML; main thread. Add a key here when a view
// needs it.
class SettingsProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE
            setHasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(double workIntervalSeconds READ workIntervalSeconds WRITE setWorkIntervalSeconds
            NOTIFY workIntervalSecondsChanged)
    Q_PROPERTY(double breakDurationSeconds READ breakDurationSeconds WRITE setBreakDurationSeconds
            NOTIFY breakDurationSecondsChanged)
    Q_PROPERTY(double longBreakDurationSeconds READ longBreakDurationSeconds WRITE
            setLongBreakDurationSeconds NOTIFY longBreakDurationSecondsChanged)
    Q_PROPERTY(qint64 longBreakEvery READ longBreakEvery WRITE setLongBreakEvery NOTIFY
            longBreakEveryChanged)
    Q_PROPERTY(double preBreakWarningLeadSeconds READ preBreakWarningLeadSeconds WRITE
            setPreBreakWarningLeadSeconds NOTIFY preBreakWarningLeadSecondsChanged)
    // Why changes cannot be saved, empty while they can (see Settings::saveError).
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
public:
    explicit SettingsProperties(QObject *parent = nullptr);

    bool hasCompletedOnboarding() const;
    void setHasCompletedOnboarding(bool done);
    double workIntervalSeconds() const;
    void setWorkIntervalSeconds(double seconds);
    double breakDurationSeconds() const;
    void setBreakDurationSeconds(double seconds);
    double longBreakDurationSeconds() const;
    void setLongBreakDurationSeconds(double seconds);
    qint64 longBreakEvery() const;
    void setLongBreakEvery(qint64 count);
    double preBreakWarningLeadSeconds() const;
    void setPreBreakWarningLeadSeconds(double seconds);
    QString saveError() const;

Q_SIGNALS:
    void hasCompletedOnboardingChanged();
    void workIntervalSecondsChanged();
    void breakDurationSecondsChanged();
    void longBreakDurationSecondsChanged();
    void longBreakEveryChanged();
    void preBreakWarningLeadSecondsChanged();
    void saveErrorChanged();

private:
    void notifyKey(const QString &key);
};
