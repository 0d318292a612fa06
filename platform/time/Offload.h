#pragma once

#include <utility>

#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Where calls that may wait (a keyring behind its unlock prompt, a slow
// daemon) run, and where their answers come back: call() runs `work` on one
// of `workers` and hands its result to `done` on `main`. `done` may outlive
// its owner, so it checks that the owner is still there before touching it.
struct Offload {
    BackgroundQueue& workers;
    MainQueue& main;

    template <class Work, class Done>
    void call(Work work, Done done) const {
        workers.async([work = std::move(work), done = std::move(done), &main = main]() mutable {
            auto result = work();
            main.post([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
    }
};

}  // namespace qivra::platform
