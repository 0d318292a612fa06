#include "mcp/MCPDiagnosticLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "tests/mcp/MCPTestSupport.h"

namespace qivra::mcp {
namespace {

using namespace std::chrono;

TEST(MCPDiagnosticLog, writesOneTimestampedLinePerMessage) {
    testing::TestPipe err;
    // 2026-01-01 13:04:05.678 UTC; the tests run with TZ=UTC.
    testing::FixedClock clock(platform::TimePoint(seconds(1767272645) + milliseconds(678)));
    MCPDiagnosticLog log(clock, err.writeFd());
    log.logDiagnostic("← initialize");
    log.logDiagnostic("two\r\nlines");
    ASSERT_TRUE(log.flush(platform::seconds(10)));
    EXPECT_EQ(err.take(), "[13:04:05.678] ← initialize\n[13:04:05.678] two\\r\\nlines\n");
}

TEST(MCPDiagnosticLog, neverWaitsForAReaderThatDoesNotDrainStandardError) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    testing::FixedClock clock;
    std::string received;
    std::uint64_t dropped = 0;
    {
        MCPDiagnosticLog log(clock, fds[1], /*capacityBytes=*/64 * 1024);
        const std::string message(200, 'x');
        // Far more than the pipe and the queue hold together; returns at once
        // because nothing waits for the descriptor.
        for (int i = 0; i < 5000; ++i)
            log.logDiagnostic(message);
        EXPECT_GT(log.droppedLines(), 0u);

        std::thread reader([&] {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
                received.append(buffer, n);
        });
        EXPECT_TRUE(log.flush(platform::seconds(10)));
        log.logDiagnostic("after the jam");
        EXPECT_TRUE(log.flush(platform::seconds(10)));
        dropped = log.droppedLines();
        ::close(fds[1]);
        reader.join();
    }
    ::close(fds[0]);
    // Every loss is reported, and the lines that did go out are whole.
    std::uint64_t reported = 0;
    const std::regex note(
        R"(\((\d+) diagnostic lines dropped: standard error was not being read\))");
    for (std::sregex_iterator it(received.begin(), received.end(), note), end; it != end; ++it)
        reported += std::stoull((*it)[1]);
    EXPECT_EQ(reported, dropped);
    const auto lines = testing::splitLines(received);
    EXPECT_EQ(lines.back(), "[00:00:00.000] after the jam");
    for (const auto& line : lines)
        if (!line.empty()) {
            EXPECT_TRUE(line.starts_with("[00:00:00.000] ")) << line;
        }
}

}  // namespace
}  // namespace qivra::mcp
