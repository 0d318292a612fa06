// The MCP server's press_key and click, each a whole tools/call round trip
// through QivraProMCP with the tool's fixed waits taken off (20 ms for a key,
// 70 ms for a click), against the whole run of `xdotool key ctrl+a` and
// `xdotool click 1` in the same run (median of 30 each). Goal: our overhead
// no more than xdotool's whole run. Also set_clipboard then get_clipboard of
// 1 MB of text against `xclip -i` then `xclip -o` of the same text. Goal: no
// slower (1×). Runs under scripts/desktop-session.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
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

// Runs xclip with `input` on its standard input; its standard output, read
// until the program (not the copy it leaves serving the selection) exits.
std::string xclip(const std::vector<std::string>& arguments, std::string_view input = {}) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC)) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (input.empty())
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    while (spawned == 0 && !input.empty()) {
        const ssize_t n = ::write(in[1], input.data(), input.size());
        if (n <= 0) break;
        input.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(in[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (spawned != 0) throw std::runtime_error("cannot start xclip");
    int status = 0;
    waitpid(pid, &status, 0);
    return output;
}

}  // namespace

int main() {
    try {
        const testing::Openbox openbox;
        testing::TempFolder home;
        const auto support = home.path() / ".local/share/qivra-pro/mcp";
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
            auto line = server.readLine();
            if (line.empty()) throw std::runtime_error("no answer to " + tool);
            return line;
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

        // A megabyte of text in and out of the clipboard.
        std::string text;
        while (text.size() < 1'000'000)
            text += "The quick brown fox jumps over the lazy dog " + std::to_string(text.size()) +
                    ".\n";
        const json setText = {{"text", text}};
        if (call("get_clipboard", json::object()).find(text.substr(0, 40)) != std::string::npos ||
            (call("set_clipboard", setText), call("get_clipboard", json::object()).size()) <
                text.size())
            throw std::runtime_error("the clipboard did not give the text back");
        const std::vector<std::string> xclipIn = {"xclip", "-selection", "clipboard", "-i"};
        const std::vector<std::string> xclipOut = {"xclip", "-selection", "clipboard", "-o"};
        if (xclip(xclipIn, text), xclip(xclipOut) != text)
            throw std::runtime_error("xclip did not give the text back");
        const double ours = medianOf([&] {
            call("set_clipboard", setText);
            call("get_clipboard", json::object());
        });
        const double theirs = medianOf([&] {
            xclip(xclipIn, text);
            xclip(xclipOut);
        });
        std::printf("set+get_clipboard 1 MB     %7.2f ms\n", ours * 1000);
        std::printf("xclip -i, xclip -o 1 MB    %7.2f ms (ours %.2f\u00d7)\n", theirs * 1000,
                    ours / theirs);
        const bool clipboardMet = ours <= theirs;
        std::printf("goal (clipboard <= 1\u00d7 xclip): %s\n", clipboardMet ? "met" : "missed");
        return met && clipboardMet ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
