#pragma once

#include <atomic>

#include "platform/net/HttpClient.h"

namespace qivra::testing {

// No network: every request fails as a transport error ("offline"), and is
// counted.
class FailingHttp final : public platform::HttpClient {
public:
    platform::HttpResponse send(const platform::HttpRequest&, std::stop_token) override {
        ++requests;
        throw platform::HttpError(platform::HttpError::Kind::transport, "offline");
    }
    std::atomic<int> requests = 0;
};

}  // namespace qivra::testing
