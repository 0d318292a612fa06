#include "platform/ondemand/OnDemandHttp.h"

#include <exception>

namespace qivra::platform {

HttpClient& OnDemandHttpClient::client() {
    try {
        return client_.get();
    } catch (const HttpError&) {
        throw;
    } catch (const std::exception& error) {
        throw HttpError(HttpError::Kind::transport, error.what());
    }
}

HttpResponse OnDemandHttpClient::send(const HttpRequest& request, std::stop_token stop) {
    return client().send(request, std::move(stop));
}

HttpDownloadResponse OnDemandHttpClient::download(const HttpDownloadRequest& request,
                                                  std::stop_token stop) {
    return client().download(request, std::move(stop));
}

std::optional<std::string> OnDemandHttpListener::start(const HttpListenOptions& options,
                                                       Handler handler) {
    HttpListener* listener = nullptr;
    try {
        listener = &listener_.get();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return listener->start(options, std::move(handler));
}

void OnDemandHttpListener::stop() {
    if (auto* listener = listener_.ifMade()) listener->stop();
}

bool OnDemandHttpListener::isListening() const {
    const auto* listener = listener_.ifMade();
    return listener && listener->isListening();
}

std::string OnDemandHttpListener::boundHost() const {
    const auto* listener = listener_.ifMade();
    return listener ? listener->boundHost() : std::string();
}

std::uint16_t OnDemandHttpListener::boundPort() const {
    const auto* listener = listener_.ifMade();
    return listener ? listener->boundPort() : 0;
}

}  // namespace qivra::platform
