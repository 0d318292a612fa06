// The run path of a shortcut: 1,000 commands of a plugin that does nothing,
// each with 10 text parameters, with and without templates. Reports the time
// per command and how often a command makes the worker wait for, or post
// to, the main thread.
#include <benchmark/benchmark.h>

#include <atomic>

#include "engine/ShortcutExecutor.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

constexpr int commandCount = 1000;

// The virtual-time loop, counting every hand-over to the main thread.
class CountingLoop final : public platform::EventLoop {
public:
    explicit CountingLoop(platform::VirtualTimeLoop& inner) : inner_(inner) {}

    platform::TimePoint now() const override { return inner_.now(); }
    void post(platform::Task task) override {
        ++hops;
        inner_.post(std::move(task));
    }
    platform::TaskId postAfter(platform::Duration delay, platform::Task task) override {
        ++hops;
        return inner_.postAfter(delay, std::move(task));
    }
    bool cancel(platform::TaskId id) override { return inner_.cancel(id); }
    bool isMainThread() const override { return inner_.isMainThread(); }
    void runOnMainAndWait(const std::function<void()>& fn) override {
        if (!isMainThread()) ++hops;
        inner_.runOnMainAndWait(fn);
    }
    bool sleepFor(platform::Duration duration, std::stop_token stop) override {
        return inner_.sleepFor(duration, stop);
    }
    void async(platform::Task task) override { inner_.async(std::move(task)); }

    std::atomic<long> hops = 0;

private:
    platform::VirtualTimeLoop& inner_;
};

class Noop final : public ActionPlugin {
public:
    std::string_view pluginClass() const override { return "Noop"; }
    PluginResult execute(const AnyCodableMap&, std::stop_token) override {
        return PluginResult::success();
    }
};

void runThousandCommands(benchmark::State& state) {
    const bool templates = state.range(0) != 0;
    platform::VirtualTimeLoop virtualLoop;
    CountingLoop loop(virtualLoop);
    platform::SimClipboard clipboard(loop);
    clipboard.setContent("clipboard text");
    platform::SimAlertPresenter alerts(loop);
    testing::TempFolder folder;
    DebugLog log(folder.path(), loop);
    PluginRunner runner(clipboard, loop);
    runner.registerPlugin(std::make_shared<Noop>(), "Noop");
    auto executor = ShortcutExecutor::create(runner, loop, clipboard, alerts, log);

    std::vector<Action> commands;
    Shortcut shortcut;
    shortcut.id = EntityID(1);
    shortcut.name = "Benchmark";
    for (int i = 1; i <= commandCount; ++i) {
        AnyCodableMap data;
        for (int p = 0; p < 10; ++p)
            data["p" + std::to_string(p)] = AnyCodable("plain parameter text " + std::to_string(p));
        if (templates) {
            data["p0"] = AnyCodable("pasted {{clipboard}}");
            data["p1"] = AnyCodable("after {{previousResult}}");
            data["p2"] = AnyCodable("on {{date:yyyy-MM-dd HH:mm}}");
        }
        const EntityID id(static_cast<std::uint32_t>(i));
        commands.push_back(Action{id, "Command " + std::to_string(i), "Noop", data, {}});
        shortcut.actions.push_back(ActionReference{id, true, std::nullopt, std::nullopt});
    }

    for (auto _ : state) {
        bool done = false;
        executor->execute(shortcut, commands, [&](const ExecutionOutcome&) { done = true; });
        virtualLoop.runUntil([&] { return done; }, platform::seconds(60));
    }
    const double ran = static_cast<double>(state.iterations()) * commandCount;
    state.counters["time_per_command"] =
        benchmark::Counter(ran, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hops_per_command"] = static_cast<double>(loop.hops.load()) / ran;
}

BENCHMARK(runThousandCommands)
    ->ArgName("templates")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qivra
