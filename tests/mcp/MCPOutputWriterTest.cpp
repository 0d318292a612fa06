#include "mcp/MCPOutputWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "tests/mcp/MCPTestSupport.h"

namespace qivra::mcp {
namespace {

TEST(MCPOutputWriter, writesWholeMessagesInCallOrderFromManyThreads) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            received.append(buffer, n);
    });
    constexpr int threads = 6, messages = 150;
    {
        MCPOutputWriter writer(fds[1]);
        std::vector<std::thread> senders;
        for (int t = 0; t < threads; ++t) {
            senders.emplace_back([&, t] {
                for (int i = 0; i < messages; ++i) {
                    // Sizes up to 80 KB: larger than a pipe's buffer.
                    const std::string padding(static_cast<std::size_t>((i * 7919) % 80'000), 'p');
                    writer.writeLine(
                        nlohmann::json{{"thread", t}, {"index", i}, {"padding", padding}}.dump());
                }
            });
        }
        for (auto& sender : senders)
            sender.join();
        writer.drain();
    }
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    std::vector<int> next(threads, 0);
    int count = 0;
    for (const auto& line : testing::splitLines(received)) {
        if (line.empty()) continue;
        const auto message = nlohmann::json::parse(line);  // throws on a torn message
        const int thread = message["thread"];
        EXPECT_EQ(message["index"], next[thread]++);
        ++count;
    }
    EXPECT_EQ(count, threads * messages);
}

}  // namespace
}  // namespace qivra::mcp
