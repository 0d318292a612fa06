#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using testing::ChildProcess;
namespace fs = std::filesystem;

// Waits up to `seconds` for `done`, checking every 10 ms.
template <class F>
bool eventually(F done, int seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// qivra-pro on a data folder of the test's own.
class QivraPro {
public:
    explicit QivraPro(const fs::path& home, const std::vector<std::string>& environment = {})
        : home_(home) {
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
        std::vector<std::string> overrides{"XDG_DATA_HOME=" + (home / "data").string(),
                                           "XDG_STATE_HOME=" + (home / "state").string(),
                                           "XDG_CONFIG_HOME=" + (home / "config").string(),
                                           "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                                           "QIVRA_PLATFORM="};
        overrides.insert(overrides.end(), environment.begin(), environment.end());
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{QIVRA_PRO}, overrides);
    }

    static fs::path dataFolder(const fs::path& home) { return home / "data/Qivra2"; }

    // Whether the activity log holds an entry with `message`.
    bool logged(const std::string& message) const {
        const auto text = platform::readWholeFile(dataFolder(home_) / "ActivityReport.json");
        if (!text) return false;
        const auto entries = nlohmann::json::parse(*text, nullptr, false);
        if (!entries.is_array()) return false;
        for (const auto& entry : entries)
            if (entry.value("message", "") == message) return true;
        return false;
    }

    ChildProcess& process() { return *process_; }

private:
    fs::path home_;
    std::unique_ptr<ChildProcess> process_;
};

constexpr const char* accessibilityRequired =
    "Allow Qivra Pro in System Settings → Privacy & Security → Accessibility. Monitoring will "
    "resume automatically.";

TEST(QivraProWithoutDisplayTest, RunsAndLogsThatKeysCannotBeHeard) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    QivraPro app(home.path(), {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="});
    ASSERT_TRUE(eventually([&] { return app.logged(accessibilityRequired); }));
    ASSERT_TRUE(eventually([&] { return app.logged("Started"); }));
    EXPECT_TRUE(app.process().running());
    app.process().stop();
    EXPECT_TRUE(WIFEXITED(app.process().status()));
    EXPECT_EQ(WEXITSTATUS(app.process().status()), 0);
}

}  // namespace
}  // namespace qivra
