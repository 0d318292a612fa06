#include "platform/net/CurlHttpClient.h"

#include "platform/net/Url.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace qivra::platform {

namespace {

constexpr long maxRedirects = 10;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Sink {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

// The multi interface lets a stop request wake the wait at once instead of
// at libcurl's next progress tick.
class Transfer {
public:
    Transfer(const HttpRequest& request, Sink& sink, const std::optional<std::string>& caFile)
        : easy_(curl_easy_init()) {
        if (!easy_) throw HttpError(HttpError::Kind::transport, "Could not start an HTTP request.");
        for (const auto& header : request.headers) {
            headers_.reset(appendHeader(headers_.release(), header.name + ": " + header.value));
        }
        // Ask for the body at once instead of waiting for "100 Continue".
        headers_.reset(appendHeader(headers_.release(), "Expect:"));
        errorText_[0] = '\0';
        CURL* e = easy_.get();
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        if (request.followRedirects) {
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, maxRedirects);
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText_);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_.get());
        // The file replaces libcurl's default bundle; the system's folder of
        // certificates (CURLOPT_CAPATH) still applies.
        if (caFile) curl_easy_setopt(e, CURLOPT_CAINFO, caFile->c_str());
        // Traffic for this computer never detours through a proxy, which
        // would also see its headers in the clear.
        if (auto url = parseUrl(request.url); url && isLoopbackHost(url->host)) {
            curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
        // A reply that announces its length fails before its body is read.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxResponseBytes));
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(
            e, CURLOPT_TIMEOUT_MS,
            static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout).count()));
        if (request.method == "POST" || !request.body.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
        }
        if (request.method == "HEAD") {
            // A custom "HEAD" verb would wait for a body until the time-out.
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (request.method != "POST" && request.method != "GET") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    }

    CURL* easy() const { return easy_.get(); }
    const char* errorText() const { return errorText_; }

private:
    static curl_slist* appendHeader(curl_slist* list, const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            throw HttpError(HttpError::Kind::transport, "Out of memory building an HTTP request.");
        }
        return grown;
    }

    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    char errorText_[CURL_ERROR_SIZE];
};

std::string describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0') text += ": " + std::string(detail);
    return text;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(std::nullopt) {}

CurlHttpClient::CurlHttpClient(std::optional<std::filesystem::path> caFile)
    : caFile_(std::move(caFile)) {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        throw HttpError(HttpError::Kind::transport, "libcurl failed to initialise.");
    }
}

HttpResponse CurlHttpClient::send(const HttpRequest& request, std::stop_token stop) {
    Sink sink;
    sink.limit = request.maxResponseBytes;
    const auto caFile = caFile_ ? std::optional(caFile_->string()) : std::nullopt;
    Transfer transfer(request, sink, caFile);
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) throw HttpError(HttpError::Kind::transport, "Could not start an HTTP request.");
    curl_multi_add_handle(multi.get(), transfer.easy());

    std::atomic<bool> cancelled = false;
    std::stop_callback onStop(stop, [&] {
        cancelled = true;
        curl_multi_wakeup(multi.get());
    });

    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (cancelled) {
            curl_multi_remove_handle(multi.get(), transfer.easy());
            throw HttpError(HttpError::Kind::cancelled, "The request was cancelled.");
        }
        if (running == 0) {
            int pending = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi.get(), transfer.easy());

    if (sink.overflowed || result == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError(
            HttpError::Kind::transport,
            "The response was larger than " + std::to_string(request.maxResponseBytes) + " bytes.");
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        throw HttpError(HttpError::Kind::timedOut,
                        "The request timed out: " + describe(result, transfer.errorText()));
    }
    if (result != CURLE_OK) {
        throw HttpError(HttpError::Kind::transport, describe(result, transfer.errorText()));
    }
    HttpResponse response;
    curl_easy_getinfo(transfer.easy(), CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(sink.body);
    return response;
}

}  // namespace qivra::platform
