#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The login item as the panes see it. The app shell implements it over the
// autostart entry; tests use a scripted one. Main thread.
class LoginItemService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the login item is registered now, read afresh.
    virtual bool isEnabled() const = 0;
    // Registers (true) or unregisters (false). Nothing on success, else the
    // message to show ("Couldn't update the login item: " and the reason).
    virtual std::optional<QString> set(bool enabled) = 0;
};

// The "Launch at login" switch of the Timing pane and the onboarding's cadence
// page: view state made when the pane is built, starting from the service's
// real state. Turning it registers or unregisters at once; after a failure it
// shows the error and the service's real state, without calling the service a
// second time. A success clears an earlier error. Main thread.
class LoginItemSwitch : public QObject
{
    Q_OBJECT
    // Set once by the view that builds the switch; the state is read from it then.
    Q_PROPERTY(LoginItemService *service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY isOnChanged)
    // The latest call's error, empty after a success or before any call.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit LoginItemSwitch(QObject *parent = nullptr);

    LoginItemService *service() const { return m_service; }
    void setService(LoginItemService *service);

    bool isOn() const { return m_isOn; }
    // The user's flip: a value equal to the shown one does nothing.
    void setOn(bool on);
    QString error() const { return m_error; }

Q_SIGNALS:
    void serviceChanged();
    void isOnChanged();
    void errorChanged();

private:
    void showOn(bool on);
    void showError(const QString &error);

    LoginItemService *m_service = nullptr;
    bool m_isOn = false;
    QString m_error;
};
