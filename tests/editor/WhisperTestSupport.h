#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "editor/speech/WhisperManager.h"
#include "platform/hash/FileDigest.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor::testing {

// The SHA-1 digest of `bytes`, to pin a served model with.
inline std::string sha1Of(const std::string& bytes) {
    qivra::testing::TempFolder folder;
    std::ofstream(folder.path() / "bytes", std::ios::binary) << bytes;
    return platform::sha1HexOfFile(folder.path() / "bytes");
}

// A model repository on 127.0.0.1: GET /models/<file> answers with the
// body in the chosen way (stalledHalfway: half of it, then nothing until
// the server goes); GET /moved/<file> redirects there.
class ModelServer {
public:
    enum class Mode { withLength, withoutLength, notFound, cutShort, stalledHalfway };

    explicit ModelServer(std::string body) : body_(std::move(body)) {
        server_.Get("/models/(.*)", [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            switch (mode_.load()) {
                case Mode::withLength:
                    response.set_content(body_, "application/octet-stream");
                    break;
                case Mode::withoutLength:
                    response.set_chunked_content_provider(
                        "application/octet-stream",
                        [this](std::size_t offset, httplib::DataSink& sink) {
                            const std::size_t n =
                                std::min<std::size_t>(65536, body_.size() - offset);
                            sink.write(body_.data() + offset, n);
                            if (offset + n == body_.size()) sink.done();
                            return true;
                        });
                    break;
                case Mode::notFound:
                    response.status = 404;
                    response.set_content("<html>Not found</html>", "text/html");
                    break;
                case Mode::cutShort:
                case Mode::stalledHalfway:
                    response.set_content_provider(
                        body_.size(), "application/octet-stream",
                        [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                            if (offset >= body_.size() / 2) {
                                std::unique_lock lock(mutex_);
                                stalled_.wait(lock, [this] {
                                    return stopping_ || mode_.load() != Mode::stalledHalfway;
                                });
                                return false;  // drops the connection
                            }
                            sink.write(body_.data() + offset, 65536);
                            return true;
                        });
                    break;
            }
        });
        server_.Get("/moved/(.*)",
                    [](const httplib::Request& request, httplib::Response& response) {
                        response.set_redirect("/models/" + std::string(request.matches[1]));
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~ModelServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stalled_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string baseURL(const std::string& folder = "models") const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + folder + "/";
    }
    void setMode(Mode mode) { mode_ = mode; }
    int requests() const { return requests_; }

private:
    std::string body_;
    std::atomic<Mode> mode_ = Mode::withLength;
    std::atomic<int> requests_ = 0;
    std::mutex mutex_;
    std::condition_variable stalled_;
    bool stopping_ = false;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Runs `start(completion)` and the loop until the completion came.
inline std::optional<WhisperManager::Failure> await(
    platform::VirtualTimeLoop& loop, const std::function<void(WhisperManager::Completion)>& start) {
    std::optional<std::optional<WhisperManager::Failure>> outcome;
    start([&](std::optional<WhisperManager::Failure> failure) { outcome = std::move(failure); });
    loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(600));
    return outcome.value_or(WhisperManager::Failure{"never completed"});
}

inline std::variant<std::string, WhisperManager::Failure> awaitText(
    platform::VirtualTimeLoop& loop,
    const std::function<void(WhisperManager::TextCompletion)>& start) {
    std::optional<std::variant<std::string, WhisperManager::Failure>> outcome;
    start([&](std::variant<std::string, WhisperManager::Failure> result) {
        outcome = std::move(result);
    });
    loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(600));
    return outcome.value_or(WhisperManager::Failure{"never completed"});
}

}  // namespace qivra::editor::testing
