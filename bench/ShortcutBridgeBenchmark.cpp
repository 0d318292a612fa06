// An agent on the shortcut bridge, through QivraProMCP's stdio pipes into a
// running qivra-pro: round trips of `qivra_engine_status` (answered by the
// application over its bridge socket) against `check_policy` (answered by
// the server alone) in the same run, goal at most 3× its median; then
// qivra-pro's CPU while the agent waits 60 s on a running pause (the server
// polls its result 20 times a second), goal under 2% of one core, against
// the same pause running with nobody waiting. Runs under
// scripts/desktop-session, with its own keyring.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProductHomes.h"
#include "bench/Timing.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using namespace qivra;
using nlohmann::json;
constexpr int rounds = 2000;
constexpr int quietSeconds = 18;

// QivraProMCP on pipes: newline-delimited JSON-RPC, one request at a time.
class Server {
public:
    Server(const std::filesystem::path& dataHome, const std::string& token) {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        for (const int fd : {input[0], input[1], output[0], output[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        const std::string home = "HOME=" + dataHome.string(),
                          data = "XDG_DATA_HOME=" + dataHome.string(),
                          secret = "QIVRA_MCP_TOKEN=" + token;
        std::vector<char*> env{const_cast<char*>(home.c_str()), const_cast<char*>(data.c_str()),
                               const_cast<char*>(secret.c_str()),
                               const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        char* argv[] = {const_cast<char*>(QIVRA_PRO_MCP), nullptr};
        const int spawned = posix_spawn(&pid_, QIVRA_PRO_MCP, &actions, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        in_ = input[1];
        out_ = output[0];
        if (spawned != 0) throw std::runtime_error("cannot start QivraProMCP");
    }
    ~Server() {
        ::close(in_);
        ::close(out_);
        waitpid(pid_, nullptr, 0);
    }

    // The answer to a tools/call of `tool`.
    json call(const std::string& tool, const json& arguments = json::object()) {
        const std::string line = json{{"jsonrpc", "2.0"},
                                      {"id", ++id_},
                                      {"method", "tools/call"},
                                      {"params", {{"name", tool}, {"arguments", arguments}}}}
                                     .dump() +
                                 '\n';
        if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("QivraProMCP stopped reading");
        std::size_t end;
        while ((end = buffer_.find('\n')) == std::string::npos) {
            char chunk[65536];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0) throw std::runtime_error("QivraProMCP closed its output");
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
        auto answer = json::parse(buffer_.substr(0, end));
        buffer_.erase(0, end + 1);
        const auto& result = answer.at("result");
        if (result.value("isError", false)) throw std::runtime_error(tool + ": " + result.dump());
        return json::parse(result.at("content").at(0).at("text").get<std::string>());
    }

private:
    pid_t pid_ = 0;
    int in_ = -1, out_ = -1;
    int id_ = 0;
    std::string buffer_;
};

// The share of one core `pid` uses while `work` runs.
template <class Work>
double coreShare(pid_t pid, Work&& work) {
    const double before = testing::cpuSeconds(pid);
    const double seconds = bench::secondsOf(work);
    return (testing::cpuSeconds(pid) - before) / seconds;
}

DataStore pauses() {
    DataStore store;
    for (const int seconds : {60, 20}) {
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(
            Shortcut{.id = shortcut, .name = "Wait " + std::to_string(seconds)});
        store.linkAction({store.nextAction(),
                          "Pause",
                          "PauseShortcut",
                          {{"subAction", "pause"}, {"duration", static_cast<double>(seconds)}}},
                         shortcut);
    }
    return store;
}

}  // namespace

int main() {
    try {
        testing::TempFolder home;
        testing::GnomeKeyring keyring(home / "keyring");
        bench::prepareHome(home.path(), pauses());
        std::filesystem::create_directories(home / "data/qivra-pro/mcp");
        platform::writeFileAtomically(home / "data/qivra-pro/mcp/mcp-policy.json",
                                      R"({"globalLevel":"permissive","tools":{}})", 0600);
        testing::QivraPro app(QIVRA_PRO, home.path(), {"QT_QPA_PLATFORM=offscreen"});
        if (!testing::eventually([&] {
                return std::filesystem::exists(home / "data/qivra-pro/mcp/mcp-bridge.sock");
            }))
            throw std::runtime_error("qivra-pro opened no shortcut bridge");
        std::string token = testing::commandOutput("XDG_DATA_HOME='" + (home / "data").string() +
                                                   "' QIVRA_PLATFORM= '" QIVRA_PRO "' --mcp-token");
        while (!token.empty() && token.back() == '\n')
            token.pop_back();
        if (token.empty()) throw std::runtime_error("qivra-pro issued no MCP token");
        Server server(home / "data", token);
        const pid_t pid = app.process().pid();

        std::vector<double> status, policy;
        for (int round = 0; round < 200; ++round) {  // warm up
            server.call("qivra_engine_status");
            server.call("check_policy");
        }
        for (int round = 0; round < rounds; ++round) {
            status.push_back(bench::secondsOf([&] { server.call("qivra_engine_status"); }));
            policy.push_back(bench::secondsOf([&] { server.call("check_policy"); }));
        }
        const double bridged = bench::median(status), alone = bench::median(policy);
        std::printf("QivraProMCP round trips over its pipes (median of %d)\n", rounds);
        std::printf("  qivra_engine_status (into qivra-pro)  %8.3f ms\n", bridged * 1000);
        std::printf("  check_policy (baseline)               %8.3f ms\n", alone * 1000);
        std::printf("  ratio %.2f (goal <= 3): %s\n", bridged / alone,
                    bridged <= 3 * alone ? "met" : "MISSED");

        // The baseline leaves out the start of its run, which the waited
        // figure includes.
        const auto started =
            server.call("qivra_run_shortcut", {{"name", "Wait 20"}, {"waitForCompletion", false}});
        if (started.value("status", "") != "running")
            throw std::runtime_error("the pause did not start: " + started.dump());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double quiet =
            coreShare(pid, [] { std::this_thread::sleep_for(std::chrono::seconds(quietSeconds)); });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::string outcome;
        const double waited = coreShare(pid, [&] {
            outcome =
                server.call("qivra_run_shortcut", {{"name", "Wait 60"}, {"waitTimeoutSeconds", 90}})
                    .value("status", "");
        });
        if (outcome != "completed") throw std::runtime_error("the 60 s pause ended " + outcome);
        std::printf("qivra-pro's CPU while a pause runs\n");
        std::printf("  an agent waiting 60 s (20 polls/s)    %7.2f%% of a core\n", waited * 100);
        std::printf("  nobody waiting, %d s (baseline)       %7.2f%% of a core\n", quietSeconds,
                    quiet * 100);
        std::printf("  goal < 2%%: %s\n", waited < 0.02 ? "met" : "MISSED");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ShortcutBridgeBenchmark: %s\n", error.what());
        return 1;
    }
}
