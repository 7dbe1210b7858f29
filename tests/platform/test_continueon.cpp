#include "platform/continueon.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace
{

// An answer produced on another thread, as the store's worker does.
void answerFromWorker(QPromise<int> &promise, int value)
{
    std::unique_ptr<QThread> worker(QThread::create([&] {
        promise.addResult(value);
        promise.finish();
    }));
    worker->start();
    worker->wait();
}

struct ContinueOnCase {
    const char *name;
    bool answeredBefore; // the answer is there when continueOn is called
    bool receiverGoneFirst;
    bool sourceCancelled;
    bool handlerRuns;
};

class ContinueOnTest : public testing::TestWithParam<ContinueOnCase>
{
};

TEST_P(ContinueOnTest, AnswersOnlyALiveReceiverOnItsThread)
{
    const ContinueOnCase row = GetParam();
    auto receiver = std::make_unique<QObject>();
    QPromise<int> source;
    source.start();
    if (row.answeredBefore)
        answerFromWorker(source, 21);

    bool ran = false;
    QThread *ranOn = nullptr;
    QFuture<int> answer = continueOn(receiver.get(), source.future(), [&](int value) {
        ran = true;
        ranOn = QThread::currentThread();
        return value * 2;
    });

    // Taken at once, as then() does on the receiver's thread.
    EXPECT_EQ(ran, row.answeredBefore);
    if (row.receiverGoneFirst)
        receiver.reset();
    if (row.sourceCancelled) {
        source.future().cancel();
        source.finish();
    } else if (!row.answeredBefore) {
        answerFromWorker(source, 21);
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(ran, row.handlerRuns);
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.isCanceled(), !row.handlerRuns);
    if (row.handlerRuns) {
        EXPECT_EQ(ranOn, QThread::currentThread());
        EXPECT_EQ(answer.result(), 42);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ContinueOnTest,
    testing::Values(ContinueOnCase {"receiverAlive", false, false, false, true},
        ContinueOnCase {"answeredBeforeAsked", true, false, false, true},
        ContinueOnCase {"receiverGoneBeforeTheAnswer", false, true, false, false},
        ContinueOnCase {"sourceCancelled", false, false, true, false},
        ContinueOnCase {"receiverGoneAndSourceCancelled", false, true, true, false}),
    [](const testing::TestParamInfo<ContinueOnCase> &info) { return info.param.name; });

// A chain of void steps, as the tracker's ordered writes are, stops where its
// receiver goes and still finishes what its caller waits on.
TEST(ContinueOn, AChainCutByItsReceiverStillFinishes)
{
    auto receiver = std::make_unique<QObject>();
    QPromise<void> first;
    first.start();
    int stepsRun = 0;
    QFuture<void> done = continueOn(receiver.get(), first.future(), [&] { ++stepsRun; });
    QFuture<void> after = continueOn(receiver.get(), done, [&] { ++stepsRun; });

    receiver.reset();
    first.finish();
    QCoreApplication::processEvents();

    EXPECT_EQ(stepsRun, 0);
    EXPECT_TRUE(done.isFinished() && done.isCanceled());
    EXPECT_TRUE(after.isFinished() && after.isCanceled());
}

} // namespace
