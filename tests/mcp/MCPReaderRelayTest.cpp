#include "mcp/MCPReaderRelay.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "mcp/MCPClientToken.h"
#include "mcp/MCPServerMain.h"
#include "tests/mcp/MCPServerRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;
using testing::TestPipe;

constexpr const char* token = "0123456789abcdef";

// A shortcut bridge whose calls wait at a gate and note the thread they ran on.
class GatedBridge {
public:
    MCPBridgeClient::Outcome exchange(const json& arguments) {
        std::unique_lock lock(mutex_);
        entered_.push_back(arguments.value("name", ""));
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        threads_.emplace_back(name);
        threadIds_.push_back(std::this_thread::get_id());
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        return json{{"status", "done"}};
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits (at most 10 s, a safety net only) until `count` calls came.
    std::vector<std::string> entered(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_.size() >= count; });
        return entered_;
    }
    std::vector<std::string> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    std::vector<std::thread::id> threadIds() {
        std::lock_guard lock(mutex_);
        return threadIds_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> entered_;
    std::vector<std::string> threads_;
    std::vector<std::thread::id> threadIds_;
};

// A server whose input is a pipe the test writes, read by the relay (once
// the test starts it) on a thread of the test's, with `qivra_run_shortcut`
// at "always" over the gated bridge.
class MCPReaderRelayTest : public ::testing::Test {
protected:
    MCPReaderRelayTest() {
        rig.environment = {{"QIVRA_MCP_TOKEN", token}};
        rig.paths.ensureSocketFolder();
        platform::writeFileAtomically(MCPClientToken::digestFile(rig.paths),
                                      MCPClientToken::sha256Hex(token));
        rig.writePolicy(R"({"globalLevel":"balanced","tools":{"qivra_run_shortcut":"always"}})");
        rig.bridgeClient = &bridgeClient;
        server = &rig.server();
        server->toolCallFlag.authenticateFromEnvironment();
    }
    void startReading(std::chrono::nanoseconds handOverAfter = MCPReaderRelay::defaultHandOver) {
        reading = std::thread([this, handOverAfter] {
            MCPReaderRelay relay(in.readFd(), *server, MCPLineReader::maximumLineBytes,
                                 handOverAfter);
            server->scheduler.useRunner(&relay);
            relay.run([this] { ended = true; });
            server->scheduler.useRunner(nullptr);
        });
    }
    ~MCPReaderRelayTest() override {
        gate.open();
        endInput();
    }
    void endInput() {
        in.closeWrite();
        if (reading.joinable()) reading.join();
    }

    void send(std::string_view text) {
        ASSERT_EQ(::write(in.writeFd(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }
    static std::string call(int id, const std::string& shortcut) {
        return json{{"jsonrpc", "2.0"},
                    {"id", id},
                    {"method", "tools/call"},
                    {"params",
                     {{"name", "qivra_run_shortcut"}, {"arguments", {{"name", shortcut}}}}}}
                   .dump() +
               "\n";
    }
    static std::string ping(int id) {
        return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}}.dump() + "\n";
    }
    // The ids answered so far, waiting (at most 10 s) until `id` is among them.
    std::vector<int> answeredUntil(int id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            written += rig.out.take();
            std::vector<int> ids;
            for (const auto& line : testing::splitLines(written))
                ids.push_back(json::parse(line)["id"].get<int>());
            if (std::find(ids.begin(), ids.end(), id) != ids.end() ||
                std::chrono::steady_clock::now() > deadline)
                return ids;
            pollfd ready{rig.out.readFd(), POLLIN, 0};
            ::poll(&ready, 1, 100);
        }
    }

    testing::ServerRig rig;
    GatedBridge gate;
    testing::RecordingSleeper sleeper;
    testing::ManualMonotonicClock steady;
    MCPBridgeClient bridgeClient{
        [this](const std::string&, const json& arguments, const std::string&, int) {
            return gate.exchange(arguments);
        },
        sleeper, steady};
    MCPServer* server = nullptr;
    TestPipe in;
    std::atomic<bool> ended = false;
    std::string written;
    std::thread reading;
};

TEST_F(MCPReaderRelayTest, aCallRunsOnAReadingThreadWhileTheOtherReadsOn) {
    startReading();
    send(call(1, "Daily Report"));
    ASSERT_EQ(gate.entered(1).size(), 1u);
    EXPECT_EQ(gate.threads(), std::vector<std::string>{"stdin-reader"});
    send(ping(2));
    EXPECT_EQ(answeredUntil(2), std::vector<int>{2});  // while the call still waits
    gate.open();
    EXPECT_EQ(answeredUntil(1), (std::vector<int>{2, 1}));
    endInput();
    EXPECT_TRUE(ended);
}

TEST_F(MCPReaderRelayTest, callsReadTogetherStillRunOneAtATimeInOrder) {
    startReading();
    send(call(1, "First") + call(2, "Second") + ping(3) + call(4, "Third"));
    EXPECT_EQ(answeredUntil(3), std::vector<int>{3});
    EXPECT_EQ(gate.entered(1), std::vector<std::string>{"First"});
    gate.open();
    const auto ids = answeredUntil(4);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(gate.entered(3), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(MCPReaderRelayTest, quickCallsStayOnTheThreadThatReadThemAndWakeNoOther) {
    startReading(std::chrono::seconds(30));
    gate.open();
    for (int id = 1; id <= 4; ++id) {
        send(call(id, "Quick " + std::to_string(id)));
        ASSERT_EQ(answeredUntil(id).back(), id);
    }
    const auto threads = gate.threadIds();
    ASSERT_EQ(threads.size(), 4u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 4);
    endInput();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace qivra::mcp
