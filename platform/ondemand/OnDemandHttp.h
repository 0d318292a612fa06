#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpListener.h"
#include "platform/ondemand/OnDemand.h"

namespace qivra::platform {

// An HTTP client made on the first request. A client that cannot be made
// fails that request (and the next tries again). Any thread.
class OnDemandHttpClient final : public HttpClient {
public:
    explicit OnDemandHttpClient(OnDemand<HttpClient>::Make make) : client_(std::move(make)) {}
    HttpResponse send(const HttpRequest& request, std::stop_token stop = {}) override;
    HttpDownloadResponse download(const HttpDownloadRequest& request,
                                  std::stop_token stop = {}) override;

private:
    HttpClient& client();
    OnDemand<HttpClient> client_;
};

// An HTTP listener made when it is first started; until then it listens on
// nothing. A listener that cannot be made fails that start with the reason.
class OnDemandHttpListener final : public HttpListener {
public:
    explicit OnDemandHttpListener(OnDemand<HttpListener>::Make make) : listener_(std::move(make)) {}
    std::optional<std::string> start(const HttpListenOptions& options, Handler handler) override;
    void stop() override;
    bool isListening() const override;
    std::string boundHost() const override;
    std::uint16_t boundPort() const override;

private:
    mutable OnDemand<HttpListener> listener_;
};

}  // namespace qivra::platform
