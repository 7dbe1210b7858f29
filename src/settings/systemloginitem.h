#pragma once

#include "settings/loginitemswitch.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The login item of this computer: the XDG autostart entry that LaunchAtLogin
// writes. Read afresh on every question, so the switches show the real state.
// Main thread.
class SystemLoginItem : public LoginItemService
{
    Q_OBJECT
    QML_ELEMENT
public:
    using LoginItemService::LoginItemService;

    bool isEnabled() const override;
    std::optional<QString> set(bool enabled) override;
};
