// The MCP server's own tools against the programs they stand in for, in the
// same run. query_log (500 entries of one process) on a 100,000-entry
// journal against journalctl's JSON output of the same filter: goal at most
// as long (1x). run_shell "true" against spawning `zsh -c true` and waiting
// for it: goal at most 2 ms more.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "mcp/MCPChildProcesses.h"
#include "mcp/tools/LogQueryTool.h"
#include "mcp/tools/ShellTool.h"
#include "platform/linux/JournalLogStore.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using namespace qivra;
using namespace std::chrono;

constexpr int journalEntries = 100'000;
const char* const processes[] = {"alpha", "beta", "gamma", "delta"};

// A journal folder of 100,000 entries stamped over the last minute, a
// quarter of them from "alpha", written once by systemd-journal-remote.
const std::filesystem::path& journalFolder() {
    static testing::TempFolder folder;
    static const bool written = [] {
        const auto input = folder / "entries.export";
        {
            std::ofstream out(input);
            const auto start = system_clock::now() - seconds(60);
            for (int i = 0; i < journalEntries; ++i) {
                const auto at = start + microseconds(i * 500);
                out << "__REALTIME_TIMESTAMP="
                    << duration_cast<microseconds>(at.time_since_epoch()).count()
                    << "\n__MONOTONIC_TIMESTAMP=" << i + 1
                    << "\n_BOOT_ID=0123456789abcdef0123456789abcdef\n_COMM=" << processes[i % 4]
                    << "\n_SYSTEMD_UNIT=" << processes[i % 4] << ".service\nPRIORITY=" << i % 8
                    << "\nMESSAGE=entry " << i << " of the benchmark journal\n\n";
            }
        }
        const auto result = platform::PosixProcessRunner().run(
            {{"sh", "-c",
              "/lib/systemd/systemd-journal-remote --output='" +
                  (folder / "bench.journal").string() + "' - < '" + input.string() + "'"},
             platform::seconds(600)});
        std::filesystem::remove(input);
        if (result.exitStatus != 0)
            throw std::runtime_error("systemd-journal-remote failed: " + result.errorOutput);
        return true;
    }();
    (void)written;
    return folder.path();
}

void QueryLogProcess(benchmark::State& state) {
    platform::JournalLogStore store(journalFolder());
    const platform::SystemClock clock;
    mcp::LogQueryTool tool(store, clock);
    const mcp::ToolArguments arguments{{"process", "alpha"}, {"limit", 500}, {"last_s", 3600}};
    std::size_t entries = 0;
    for (auto _ : state)
        entries = mcp::reportOf(tool.queryLog(arguments))["count"].get<std::size_t>();
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(QueryLogProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void JournalctlProcess(benchmark::State& state) {
    const std::vector<std::string> command = {
        "journalctl", "--directory", journalFolder().string(), "_COMM=alpha", "-o", "json",
        "-n",         "500"};
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto result = platform::PosixProcessRunner().run({command, platform::seconds(60)});
        if (result.exitStatus != 0) state.SkipWithError("journalctl failed");
        entries =
            static_cast<std::size_t>(std::count(result.output.begin(), result.output.end(), '\n'));
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(JournalctlProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunShellTrue(benchmark::State& state) {
    static testing::TempFolder home;
    const platform::PosixProcessRunner processes;
    mcp::MCPChildProcesses children;
    mcp::ShellTool tool({processes, children, home.path(), {}});
    const mcp::ToolArguments arguments{{"command", "true"}};
    for (auto _ : state)
        if (mcp::reportOf(tool.runShell(arguments))["exit_code"] != 0)
            state.SkipWithError("run_shell failed");
}
BENCHMARK(RunShellTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

void SpawnZshTrue(benchmark::State& state) {
    char* const argv[] = {const_cast<char*>("zsh"), const_cast<char*>("-c"),
                          const_cast<char*>("true"), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "zsh", nullptr, nullptr, argv, environ) != 0)
            state.SkipWithError("cannot start zsh");
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(SpawnZshTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
