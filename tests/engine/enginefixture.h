#pragma once

#include "config/settings.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeaudioactivitysource.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/fakenotifier.h"
#include "platform/fake/fakescreenlocker.h"
#include "platform/fake/fakesessionevents.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "store/farlookstore.h"
#include "support/logcapture.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const BreakState &state, std::ostream *os)
{
    *os << QMetaEnum::fromType<BreakState::Kind>().valueToKey(int(state.kind()));
    if (state.endsAt().isValid())
        *os << "(" << state.endsAt().toString(Qt::ISODateWithMs).toStdString() << ")";
    if (state.isPaused())
        *os << "(" << state.pauseReasonName().toStdString() << ")";
}

// An engine over the fake platform (clock, ticker, idle source, workspace,
// audio, session events, notifier, screen locker) with settings in a
// temporary file; openStore() adds a real history store in a temporary
// folder. Settings written before make() shape the first config.
class EngineFixture : public ::testing::Test
{
protected:
    // A wall-clock time in the test run's zone (Europe/Berlin), as UTC.
    static QDateTime localTime(int y, int m, int d, int h, int min, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
    }

    void make()
    {
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        services.idleSource = &idle;
        services.workspace = &workspace;
        services.audio = &audio;
        services.sessionEvents = {&sessionEvents};
        services.notifier = &notifier;
        services.screenLocker = &screenLocker;
        services.store = store.get();
        services.isApplicationActive = [this] { return applicationActive; };
        services.displayCount = [this] { return displays; };
        extendServices(services);
        engine = std::make_unique<BreakEngine>(services);
    }
    virtual void extendServices(BreakEngineServices &) { }

    // Moves the clock by `seconds` and ticks at the new time.
    void step(double seconds)
    {
        clock.advance(seconds);
        engine->tick(clock.now());
    }
    QDateTime at(double secondsFromNow) const
    {
        return clock.now().addMSecs(qint64(secondsFromNow * 1000));
    }
    template<typename T> void set(const SettingKey<T> &key, const QVariant &value)
    {
        Settings::setRawValue(key, value);
    }

    void openStore()
    {
        store = FarlookStore::make(settings.dir() + QStringLiteral("/Farlook.sqlite"));
        ASSERT_TRUE(store);
    }
    // Waits for the store's worker to run everything queued so far.
    template<typename T> static T await(QFuture<T> future)
    {
        future.waitForFinished();
        return future.result();
    }

    TempSettings settings;
    FakeClock clock {localTime(2026, 5, 4, 9, 0)}; // a Monday
    FakeTicker ticker;
    FakeIdleSource idle;
    FakeWorkspace workspace;
    FakeAudioActivitySource audio;
    FakeSessionEvents sessionEvents;
    FakeNotifier notifier;
    FakeScreenLocker screenLocker;
    bool applicationActive = false;
    qint64 displays = 2;
    std::unique_ptr<FarlookStore> store;
    LogCapture log {"org.farlook.Farlook.BreakEngine"};
    std::unique_ptr<BreakEngine> engine;
};
