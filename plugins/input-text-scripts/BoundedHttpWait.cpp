#include "plugins/input-text-scripts/BoundedHttpWait.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qivra::plugins {

BoundedHttpOutcome sendWithin(platform::HttpClient& http, const platform::HttpRequest& request,
                              platform::Duration wait, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable finished;
    BoundedHttpOutcome outcome;
    bool done = false;
    std::jthread sender([&](std::stop_token cancel) {
        BoundedHttpOutcome answer;
        try {
            answer.response = http.send(request, cancel);
        } catch (const platform::HttpError& error) {
            answer.error = error;
        } catch (const std::exception& error) {
            answer.error = platform::HttpError(platform::HttpError::Kind::transport, error.what());
        }
        std::lock_guard lock(mutex);
        if (!outcome.timedOut && !outcome.stopped) outcome = std::move(answer);
        done = true;
        finished.notify_all();
    });
    {
        std::stop_callback onStop(stop, [&] {
            std::lock_guard lock(mutex);
            finished.notify_all();
        });
        std::unique_lock lock(mutex);
        const bool answered =
            finished.wait_for(lock, wait, [&] { return done || stop.stop_requested(); });
        if (!done) {
            if (answered)
                outcome.stopped = true;
            else
                outcome.timedOut = true;
        }
    }
    sender.request_stop();
    sender.join();
    return outcome;
}

}  // namespace qivra::plugins
