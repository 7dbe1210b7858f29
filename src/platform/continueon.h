#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>
#include <type_traits>
#include <utility>

// Takes the answer of an asynchronous call (a store query, a look-up on a
// worker thread) on `receiver`'s thread, for as long as `receiver` lives.
//
// Not `future.then(receiver, handler)`, for two faults of Qt 6.4's
// continuations. QFutureInterfaceBase::setContinuation() runs a continuation
// at once when it finds the future finished, then stores it all the same;
// when another thread has just marked the future finished and not yet run
// its continuations, that thread runs the stored one a second time, on a
// promise the first run moved away (a SIGSEGV in reportStarted()). And a
// context that is gone when the answer arrives asserts in debug builds.
// A QFutureWatcher takes its events under the future's own lock and cannot
// miss or repeat the end. Here one, parented to `receiver`, delivers the
// answer instead; destroying `receiver` destroys the watcher, so a late answer
// is dropped, `handler` never runs and the returned future finishes
// cancelled. A cancelled `future` skips `handler` and cancels the returned
// future too, as `then` does.
//
// `handler` takes the result (nothing for QFuture<void>); the returned future
// carries what it returns. Call on `receiver`'s thread.
template<typename T, typename Handler>
auto continueOn(QObject *receiver, QFuture<T> future, Handler handler)
{
    using Result = typename std::conditional_t<std::is_void_v<T>, std::invoke_result<Handler>,
        std::invoke_result<Handler, T>>::type;

    // Released with the connection when the watcher goes; an unfinished
    // QPromise cancels and finishes its future on destruction.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();

    auto deliver = [promise, handler = std::move(handler)](const QFuture<T> &finished) mutable {
        if (finished.isCanceled()) {
            promise->future().cancel();
        } else if constexpr (std::is_void_v<T> && std::is_void_v<Result>) {
            handler();
        } else if constexpr (std::is_void_v<T>) {
            promise->addResult(handler());
        } else if constexpr (std::is_void_v<Result>) {
            handler(finished.result());
        } else {
            promise->addResult(handler(finished.result()));
        }
        promise->finish();
    };
    // An answer already there is taken at once, as `then` does on this thread.
    if (future.isFinished()) {
        deliver(future);
        return answer;
    }
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, deliver = std::move(deliver)]() mutable {
            watcher->deleteLater();
            deliver(watcher->future());
        });
    watcher->setFuture(std::move(future));
    return answer;
}
