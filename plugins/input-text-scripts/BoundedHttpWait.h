#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/time/Clock.h"

namespace qivra::plugins {

// How a request sent with a bounded wait ended: a response, the client's
// error, or none within the wait (or the caller's stop) — the request is
// then cancelled before the call returns.
struct BoundedHttpOutcome {
    std::optional<platform::HttpResponse> response;
    std::optional<platform::HttpError> error;
    bool timedOut = false;
    bool stopped = false;
};

// Sends `request` on a thread of its own and waits at most `wait` for it;
// a requested `stop` ends the wait at once. Blocks the calling thread: call
// it from a worker.
BoundedHttpOutcome sendWithin(platform::HttpClient& http, const platform::HttpRequest& request,
                              platform::Duration wait, std::stop_token stop);

}  // namespace qivra::plugins
