#pragma once

#include "tracker/fronttabdomains.h"

#include <QList>
#include <QPromise>

#include <memory>

// Front-tab look-ups that stay open until the test answers them, as a slow or
// hung browser would.
class FakeFrontTabDomains final : public FrontTabDomains
{
public:
    struct Request {
        Browser browser;
        qint64 pid;
        std::shared_ptr<QPromise<std::optional<QString>>> promise;
    };

    QFuture<std::optional<QString>> frontmostDomain(Browser browser, qint64 pid) override
    {
        auto promise = std::make_shared<QPromise<std::optional<QString>>>();
        promise->start();
        requests.append({browser, pid, promise});
        return promise->future();
    }

    // Answers the oldest open request.
    void answer(std::optional<QString> domain)
    {
        for (Request &request : requests) {
            if (request.promise->future().isFinished())
                continue;
            request.promise->addResult(std::move(domain));
            request.promise->finish();
            return;
        }
    }

    QList<Request> requests;
};
