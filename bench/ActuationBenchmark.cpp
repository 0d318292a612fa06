// The MCP server's press_key and click, each a whole tools/call round trip
// through QivraProMCP with the tool's fixed waits taken off (20 ms for a key,
// 70 ms for a click), against the whole run of `xdotool key ctrl+a` and
// `xdotool click 1` in the same run (median of 30 each). Goal: our overhead
// no more than xdotool's whole run. Runs under scripts/desktop-session.

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/Timing.h"
#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;
using nlohmann::json;
constexpr int rounds = 30;
const std::string token = "benchmark-token-0123456789";

double medianOf(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(bench::secondsOf(work));
    return bench::median(times);
}

}  // namespace

int main() {
    try {
        const testing::Openbox openbox;
        testing::TempFolder home;
        const auto support = home.path() / ".local/share/QivraPro";
        std::filesystem::create_directories(support);
        platform::writeFileAtomically(support / "mcp-token.sha256",
                                      mcp::MCPClientToken::sha256Hex(token));
        platform::writeFileAtomically(
            support / "mcp-policy.json",
            R"({"globalLevel":"permissive","rateLimitPerMinute":1000,"tools":{}})");
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin", "QIVRA_MCP_TOKEN=" + token};
        for (const char* name : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        testing::ChildProgram server(QIVRA_MCP_PROGRAM, {}, environment);
        int id = 0;
        const auto call = [&](const std::string& tool, const json& arguments) {
            server.send(json{{"jsonrpc", "2.0"},
                             {"id", ++id},
                             {"method", "tools/call"},
                             {"params", {{"name", tool}, {"arguments", arguments}}}}
                            .dump() +
                        "\n");
            if (server.readLine().empty()) throw std::runtime_error("no answer to " + tool);
        };
        const platform::PosixProcessRunner runner;
        const auto run = [&](std::vector<std::string> arguments) {
            runner.run({std::move(arguments), platform::seconds(10)});
        };
        call("press_key", {{"key", "a"}, {"modifiers", {"cmd"}}});  // warm up both
        run({"xdotool", "key", "ctrl+a"});

        const double key = medianOf([&] {
            call("press_key", {{"key", "a"}, {"modifiers", {"cmd"}}});
        });
        const double xkey = medianOf([&] { run({"xdotool", "key", "ctrl+a"}); });
        const double click = medianOf([&] { call("click", {{"x", 5}, {"y", 5}}); });
        const double xclick = medianOf([&] { run({"xdotool", "click", "1"}); });
        const double keyOverhead = key - 0.020, clickOverhead = click - 0.070;
        std::printf("press_key round trip       %7.2f ms (overhead %6.2f ms)\n", key * 1000,
                    keyOverhead * 1000);
        std::printf("xdotool key ctrl+a         %7.2f ms\n", xkey * 1000);
        std::printf("click round trip           %7.2f ms (overhead %6.2f ms)\n", click * 1000,
                    clickOverhead * 1000);
        std::printf("xdotool click 1            %7.2f ms\n", xclick * 1000);
        const bool met = keyOverhead <= xkey && clickOverhead <= xclick;
        std::printf("goal (overhead <= xdotool's whole run): %s\n", met ? "met" : "missed");
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
