#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "models/store/DataStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxWorkspace.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/keysym.h>

#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::ChildProcess;
namespace fs = std::filesystem;

// Waits up to `seconds` for `done`, running Qt's loop (when there is one)
// every 5 ms, so our own clipboard keeps answering.
template <class F>
bool eventually(F done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

constexpr const char* listening =
    "The keyboard listener is enabled and Accessibility permission is available.";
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

constexpr std::uint64_t commandOption = 0x180000;  // Ctrl+Alt on X11
constexpr std::int64_t keyK = 40, keyJ = 38;
const std::string greeting = "Hello, wörld ✓";

// One hotkey launcher runs one shortcut that types the greeting.
DataStore greetingStore(HotkeyTrigger hotkey, bool paste) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
    store.linkAction({store.nextAction(), "Greet", "KeyboardShortcut",
                      ActionData{{"text", greeting}, {"usePaste", paste}}},
                     shortcut);
    store.linkLauncher({store.nextLauncher(), hotkey}, shortcut);
    return store;
}

// A desktop as a user has it: openbox, our text field in front, the
// keyring, and qivra-pro on a data folder whose store holds `store`.
class QivraProDesktopTest : public ::testing::Test {
protected:
    void startWith(const DataStore& store) {
        ASSERT_TRUE(eventually([&] { return user.windowManagerRuns(); }));
        field = std::make_unique<ChildProcess>(
            std::vector<std::string>{QIVRA_TEST_TEXTFIELD, fieldFile.string()});
        // Installed as applications are, so the workspace knows who it is.
        fs::create_directories(home.path() / "data/applications");
        std::ofstream(home.path() / "data/applications/org.qivra.TestField.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test Field\nExec=" << QIVRA_TEST_TEXTFIELD
            << " %f\n";
        fs::create_directories(QivraPro::dataFolder(home.path()));
        platform::writeFileAtomically(QivraPro::dataFolder(home.path()) / "DataStore.json",
                                      Json(store).dump(2));
        ASSERT_TRUE(eventually([&] { return fs::exists(fieldFile); })) << "field not focused";
        platform::LinuxWorkspace workspace(
            "qivra-pro",
            testing::fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                      {"XDG_DATA_HOME", (home.path() / "data").string()},
                                      {"XDG_DATA_DIRS", "/nonexistent"}}));
        ASSERT_TRUE(eventually([&] {
            const auto front = workspace.frontmostApplication();
            return front && front->pid == field->pid() &&
                   front->bundleIdentifier == "org.qivra.TestField";
        })) << "the window manager did not put the field in front";
        app = std::make_unique<QivraPro>(home.path());
        ASSERT_TRUE(eventually([&] { return app->logged(listening); }))
            << platform::readWholeFile(QivraPro::dataFolder(home.path()) / "ActivityReport.json")
                   .value_or("no activity log");
    }

    // What the field holds once it holds `expected`, or after ten seconds.
    std::string fieldText(const std::string& expected) {
        std::string text;
        eventually([&] {
            const auto contents = platform::readWholeFile(fieldFile).value_or("");
            text = contents.substr(std::min(contents.find('\n') + 1, contents.size()));
            return text == expected;
        });
        return text;
    }

    testing::TempFolder home;
    testing::GnomeKeyring keyring{home.path() / "keyring"};
    ChildProcess openbox{{"openbox"}};
    fs::path fieldFile = home.path() / "field.txt";
    std::unique_ptr<ChildProcess> field;
    testing::XTestKeys user;
    std::unique_ptr<QivraPro> app;
};

TEST_F(QivraProDesktopTest, AHotkeyTypesIntoTheFrontApplicationAndIsSwallowed) {
    startWith(greetingStore({.keycode = keyK, .modifiers = commandOption}, false));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(fieldText(greeting), greeting);
    // A key that matches nothing goes through unchanged.
    user.chord({XK_x});
    EXPECT_EQ(fieldText(greeting + "x"), greeting + "x");
}

TEST_F(QivraProDesktopTest, ATwoStrokeSequenceTypesOnlyWhenComplete) {
    startWith(greetingStore(
        {.keycode = keyK, .modifiers = commandOption, .sequenceStrokes = {{keyJ, commandOption}}},
        false));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_x});
    EXPECT_EQ(fieldText("x"), "x");
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_EQ(fieldText("x" + greeting), "x" + greeting);
}

TEST_F(QivraProDesktopTest, ThePasteRouteRestoresTheClipboard) {
    testing::QtTestApp<QApplication> qt;
    QGuiApplication::clipboard()->setText("kept on the clipboard");
    startWith(greetingStore({.keycode = keyK, .modifiers = commandOption}, true));
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    EXPECT_EQ(fieldText(greeting), greeting);
    EXPECT_TRUE(
        eventually([] { return QGuiApplication::clipboard()->text() == "kept on the clipboard"; }));
}

}  // namespace
}  // namespace qivra
