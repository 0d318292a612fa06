// Taking and leaving the input lane when no other run posts, the cost every
// run that types pays, against a bare std::mutex lock and unlock in the same
// run (goal: at most 3 times as long).
#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "bench/Timing.h"
#include "engine/InputLane.h"
#include "platform/time/ThreadWorkers.h"

namespace qivra {
namespace {

constexpr int rounds = 100000;

void BM_InputLaneUncontended(benchmark::State& state) {
    platform::ThreadWorkers sleeper;
    InputLane lane(sleeper);
    std::mutex mutex;
    // Both timed in every iteration, so that a busy machine slows both; the
    // median of the per-iteration ratios is the figure.
    std::vector<double> laneTimes, mutexTimes, ratios;
    for (auto _ : state) {
        const double mutexSeconds = bench::secondsOf([&] {
            for (int i = 0; i < rounds; ++i) {
                mutex.lock();
                benchmark::ClobberMemory();
                mutex.unlock();
            }
        });
        const double laneSeconds = bench::secondsOf([&] {
            for (int i = 0; i < rounds; ++i) {
                const auto ticket = lane.join();
                benchmark::DoNotOptimize(lane.take(ticket));
                benchmark::ClobberMemory();
                lane.leave(ticket);
            }
        });
        laneTimes.push_back(laneSeconds / rounds * 1e9);
        mutexTimes.push_back(mutexSeconds / rounds * 1e9);
        ratios.push_back(laneSeconds / mutexSeconds);
    }
    state.counters["laneNs"] = bench::median(laneTimes);
    state.counters["mutexNs"] = bench::median(mutexTimes);
    state.counters["laneVsMutex"] = bench::median(ratios);
}
BENCHMARK(BM_InputLaneUncontended)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra
