// The line, regex and JSON text transforms on 1 MB and 10 MB of text, each
// against the usual tool for the job run on the same bytes in the same
// iteration (`sort -f`, `awk '!seen[$0]++'`, `sed -E`, a plain nlohmann
// parse and dump), and one JavaScript command against evaluating `1` in a
// fresh bare QJSEngine. The tools read and write files in a temporary
// folder, so their figures include starting the program.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Timing.h"
#include "platform/qt/QtJavaScriptRuntime.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "plugins/input-text-scripts/JavaScriptPlugin.h"
#include "plugins/input-text-scripts/TextTransforms.h"

namespace qivra::plugins {
namespace {

using Transform = TextTransforms::Transform;
namespace fs = std::filesystem;

constexpr std::int64_t megabyte = 1024 * 1024;
constexpr const char* pattern = "([0-9]+)-([a-z]+)";

// A deterministic generator, so every run sorts the same lines.
class Lcg {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_ = 42;
};

// Lines of a few words in mixed case with number-word pairs for the
// pattern, drawn from a small vocabulary so that many lines repeat.
std::string linesOf(std::size_t bytes) {
    static const char* words[] = {"apple",  "Banana",   "cherry",  "Delta",  "echo",    "Foxtrot",
                                  "golf",   "Hotel",    "india",   "Juliet", "kilo",    "Lima",
                                  "mike",   "November", "oscar",   "Papa",   "quebec",  "Romeo",
                                  "sierra", "Tango",    "uniform", "Victor", "whiskey", "Xray"};
    constexpr std::size_t wordCount = std::size(words);
    Lcg random;
    std::string out;
    while (out.size() < bytes) {
        out += words[random.next() % wordCount];
        out += ' ';
        out += std::to_string(random.next() % 500) + "-" + std::string(words[random.next() % 3]);
        out += ' ';
        out += words[random.next() % wordCount];
        out += '\n';
    }
    out.resize(out.rfind('\n', bytes - 1) + 1);
    return out;
}

// A compact JSON array of small records, about `bytes` long.
std::string jsonOf(std::size_t bytes) {
    Lcg random;
    std::string out = "[";
    while (out.size() < bytes) {
        if (out.size() > 1) out += ',';
        const auto id = random.next();
        out += R"({"id":)" + std::to_string(id) + R"(,"name":"item )" + std::to_string(id % 977) +
               R"(","tags":["a","b\u00e9"],"score":)" + std::to_string(id % 1000) +
               R"(.25,"active":true,"parent":null})";
    }
    return out + "]";
}

// Runs `argv` with stdin from `input` and stdout to `output`, in the C.UTF-8
// locale, and waits for it.
void runTool(const std::vector<std::string>& argv, const fs::path& input, const fs::path& output) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    char locale[] = "LC_ALL=C.UTF-8";
    char path[] = "PATH=/usr/bin:/bin";
    char* environment[] = {locale, path, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environment);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) throw std::runtime_error("could not start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
}

// A folder holding the input for the tools, removed afterwards.
class ToolFolder {
public:
    explicit ToolFolder(const std::string& text) {
        std::string name = (fs::temp_directory_path() / "qivra-transform-bench-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
        folder_ = name;
        std::ofstream(input(), std::ios::binary) << text;
    }
    ~ToolFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path input() const { return folder_ / "input"; }
    fs::path output() const { return folder_ / "output"; }

private:
    fs::path folder_;
};

// Times `productWork` against `baselineWork` once per iteration, alternating
// which runs first so neither always pays for the other's freed memory and
// cold caches.
void timeAgainst(benchmark::State& state, std::size_t bytes,
                 const std::function<void()>& productWork,
                 const std::function<void()>& baselineWork) {
    double product = 0;
    double baseline = 0;
    bool baselineFirst = true;
    for (auto _ : state) {
        if (baselineFirst) baseline += bench::secondsOf(baselineWork);
        product += bench::secondsOf(productWork);
        if (!baselineFirst) baseline += bench::secondsOf(baselineWork);
        baselineFirst = !baselineFirst;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["productMs"] = product * 1000 / iterations;
    state.counters["baselineMs"] = baseline * 1000 / iterations;
    state.counters["vsBaseline"] = product / baseline;
    if (bytes > 0) state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A transform against a tool run on the same text. With `sameBytes` the
// tool's output must equal the transform's, else the figures compare
// different work.
void transformAgainstTool(benchmark::State& state, Transform transform,
                          std::vector<std::string> tool, bool sameBytes) {
    const std::string text = linesOf(static_cast<std::size_t>(state.range(0)));
    const ToolFolder folder(text);
    runTool(tool, folder.input(), folder.output());
    const std::string result = TextTransforms::apply(transform, text, pattern, "$2-$1");
    if (sameBytes && result != contentsOf(folder.output()))
        return state.SkipWithError("the tool's output differs from the transform's");
    timeAgainst(
        state, text.size(),
        [&] { benchmark::DoNotOptimize(TextTransforms::apply(transform, text, pattern, "$2-$1")); },
        [&] { runTool(tool, folder.input(), folder.output()); });
}

void BM_SortLines(benchmark::State& state) {
    transformAgainstTool(state, Transform::sortLines, {"sort", "-f"}, false);
}

void BM_RemoveDuplicates(benchmark::State& state) {
    transformAgainstTool(state, Transform::removeDuplicates, {"awk", "!seen[$0]++"}, true);
}

void BM_RegexReplace(benchmark::State& state) {
    transformAgainstTool(state, Transform::regexReplace,
                         {"sed", "-E", std::string("s/") + pattern + "/\\2-\\1/g"}, true);
}

void BM_PrettifyJSON(benchmark::State& state) {
    const std::string text = jsonOf(static_cast<std::size_t>(state.range(0)));
    timeAgainst(
        state, text.size(),
        [&] {
            benchmark::DoNotOptimize(TextTransforms::apply(Transform::prettifyJSON, text, {}, {}));
        },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text).dump(2)); });
}

#define QIVRA_TRANSFORM_SIZES \
    Arg(megabyte)->Arg(10 * megabyte)->MinTime(3)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SortLines)->QIVRA_TRANSFORM_SIZES;
BENCHMARK(BM_RemoveDuplicates)->QIVRA_TRANSFORM_SIZES;
BENCHMARK(BM_RegexReplace)->QIVRA_TRANSFORM_SIZES;
BENCHMARK(BM_PrettifyJSON)->QIVRA_TRANSFORM_SIZES;
#undef QIVRA_TRANSFORM_SIZES

// The JavaScript command as a user runs it (a typed script reading the
// clipboard, its result written back), on the benchmark's thread, which is
// the simulated main thread, so the clipboard needs no hop.
void BM_JavaScriptCommand(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "TextTransformBenchmark";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);  // QJSEngine needs one

    platform::VirtualTimeLoop loop;
    platform::SimKeySynth synth{loop};
    platform::SimWorkspace workspace;
    platform::SimClipboard clipboard{loop};
    platform::SimAccessibility accessibility;
    platform::QtJavaScriptRuntime runtime;
    const TypingTargetContext typingTarget;
    JavaScriptPlugin plugin{
        loop,      synth,
        workspace, typingTarget,
        clipboard, accessibility,
        runtime,   [](std::string_view) {
            return std::optional<std::string>("x"); }};
    const AnyCodableMap data{{"script", AnyCodable("clipboard.toUpperCase()")}};

    timeAgainst(
        state, 0,
        [&] {
            clipboard.setContent("hello");
            if (plugin.execute(data, {}).output() != "HELLO")
                throw std::runtime_error("the JavaScript command failed");
        },
        [] {
            QJSEngine engine;
            benchmark::DoNotOptimize(engine.evaluate(QStringLiteral("1")).toInt());
        });
}
BENCHMARK(BM_JavaScriptCommand)->MinTime(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra::plugins
