#pragma once

#include "platform/notifier.h"

#include <QList>

// Records every posted notification.
class FakeNotifier final : public Notifier
{
public:
    struct Posted {
        QString title;
        QString body;
        bool withSound = false;
        bool operator==(const Posted &) const = default;
    };

    void post(const QString &title, const QString &body, bool withSound) override
    {
        m_posted.append({title, body, withSound});
    }
    void requestAuthorization() override { m_authorizationRequested = true; }
    bool wasAuthorizationRequested() const override { return m_authorizationRequested; }

    const QList<Posted> &posted() const { return m_posted; }

private:
    QList<Posted> m_posted;
    bool m_authorizationRequested = false;
};
