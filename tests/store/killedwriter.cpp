// Child process of the crash test: streams writes into the history at argv[1]
// through FarlookStore, keeping several in flight, and prints one line to
// stdout for each write whose future has finished ("<kind> <round> <n>"), so
// the parent knows which writes had returned when it kills this process.
#include "platform/continueon.h"
#include "store/farlookstore.h"

#include <QCoreApplication>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace
{

constexpr int inFlight = 8;
constexpr int maximumWrites = 1000000;

class Writer
{
public:
    Writer(FarlookStore &store, int round)
        : m_store(store)
        , m_round(round)
    {
    }

    void startNext()
    {
        if (m_next >= maximumWrites) {
            QCoreApplication::quit();
            return;
        }
        const int n = m_next++;
        const QDateTime day = QDate(2025, 3, 1 + n % 5).startOfDay().toUTC();
        const QDateTime startedAt = day.addSecs(3600).addMSecs(qint64(m_round) * 10000000 + n);
        const char *kind = nullptr;
        QFuture<void> done;
        switch (n % 4) {
        case 0:
            kind = "break";
            done = QFuture<void>(m_store.recordBreak(startedAt, 20, 20, n % 8 == 0,
                BreakOutcome::completed, 1, QStringLiteral("task %1").arg(n), day));
            break;
        case 1:
            kind = "pause";
            done = m_store.recordPause(startedAt, 1, PauseReason::manual, day);
            break;
        case 2:
            kind = "active";
            done = m_store.addActiveTime(
                1, QStringLiteral("app%1").arg(n % 7), QStringLiteral("App"), n % 2 + 1, day);
            break;
        default:
            kind = "task";
            done = QFuture<void>(m_store.createTask(QStringLiteral("r%1-%2").arg(m_round).arg(n),
                QString(), std::nullopt, 0, startedAt));
            break;
        }
        continueOn(qApp, done, [this, kind, n] {
            std::printf("%s %d %d\n", kind, m_round, n);
            std::fflush(stdout);
            startNext();
        });
    }

private:
    FarlookStore &m_store;
    int m_round;
    int m_next = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Never outlive the test that started us.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    auto store = FarlookStore::make(QString::fromLocal8Bit(argv[1]));
    if (!store)
        return 1;
    Writer writer(*store, std::atoi(argv[2]));
    for (int i = 0; i < inFlight; ++i)
        writer.startNext();
    return app.exec();
}
