#include "platform/net/CurlHttpClient.h"

#include "platform/net/Url.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <tuple>

#include "platform/files/FileDescriptor.h"

namespace qivra::platform {

namespace {

constexpr long maxRedirects = 10;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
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

// One request's easy handle with every option set; the body goes to `write`
// with `sink`.
class Transfer {
public:
    Transfer(const HttpRequest& request, curl_write_callback write, void* sink,
             const std::optional<std::filesystem::path>& caFile)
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
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write);
        // A reply that announces its length fails before its body is read.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxResponseBytes));
        curl_easy_setopt(e, CURLOPT_WRITEDATA, sink);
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
        } else if (request.method != "POST" && (request.method != "GET" || !request.body.empty())) {
            // A GET with a body stays a GET instead of turning into a POST.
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

// When bytes last moved either way, for the idle limit of a transfer.
struct Activity {
    curl_off_t moved = 0;
    std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

int noteActivity(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* activity = static_cast<Activity*>(user);
    if (downloaded + uploaded != activity->moved) {
        activity->moved = downloaded + uploaded;
        activity->at = std::chrono::steady_clock::now();
    }
    return 0;
}

std::string idleMessage(Duration idle) {
    return "No data arrived for " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(idle).count()) +
           " ms.";
}

// Runs one transfer to its end. The multi interface lets a stop request
// wake the wait at once instead of at libcurl's next progress tick; with an
// idle limit, the wait wakes often enough to notice it to the millisecond.
CURLcode perform(CURL* easy, std::stop_token stop, std::optional<Duration> idle = std::nullopt) {
    Activity activity;
    if (idle) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, noteActivity);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &activity);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) throw HttpError(HttpError::Kind::transport, "Could not start an HTTP request.");
    curl_multi_add_handle(multi.get(), easy);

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
            curl_multi_remove_handle(multi.get(), easy);
            throw HttpError(HttpError::Kind::cancelled, "The request was cancelled.");
        }
        if (running == 0) {
            int pending = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            break;
        }
        int waitMs = 1000;
        if (idle) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                activity.at + *idle - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                curl_multi_remove_handle(multi.get(), easy);
                throw HttpError(HttpError::Kind::timedOut, idleMessage(*idle));
            }
            waitMs = int(std::min<std::int64_t>(waitMs, left.count()));
        }
        curl_multi_poll(multi.get(), nullptr, 0, waitMs, nullptr);
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// The body of a download's 200 answer, written to its file as it arrives;
// every other answer's body is refused at its first byte.
struct FileSink {
    CURL* easy = nullptr;
    const HttpDownloadRequest* request = nullptr;
    FileDescriptor file;
    std::uint64_t bytes = 0;
    std::optional<std::string> failure;

    bool open() {
        if (file.get() >= 0) return true;
        file = FileDescriptor(::open(request->destination.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (file.get() < 0) failure = "Could not write " + request->destination.string() + ".";
        return file.get() >= 0;
    }
};

long responseStatus(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

size_t writeFile(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    const size_t bytes = size * count;
    if (responseStatus(sink->easy) != 200 || !sink->open()) return 0;
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(sink->file.get(), data + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->failure = "Could not write " + sink->request->destination.string() + ".";
            return 0;
        }
        done += size_t(n);
    }
    sink->bytes += bytes;
    if (sink->request->progress) {
        curl_off_t expected = -1;
        curl_easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        sink->request->progress(sink->bytes, expected > 0 ? std::uint64_t(expected) : 0);
    }
    return bytes;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Downloads travel only where nobody can read or change them on the way.
void requirePrivateChannel(const std::string& address) {
    const auto url = parseHttpUrl(address);
    if (!url || !isPrivateChannel(*url)) {
        throw HttpError(HttpError::Kind::transport,
                        "Downloads are only made over https (or from this computer).");
    }
}

std::string describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0') text += ": " + std::string(detail);
    return text;
}

// Scheme, host and port as libcurl reads them, to tell whether a redirect
// stays on the site a request was meant for.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    friend bool operator==(const Origin&, const Origin&) = default;
};

std::optional<Origin> originOf(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    Origin origin;
    for (auto [part, text, flags] :
         {std::tuple{CURLUPART_SCHEME, &origin.scheme, 0u},
          std::tuple{CURLUPART_HOST, &origin.host, 0u},
          std::tuple{CURLUPART_PORT, &origin.port, unsigned(CURLU_DEFAULT_PORT)}}) {
        char* value = nullptr;
        if (curl_url_get(handle.get(), part, &value, flags) != CURLUE_OK) return std::nullopt;
        *text = value;
        curl_free(value);
    }
    std::transform(origin.host.begin(), origin.host.end(), origin.host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return origin;
}

// One request without following redirects: the response, and where a
// redirect points (absolute).
struct Exchange {
    HttpResponse response;
    std::optional<std::string> location;
};

Exchange exchange(const HttpRequest& request, std::stop_token stop,
                  const std::optional<std::filesystem::path>& caFile) {
    Sink sink;
    sink.limit = request.maxResponseBytes;
    Transfer transfer(request, appendBody, &sink, caFile);
    const CURLcode result = perform(transfer.easy(), stop, request.idleTimeout);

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
    Exchange answer{{responseStatus(transfer.easy()), std::move(sink.body)}, std::nullopt};
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy(), CURLINFO_REDIRECT_URL, &location);
    if (location != nullptr) answer.location = location;
    return answer;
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
    if (!request.followRedirects || !request.redirectsStayOnOrigin)
        return exchange(request, stop, caFile_).response;
    // libcurl would carry every header to wherever a redirect points; each
    // hop is checked here instead.
    HttpRequest hop = request;
    hop.followRedirects = false;
    for (long followed = 0;; ++followed) {
        Exchange answer = exchange(hop, stop, caFile_);
        const long status = answer.response.status;
        if (!isRedirect(status) || !answer.location) return std::move(answer.response);
        if (followed == maxRedirects) {
            throw HttpError(HttpError::Kind::transport,
                            "More than " + std::to_string(maxRedirects) + " redirects.");
        }
        const auto here = originOf(hop.url);
        if (!here || here != originOf(*answer.location)) {
            throw HttpError(HttpError::Kind::transport,
                            "The server redirected the request to " + *answer.location +
                                ", another site than the one its headers are meant for; the "
                                "redirect was not followed.");
        }
        // As browsers and libcurl do: a 303, and a 301 or 302 after a POST,
        // continue as a GET without the body.
        if ((status == 303 && hop.method != "HEAD") ||
            ((status == 301 || status == 302) && hop.method == "POST")) {
            hop.method = "GET";
            hop.body.clear();
        }
        hop.url = std::move(*answer.location);
    }
}

HttpDownloadResponse CurlHttpClient::download(const HttpDownloadRequest& request,
                                              std::stop_token stop) {
    const auto stallSeconds = std::max<long>(
        1, long(std::chrono::duration_cast<std::chrono::seconds>(request.stallTimeout).count()));
    std::string address = request.url;
    for (int hop = 0;; ++hop) {
        requirePrivateChannel(address);
        HttpRequest get;
        get.method = "GET";
        get.url = address;
        get.headers = request.headers;
        FileSink sink{nullptr, &request, {}, 0, std::nullopt};
        Transfer transfer(get, writeFile, &sink, caFile_);
        CURL* e = sink.easy = transfer.easy();
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(0));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 0L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, stallSeconds);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, stallSeconds);

        const CURLcode result = perform(e, stop);
        const long status = responseStatus(e);
        if (sink.failure) throw HttpError(HttpError::Kind::transport, *sink.failure);
        // A refused body (any answer but 200) ends the transfer early.
        const bool refusedBody = result == CURLE_WRITE_ERROR && status != 200;
        if (result == CURLE_OPERATION_TIMEDOUT) {
            throw HttpError(HttpError::Kind::timedOut,
                            "The download stalled: " + describe(result, transfer.errorText()));
        }
        if (result != CURLE_OK && !refusedBody) {
            throw HttpError(HttpError::Kind::transport, describe(result, transfer.errorText()));
        }
        if (isRedirect(status)) {
            char* location = nullptr;
            curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
            if (location == nullptr || hop >= request.maxRedirects) {
                throw HttpError(HttpError::Kind::transport,
                                "The download was redirected too often.");
            }
            address = location;
            continue;
        }
        if (status == 200) {
            if (!sink.open()) throw HttpError(HttpError::Kind::transport, *sink.failure);
            if (::fsync(sink.file.get()) != 0) {
                throw HttpError(HttpError::Kind::transport,
                                "Could not write " + request.destination.string() + ".");
            }
        }
        return {status, sink.bytes};
    }
}

}  // namespace qivra::platform
