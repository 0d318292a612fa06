// One recomputation of the active contexts (200 contexts, half of them
// asking whether an application runs) on the X11 workspace with 20 client
// windows, against one `wmctrl -lp` run in the same run: the refresh should
// cost no more than listing the windows once with wmctrl. Runs under
// scripts/desktop-session (an X server of its own, openbox started here).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/QVEngine.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (Bool, Status) break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace qivra;

constexpr int clientWindows = 20;
constexpr int contextCount = 200;

// An engine on the simulated seams but this desktop's workspace, on a store
// of 200 contexts: half "application in front", half "application running".
struct Session {
    Session()
        : workspace("qivra-pro",
                    testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                              {"HOME", root.path().string()},
                                              {"XDG_DATA_HOME", (root / "data").string()},
                                              {"XDG_DATA_DIRS", "/usr/share"}})) {
        DataStore store;
        for (int i = 0; i < contextCount; ++i) {
            Context context;
            context.id = EntityID(static_cast<std::uint32_t>(i + 1));
            context.name = "Context " + std::to_string(i);
            static const ContextType types[] = {
                ContextType::appActivated, ContextType::appDeactivated, ContextType::appRunning,
                ContextType::appNotRunning};
            context.contextType = types[i % 4];
            context.applicationPath =
                "/usr/share/applications/org.example.App" + std::to_string(i % 25) + ".desktop";
            store.contexts.push_back(context);
        }
        std::filesystem::create_directories(root / "data/qivra-pro/store");
        platform::writeFileAtomically(root / "data/qivra-pro/store/DataStore.json",
                                      store.encodeDocument());
        auto deps = seams.dependencies(seams.keyring, seams.detector);
        engine = QVEngine::create(
            {deps.loop,         deps.sync,           deps.secrets,       deps.defaults,
             deps.clipboard,    deps.alerts,         deps.eventTap,      deps.keySynth,
             workspace,         deps.accessibility,  deps.sounds,        deps.debugLog,
             deps.legacyReader, deps.legacyDetector, deps.notifications, deps.scripts,
             deps.javaScript,   deps.pointer,        deps.processes,     deps.keys});
        seams.loop.runUntilIdle();
    }

    testing::TempFolder root;
    struct Seams : testing::EngineSeamsRoot, testing::SimulatedEngineSeams {
        explicit Seams(const std::filesystem::path& folder) : SimulatedEngineSeams(folder) {}
    } seams{root.path()};
    platform::LinuxWorkspace workspace;
    std::shared_ptr<QVEngine> engine;
};

Session* session = nullptr;

void WmctrlListing(benchmark::State& state) {
    for (auto _ : state) {
        platform::ProcessRequest request;
        request.arguments = {"wmctrl", "-lp"};
        const auto result = platform::PosixProcessRunner().run(request);
        benchmark::DoNotOptimize(result.output);
    }
}
BENCHMARK(WmctrlListing)->Unit(benchmark::kMillisecond);

void RefreshContexts(benchmark::State& state) {
    for (auto _ : state) {
        session->engine->refreshContexts();
        session->seams.loop.runUntilIdle();
    }
    state.counters["active"] =
        static_cast<double>(session->engine->currentActiveContextIDs().size());
    state.counters["listed"] = static_cast<double>(session->workspace.runningApplications().size());
}
BENCHMARK(RefreshContexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const testing::ChildProcess openbox({"openbox"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // 20 client windows of 20 programs.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    std::vector<std::unique_ptr<testing::ChildProcess>> programs;
    for (int i = 0; i < clientWindows; ++i) {
        programs.push_back(
            std::make_unique<testing::ChildProcess>(std::vector<std::string>{"sleep", "600"}));
        long pid = programs.back()->pid();
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 60, 0, 0, 0);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        XMapWindow(display, window);
    }
    XSync(display, False);
    {
        Session made;
        session = &made;
        // Measured only once openbox lists every window.
        for (int wait = 0; made.workspace.runningApplications().size() < std::size_t{clientWindows};
             ++wait) {
            if (wait == 600) {
                std::fprintf(stderr, "openbox never listed the %d windows\n", clientWindows);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        session = nullptr;
    }
    XCloseDisplay(display);
    return 0;
}
