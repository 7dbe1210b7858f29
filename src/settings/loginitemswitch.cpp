#include "settings/loginitemswitch.h"

LoginItemSwitch::LoginItemSwitch(QObject *parent)
    : QObject(parent)
{
}

void LoginItemSwitch::setService(LoginItemService *service)
{
    if (service == m_service)
        return;
    m_service = service;
    emit serviceChanged();
    // Reading the state is not a change of the switch: nothing is registered.
    showOn(m_service && m_service->isEnabled());
}

void LoginItemSwitch::setOn(bool on)
{
    if (on == m_isOn || !m_service)
        return;
    showOn(on);
    const std::optional<QString> failure = m_service->set(on);
    showError(failure.value_or(QString()));
    // The switch goes back to what is really registered; that move is ours,
    // not the user's, so it calls nothing.
    if (failure)
        showOn(m_service->isEnabled());
}

void LoginItemSwitch::showOn(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    emit isOnChanged();
}

void LoginItemSwitch::showError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
