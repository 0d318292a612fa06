// A `qivra://` link handed to a second `qivra-pro` (as the desktop's URL
// handler starts it) until the running copy's executor takes up the run,
// against `qivra-pro --version` — the same program starting and ending
// without doing anything — in the same run (median of 20 each). Runs under
// scripts/desktop-session, with its own keyring.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/Timing.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/RunToken.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;
using Clock = std::chrono::steady_clock;
constexpr int rounds = 20;

// Runs `argv` to its end with `environment` added.
void runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    testing::ChildProcess child(argv, environment);
    while (child.running())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!WIFEXITED(child.status()) || WEXITSTATUS(child.status()) != 0)
        throw std::runtime_error(argv.back() + " failed");
}

std::size_t runsLogged(const std::filesystem::path& log) {
    const auto text = platform::readWholeFile(log).value_or("");
    std::size_t count = 0;
    for (auto at = text.find("runActionChain 'Check Mail'"); at != std::string::npos;
         at = text.find("runActionChain 'Check Mail'", at + 1))
        ++count;
    return count;
}

}  // namespace

int main() {
    try {
        testing::TempFolder home;
        testing::GnomeKeyring keyring(home / "keyring");
        DataStore store;
        store.shortcuts.push_back(Shortcut{.id = store.nextShortcut(), .name = "Check Mail"});
        std::filesystem::create_directories(testing::QivraPro::dataFolder(home.path()));
        platform::writeFileAtomically(testing::QivraPro::dataFolder(home.path()) / "DataStore.json",
                                      Json(store).dump(2));
        testing::QivraPro app(QIVRA_PRO, home.path(), {"QT_QPA_PLATFORM=offscreen"});
        const std::string token = testing::storedRunToken();
        if (token.empty()) throw std::runtime_error("qivra-pro made no run token");
        const std::vector<std::string> environment{"XDG_DATA_HOME=" + (home / "data").string(),
                                                   "XDG_STATE_HOME=" + (home / "state").string(),
                                                   "XDG_CONFIG_HOME=" + (home / "config").string(),
                                                   "QIVRA_PLATFORM="};
        const auto log = home / "state/qivra-pro/log/qivra_debug.log";
        const std::string link = "qivra://run?name=mail&token=" + token;

        std::vector<double> forwarded, version;
        for (int round = 0; round < rounds; ++round) {
            const std::size_t before = runsLogged(log);
            const auto start = Clock::now();
            testing::ChildProcess forwarder({QIVRA_PRO, link}, environment);
            while (runsLogged(log) == before) {
                if (Clock::now() - start > std::chrono::seconds(20))
                    throw std::runtime_error("the running copy never ran the link");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            forwarded.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            while (forwarder.running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));

            version.push_back(bench::secondsOf([&] {
                runToEnd({QIVRA_PRO, "--version"}, environment);
            }));
        }
        const double mine = bench::median(forwarded), baseline = bench::median(version);
        std::printf("qivra:// link forwarded to the running copy (median of %d)\n", rounds);
        std::printf("  qivra-pro <link> until the run starts  %8.1f ms\n", mine * 1000);
        std::printf("  qivra-pro --version (baseline)         %8.1f ms\n", baseline * 1000);
        std::printf("  ratio %.2f (goal <= 1.5)\n", mine / baseline);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "LinkForwardBenchmark: %s\n", error.what());
        return 1;
    }
}
