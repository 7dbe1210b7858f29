#include "app/abruptexitsave.h"

#include "engine/breakengine.h"
#include "store/quitbounds.h"
#include "tracker/screentimetracker.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QList>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcAbruptExit, "org.farlook.Farlook.AbruptExit")

namespace
{
std::atomic<AbruptExitSave *> armed {nullptr};
std::atomic<bool> registered {false};
// How often the save looks at the store's progress while it waits.
constexpr int pollMs = 5;
} // namespace

AbruptExitSave::AbruptExitSave(BreakEngine &engine, ScreenTimeTracker &tracker)
    : m_engine(engine)
    , m_tracker(tracker)
{
    armed = this;
    if (!registered.exchange(true))
        std::atexit(&AbruptExitSave::onExit);
}

AbruptExitSave::~AbruptExitSave()
{
    armed = nullptr;
}

void AbruptExitSave::onExit()
{
    if (AbruptExitSave *save = armed.exchange(nullptr))
        save->save();
}

void AbruptExitSave::save()
{
    qCWarning(lcAbruptExit) << "the process ends without a quit; writing what it holds";
    // Both futures are the store's own and finish on its thread, which still
    // runs; there is no event loop to take an answer here, so their ends are
    // looked at until the bound passes.
    const QList<QFuture<void>> writes {m_engine.recordBreakCutShort(), m_tracker.flush()};
    const QDeadlineTimer bound(QuitBounds::abruptExitWrite);
    const auto written = [&writes] {
        return std::all_of(writes.cbegin(), writes.cend(),
            [](const QFuture<void> &write) { return write.isFinished(); });
    };
    while (!written() && !bound.hasExpired())
        QThread::msleep(pollMs);
    if (!written())
        qCWarning(lcAbruptExit) << "the history was not written within"
                                << QuitBounds::abruptExitWrite.count() << "ms";
}
