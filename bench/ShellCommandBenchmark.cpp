// The shell command `true` through the shell command plugin against the same
// shell spawned directly (`<shell> -c true`, standard input at /dev/null,
// waited for), for zsh and for the /bin/sh fallback, alternating in each
// iteration. Goal: within 1.2× of the direct spawn of the same shell.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "bench/Timing.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimScriptHost.h"
#include "plugins/input-text-scripts/ShellCommandPlugin.h"

extern char** environ;

namespace qivra::plugins {
namespace {

void spawnDirectly(const char* shell) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char* args[] = {const_cast<char*>(shell), const_cast<char*>("-c"), const_cast<char*>("true"),
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, shell, &files, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) throw std::runtime_error("could not start the shell");
    int status = 0;
    waitpid(pid, &status, 0);
}

void shellAgainstDirectSpawn(benchmark::State& state, const char* shell) {
    platform::SimScriptHost scripts;
    const platform::PosixProcessRunner processes;
    ShellCommandPlugin plugin(scripts, processes, shell);
    const AnyCodableMap command{{"command", AnyCodable("true")}};
    double product = 0;
    double baseline = 0;
    for (auto _ : state) {
        product += bench::secondsOf([&] {
            const auto result = plugin.execute(command, {});
            if (result.kind() != PluginResult::Kind::successWithOutput)
                state.SkipWithError("the command failed");
        });
        baseline += bench::secondsOf([&] { spawnDirectly(shell); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["productMs"] = product * 1000 / iterations;
    state.counters["baselineMs"] = baseline * 1000 / iterations;
    state.counters["vsBaseline"] = product / baseline;
}

void BM_ShellTrueZsh(benchmark::State& state) {
    shellAgainstDirectSpawn(state, "/bin/zsh");
}
void BM_ShellTrueSh(benchmark::State& state) {
    shellAgainstDirectSpawn(state, ShellCommandPlugin::fallbackShell);
}

BENCHMARK(BM_ShellTrueZsh)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellTrueSh)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra::plugins
