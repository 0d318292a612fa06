#include "mcp/tools/LogQueryTool.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/linux/JournalLogStore.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimLogStore.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/TempFolder.h"

namespace qivra::mcp {
namespace {

using namespace std::chrono;

const platform::TimePoint now{milliseconds(1'741'064'767'000)};

TEST(LogQueryTool, ClampsTheWindowAndTheLimitAndKeepsTheOldest) {
    platform::SimLogStore store;
    testing::FixedClock clock{now};
    LogQueryTool tool(store, clock);
    for (int i = 0; i < 600; ++i)
        store.add({now - seconds(599 - i), i % 2 ? "alpha" : "beta", "s", "c", 2,
                   "m" + std::to_string(i)});
    auto report = reportOf(tool.queryLog({{"last_s", 0}}));
    EXPECT_EQ(report["last_s"], 1.0);
    EXPECT_EQ(report["count"], 2);  // the entries of the last second
    report = reportOf(tool.queryLog({{"last_s", 7200}, {"limit", 10000}}));
    EXPECT_EQ(report["last_s"], 3600.0);
    EXPECT_EQ(report["count"], 500);
    report = reportOf(tool.queryLog({{"last_s", 3600}, {"limit", 0}, {"process", "alpha"}}));
    ASSERT_EQ(report["count"], 1);
    EXPECT_EQ(report["entries"][0]["message"], "m1");  // the oldest of the window
    EXPECT_EQ(report["entries"][0]["ts"], "2025-03-04T04:56:09Z");
    // The predicate wins over process.
    report = reportOf(tool.queryLog(
        {{"last_s", 3600}, {"process", "alpha"}, {"predicate", "composedMessage == \"m598\""}}));
    EXPECT_EQ(report["count"], 1);

    EXPECT_EQ(textOf(tool.queryLog({{"predicate", "("}})).substr(0, 42),
              "Error [INVALID_ARGS]: Invalid predicate: u");
    EXPECT_EQ(textOf(tool.queryLog({{"predicate", std::string(2001, 'x')}})),
              "Error [INVALID_ARGS]: Invalid predicate: predicate too long (max 2000 chars)");
    store.fail(platform::LogStoreFailure{true, "No such file or directory"});
    EXPECT_EQ(textOf(tool.queryLog({})),
              "Error [TOOL_FAILED]: System journal unavailable: No such file or directory");
}

// Journal files made by systemd-journal-remote from export-format text.
class JournalQueryTest : public ::testing::Test {
protected:
    void write(const std::string& exportText) {
        const auto input = folder / "entries.export";
        std::ofstream(input) << exportText;
        const auto result = platform::PosixProcessRunner().run(
            {{"sh", "-c",
              "/lib/systemd/systemd-journal-remote --output='" +
                  (folder / "test.journal").string() + "' - < '" + input.string() + "'"},
             seconds(20)});
        ASSERT_EQ(result.exitStatus, 0) << result.errorOutput;
    }
    static std::string entry(system_clock::time_point at, const std::string& fields) {
        return "__REALTIME_TIMESTAMP=" +
               std::to_string(duration_cast<microseconds>(at.time_since_epoch()).count()) +
               "\n__MONOTONIC_TIMESTAMP=1\n_BOOT_ID=0123456789abcdef0123456789abcdef\n" + fields +
               "\n\n";
    }

    testing::TempFolder folder;
    const platform::SystemClock clock{};
};

TEST_F(JournalQueryTest, ReadsFieldsFiltersAndCutsLongMessages) {
    const auto t = system_clock::now() - seconds(30);
    write(entry(t, "_COMM=alpha\n_SYSTEMD_UNIT=a.service\nPRIORITY=3\nMESSAGE=first") +
          entry(t + seconds(1),
                "SYSLOG_IDENTIFIER=alpha\n_SYSTEMD_USER_UNIT=u.service\n_SYSTEMD_UNIT=x\n"
                "GLIB_DOMAIN=Gtk\nPRIORITY=7\nMESSAGE=" +
                    std::string(3000, 'x')) +
          entry(t + seconds(2), "_COMM=beta\nQT_CATEGORY=qt.net\nPRIORITY=1\nMESSAGE=third") +
          entry(t + seconds(3), "_COMM=gamma\nMESSAGE=fourth"));
    platform::JournalLogStore store(folder.path());
    LogQueryTool tool(store, clock);

    auto report = reportOf(tool.queryLog({}));
    ASSERT_EQ(report["count"], 4);
    const auto& e = report["entries"];
    EXPECT_EQ(e[0]["process"], "alpha");
    EXPECT_EQ(e[0]["subsystem"], "a.service");
    EXPECT_EQ(e[0]["level"], 4);
    EXPECT_EQ(e[1]["subsystem"], "u.service");
    EXPECT_EQ(e[1]["category"], "Gtk");
    EXPECT_EQ(e[1]["level"], 1);
    EXPECT_EQ(e[1]["message"].get<std::string>().size(), 2000u);
    EXPECT_EQ(e[2]["category"], "qt.net");
    EXPECT_EQ(e[2]["level"], 5);
    EXPECT_EQ(e[3]["level"], 0);

    EXPECT_EQ(reportOf(tool.queryLog({{"process", "alpha"}}))["count"], 2);
    EXPECT_EQ(reportOf(tool.queryLog({{"subsystem", "u.service"}}))["count"], 1);
    EXPECT_EQ(reportOf(tool.queryLog({{"process", "alpha"}, {"subsystem", "a.service"}}))["count"],
              1);
    report =
        reportOf(tool.queryLog({{"predicate", "process == \"alpha\" AND messageType == error"}}));
    ASSERT_EQ(report["count"], 1);
    EXPECT_EQ(report["entries"][0]["message"], "first");
    EXPECT_EQ(reportOf(tool.queryLog({{"limit", 0}}))["entries"][0]["message"], "first");

    platform::JournalLogStore missing(folder / "none");
    EXPECT_TRUE(textOf(LogQueryTool(missing, clock).queryLog({}))
                    .starts_with("Error [TOOL_FAILED]: System journal unavailable: "));
}

}  // namespace
}  // namespace qivra::mcp
