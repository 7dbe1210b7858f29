#include "app/abruptexitsave.h"

#include "engine/breakengine.h"
#include "tracker/screentimetracker.h"

#include <QLoggingCategory>
#include <QSemaphore>

#include <atomic>
#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcAbruptExit, "org.farlook.Farlook.AbruptExit")

namespace
{
std::atomic<AbruptExitSave *> armed {nullptr};
std::atomic<bool> registered {false};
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
    // The store writes on its own thread, which still runs; the semaphore
    // outlives this frame should the bound pass first.
    auto written = std::make_shared<QSemaphore>();
    m_engine.recordBreakCutShort().then([written] { written->release(); });
    m_tracker.flush().then([written] { written->release(); });
    if (!written->tryAcquire(2, writeBoundMs))
        qCWarning(lcAbruptExit) << "the history was not written within" << writeBoundMs << "ms";
}
