#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackSite.h"

namespace qivra::testing {

// An HTTP server on 127.0.0.1 and an ephemeral port that records every GET
// and POST and answers with a scripted response: the queued ones first, in
// order (a fake Bot API hands out its updates so), then the standing one.
// With `hang()`, handlers wait (without sleeping on a timer) until the
// server goes or `release()`, so clients see a server that never answers.
class LoopbackHttpServer {
public:
    struct Recorded {
        std::string method;
        std::string path;  // as sent: percent escapes and query kept
        httplib::Headers headers;
        std::string body;
        // The parts of a multipart form, whose body httplib keeps apart.
        httplib::MultipartFormDataMap files;
    };

    LoopbackHttpServer()
        : site_([this](httplib::Server& server) {
              const auto handler = [this](const httplib::Request& request,
                                          httplib::Response& response) {
                  handle(request, response);
              };
              server.Post(".*", handler);
              server.Get(".*", handler);
              server.Put(".*", handler);
              server.Patch(".*", handler);
              server.Delete(".*", handler);
          }) {}

    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
        site_.stop();
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return site_.port(); }
    std::string baseURL() const { return site_.url(""); }

    void respond(int status, std::string body, std::string contentType = "application/json") {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        contentType_ = std::move(contentType);
    }
    // Answered once, before the standing response.
    void queueResponse(int status, std::string body) {
        std::lock_guard lock(mutex_);
        queued_.push_back({status, std::move(body)});
    }
    void hang() {
        std::lock_guard lock(mutex_);
        hanging_ = true;
    }
    // Later requests are answered again; those already held wait on.
    void stopHanging() {
        std::lock_guard lock(mutex_);
        hanging_ = false;
    }
    // Lets hanging and later requests answer again.
    void release() {
        {
            std::lock_guard lock(mutex_);
            hanging_ = false;
            released_ = true;
        }
        wake_.notify_all();
    }

    // The value of header `name` of the last request; "<n> headers" when it
    // came n times other than once.
    std::string lastHeader(const std::string& name) const {
        const auto headers = requests().back().headers;
        return headers.count(name) == 1 ? headers.find(name)->second
                                        : std::to_string(headers.count(name)) + " headers";
    }
    std::vector<Recorded> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Blocks until `count` requests have arrived (they may hang in handlers).
    void waitForRequests(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return requests_.size() >= count; });
    }

private:
    void handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        requests_.push_back(
            {request.method, request.target, request.headers, request.body, request.files});
        arrived_.notify_all();
        if (hanging_) wake_.wait(lock, [&] { return released_; });
        if (!queued_.empty()) {
            response.status = queued_.front().first;
            response.set_content(queued_.front().second, contentType_.c_str());
            queued_.erase(queued_.begin());
            return;
        }
        response.status = status_;
        response.set_content(body_, contentType_.c_str());
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable arrived_;
    std::vector<Recorded> requests_;
    std::vector<std::pair<int, std::string>> queued_;
    int status_ = 200;
    std::string body_ = "{}";
    std::string contentType_ = "application/json";
    bool hanging_ = false;
    bool released_ = false;
    // Last: its handlers use everything above.
    LoopbackSite site_;
};

}  // namespace qivra::testing
