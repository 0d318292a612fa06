#pragma once

#include <filesystem>
#include <optional>

#include "platform/net/HttpClient.h"

namespace qivra::platform {

// HttpClient over libcurl. Stateless apart from libcurl's global set-up, so
// one instance serves any number of threads at once.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    // Also trusts the certificates in `caFile` (PEM), beside the system's:
    // for a private registry, or a test server's own certificate.
    explicit CurlHttpClient(std::optional<std::filesystem::path> caFile);
    HttpResponse send(const HttpRequest& request, std::stop_token stop = {}) override;
    HttpDownloadResponse download(const HttpDownloadRequest& request,
                                  std::stop_token stop = {}) override;

private:
    std::optional<std::filesystem::path> caFile_;
};

}  // namespace qivra::platform
