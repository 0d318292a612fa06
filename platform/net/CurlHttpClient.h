#pragma once

#include "platform/net/HttpClient.h"

namespace qivra::platform {

// HttpClient over libcurl. Stateless apart from libcurl's global set-up, so
// one instance serves any number of threads at once.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    HttpResponse send(const HttpRequest& request, std::stop_token stop = {}) override;
};

}  // namespace qivra::platform
