#pragma once

#include <chrono>
#include <stop_token>

#include "platform/net/HttpClient.h"
#include "platform/time/Sleeper.h"

namespace qivra::editor::testing {

// Model downloads that report a quarter of their bytes, then wait (asleep
// on `sleeper`, so virtual time does not wait for them) until stopped.
class StallingDownloads final : public platform::HttpClient {
public:
    explicit StallingDownloads(platform::Sleeper& sleeper) : sleeper_(sleeper) {}

    platform::HttpResponse send(const platform::HttpRequest&, std::stop_token) override {
        throw platform::HttpError(platform::HttpError::Kind::transport, "not asked");
    }
    platform::HttpDownloadResponse download(const platform::HttpDownloadRequest& request,
                                            std::stop_token stop) override {
        request.progress(250, 1000);
        while (!stop.stop_requested())
            sleeper_.sleepFor(std::chrono::hours(1), stop);
        throw platform::HttpError(platform::HttpError::Kind::cancelled, "cancelled");
    }

private:
    platform::Sleeper& sleeper_;
};

}  // namespace qivra::editor::testing
