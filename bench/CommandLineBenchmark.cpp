// The command line against a Qt Core program that prints a line (the peer),
// in the same run, median of 15 each: `qivra-pro --version` and `--help`,
// `QivraProMCP --version`, and `qivra-pro --status` answered by a running
// copy. Runs under scripts/desktop-session, with its own keyring.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/Timing.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using namespace qivra;
constexpr int rounds = 15;

// Runs `argv` to its end, its output dropped; its exit status (-1 when it
// did not end by itself).
int runToEnd(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv.front());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Command {
    const char* label;
    std::vector<std::string> argv;
    std::vector<double> seconds;
};

}  // namespace

int main() {
    try {
        testing::TempFolder home;
        testing::GnomeKeyring keyring(home / "keyring");
        testing::QivraPro app(QIVRA_PRO, home.path(), {"QT_QPA_PLATFORM=offscreen"});
        // The verbs read the same folders as the copy they ask.
        for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", "data"},
                                           {"XDG_STATE_HOME", "state"},
                                           {"XDG_CONFIG_HOME", "config"},
                                           {"XDG_CACHE_HOME", "cache"}})
            setenv(name, (home / folder).c_str(), 1);
        unsetenv("QIVRA_PLATFORM");
        if (!testing::eventually([] { return runToEnd({QIVRA_PRO, "--status"}) == 0; }))
            throw std::runtime_error("the running copy never answered --status");

        Command peer{"Qt Core peer printing a line", {QIVRA_QT_CORE_PEER}, {}};
        std::vector<Command> commands{
            {"qivra-pro --version", {QIVRA_PRO, "--version"}, {}},
            {"qivra-pro --help", {QIVRA_PRO, "--help"}, {}},
            {"QivraProMCP --version", {QIVRA_PRO_MCP, "--version"}, {}},
            {"qivra-pro --status (running copy)", {QIVRA_PRO, "--status"}, {}}};
        // Interleaved, so a busy moment of the machine costs each alike.
        for (int round = 0; round < rounds; ++round) {
            peer.seconds.push_back(bench::secondsOf([&] {
                if (runToEnd(peer.argv) != 0) throw std::runtime_error("the peer failed");
            }));
            for (auto& command : commands)
                command.seconds.push_back(bench::secondsOf([&] {
                    if (runToEnd(command.argv) != 0)
                        throw std::runtime_error(std::string(command.label) + " failed");
                }));
        }
        const double baseline = bench::median(peer.seconds);
        std::printf("The command line against a Qt Core program (median of %d)\n", rounds);
        std::printf("  %-36s %8.1f ms\n", peer.label, baseline * 1000);
        for (const auto& command : commands) {
            const double mine = bench::median(command.seconds);
            std::printf("  %-36s %8.1f ms  ratio %.2f (goal <= 2)\n", command.label, mine * 1000,
                        mine / baseline);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "CommandLineBenchmark: %s\n", error.what());
        return 1;
    }
}
