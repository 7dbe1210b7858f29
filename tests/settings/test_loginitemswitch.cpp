/*
 * Tests LoginItemSwitch against a scripted LoginItemService that records each set call and can be
 * made to fail. The switch takes its first state from isEnabled and does not call set for it. When
 * set fails, the switch shows the error and returns to the service's real state. A request for the
 * state it already has makes no call, and without a service setOn changes nothing.
 */
#include "settings/loginitemswitch.h"
#include "support/qtprinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// A login item whose registration fails while `failing` is set, recording every call.
class ScriptedLoginItem : public LoginItemService
{
public:
    bool isEnabled() const override { return registered; }
    // Returns an error text on failure and nullopt on success; a failure leaves registered
    // unchanged, so isEnabled still reports the real state.
    std::optional<QString> set(bool enabled) override
    {
        // Recorded before the failing check, so failed attempts are counted too.
        calls << enabled;
        if (failing)
            return QStringLiteral("Couldn't update the login item: Permission denied");
        registered = enabled;
        return std::nullopt;
    }

    bool registered = false;
    bool failing = false;
    QList<bool> calls;
};

} // namespace

TEST(LoginItemSwitch, StartsFromTheRealStateWithoutCalling)
{
    for (bool registered : {false, true}) {
        ScriptedLoginItem service;
        service.registered = registered;
        LoginItemSwitch toggle;
        toggle.setService(&service);
        EXPECT_EQ(toggle.isOn(), registered);
        EXPECT_TRUE(service.calls.isEmpty());
        EXPECT_TRUE(toggle.error().isEmpty());
    }
}

TEST(LoginItemSwitch, FailureShowsTheErrorAndTheRealStateWithoutASecondCall)
{
    ScriptedLoginItem service;
    LoginItemSwitch toggle;
    toggle.setService(&service);
    QSignalSpy flips(&toggle, &LoginItemSwitch::isOnChanged);

    service.failing = true;
    toggle.setOn(true);
    // Exactly one call: the revert after the failure comes from reading the state again, not from
    // a second set.
    EXPECT_EQ(service.calls, (QList<bool> {true}));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggle.error(), "Couldn't update the login item: Permission denied");
    EXPECT_EQ(flips.size(), 2) << "on, then back to the real state";

    service.failing = false;
    toggle.setOn(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(service.registered);
    EXPECT_TRUE(toggle.error().isEmpty()) << "a success clears the earlier message";

    toggle.setOn(true);
    EXPECT_EQ(service.calls, (QList<bool> {true, true})) << "no flip, no call";
    toggle.setOn(false);
    EXPECT_FALSE(service.registered);
    EXPECT_EQ(service.calls, (QList<bool> {true, true, false}));
}

TEST(LoginItemSwitch, WithoutAServiceNothingHappens)
{
    LoginItemSwitch toggle;
    // With no service there is nothing to register, so isOn stays false.
    toggle.setOn(true);
    EXPECT_FALSE(toggle.isOn());
}
