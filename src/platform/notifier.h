#pragma once

#include <QString>

// Posts desktop notifications. Every post is a new notification (never
// replacing an earlier one); delivery failures are not reported back.
class Notifier
{
public:
    virtual ~Notifier() = default;
    // Shows a notification now; `withSound` asks for the desktop's default
    // notification sound.
    virtual void post(const QString &title, const QString &body, bool withSound) = 0;
    // Desktop notifications need no permission here; this only records that
    // the question was asked, so callers' once-only logic behaves the same.
    virtual void requestAuthorization() = 0;
    virtual bool wasAuthorizationRequested() const = 0;
};
