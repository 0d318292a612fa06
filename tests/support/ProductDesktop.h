#pragma once

#include <sys/types.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "models/keys/ModifierFlags.h"
#include "models/store/DataStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxWorkspace.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"
#include "tests/support/TrayDesktop.h"

namespace qivra::testing {

// Waits up to `seconds` (long: a loaded machine is slow, and a pass
// returns at once) for `done`, running Qt's loop (when there is one),
// so a clipboard of ours keeps answering.
template <class F>
bool eventually(F done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (QCoreApplication::instance())
            waitForEvents();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline constexpr const char* listeningText =
    "The keyboard listener is enabled and Accessibility permission is available.";

// Whose profile qivra-pro starts on: a returning user's has been through
// the first-run introduction (the stored flag, as the program writes it);
// a first launch has no settings at all.
enum class Profile { returningUser, firstLaunch };

// qivra-pro (the program at `program`) on the data folders below `home`.
class QivraPro {
public:
    // Its standard error goes to `errorFile` when one is given; `arguments`
    // follow the program's name. A returning user's profile gets the
    // introduction's flag unless its settings file exists already.
    QivraPro(const std::string& program, const std::filesystem::path& home,
             const std::vector<std::string>& environment = {},
             const std::filesystem::path& errorFile = {},
             const std::vector<std::string>& arguments = {},
             Profile profile = Profile::returningUser)
        : home_(home) {
        if (profile == Profile::returningUser && !std::filesystem::exists(settingsFile(home))) {
            std::filesystem::create_directories(settingsFile(home).parent_path());
            std::ofstream(settingsFile(home)) << "[General]\nhasCompletedOnboarding=true\n";
        }
        std::filesystem::create_directories(home / "runtime");
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        std::vector<std::string> overrides{"XDG_DATA_HOME=" + (home / "data").string(),
                                           "XDG_STATE_HOME=" + (home / "state").string(),
                                           "XDG_CONFIG_HOME=" + (home / "config").string(),
                                           "XDG_CACHE_HOME=" + (home / "cache").string(),
                                           "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                                           "QIVRA_PLATFORM="};
        overrides.insert(overrides.end(), environment.begin(), environment.end());
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        process_ = std::make_unique<ChildProcess>(argv, overrides, errorFile.string());
    }

    static std::filesystem::path dataFolder(const std::filesystem::path& home) {
        return home / "data/qivra-pro/store";
    }
    // The user defaults.
    static std::filesystem::path settingsFile(const std::filesystem::path& home) {
        return home / "config/qivra-pro/settings/QivraPro.conf";
    }
    std::string activityLog() const {
        return platform::readWholeFile(dataFolder(home_) / "ActivityReport.json").value_or("");
    }
    // Whether the activity log holds an entry with `message`, of the
    // shortcut `shortcutName` when one is given.
    bool logged(const std::string& message, const std::string& shortcutName = {}) const {
        return timesLogged(message, shortcutName) > 0;
    }
    // How many entries of the activity log have `message` (of the shortcut
    // `shortcutName` when one is given).
    int timesLogged(const std::string& message, const std::string& shortcutName = {}) const {
        const auto entries = nlohmann::json::parse(activityLog(), nullptr, false);
        int times = 0;
        if (entries.is_array())
            for (const auto& entry : entries)
                times += entry.value("message", "") == message &&
                         (shortcutName.empty() || entry.value("shortcutName", "") == shortcutName);
        return times;
    }

    ChildProcess& process() { return *process_; }

private:
    std::filesystem::path home_;
    std::unique_ptr<ChildProcess> process_;
};

// The hotkeys the desktop tests store: Command+Option (Ctrl+Alt on X11) with a
// letter's stored key code.
inline constexpr std::uint64_t commandOption = ModifierFlag::command | ModifierFlag::option;
inline constexpr std::int64_t keyK = 40, keyJ = 38;

// The process owning the window in _NET_ACTIVE_WINDOW, as xprop reads it.
inline pid_t activeWindowPid() {
    const std::string pid = commandOutput(
        "xprop -id \"$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')\" _NET_WM_PID "
        "2>/dev/null | sed -n 's/.*= //p'");
    return static_cast<pid_t>(std::atoll(pid.c_str()));
}

// Adds a shortcut named `name` on `hotkey` running one command named
// `actionName`, limited to `context` when given.
inline void addShortcut(DataStore& store, const std::string& name, const std::string& actionName,
                        HotkeyTrigger hotkey, std::string pluginClass, ActionData data,
                        std::optional<Context> context = std::nullopt) {
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = name});
    store.linkAction({store.nextAction(), actionName, std::move(pluginClass), std::move(data)},
                     shortcut);
    store.linkLauncher({store.nextLauncher(), hotkey}, shortcut);
    if (context) store.linkContext(std::move(*context), shortcut);
}

// One hotkey launcher runs one shortcut of one command.
inline DataStore hotkeyStore(HotkeyTrigger hotkey, std::string pluginClass, ActionData data) {
    DataStore store;
    addShortcut(store, "Greeting", "Greet", hotkey, std::move(pluginClass), std::move(data));
    return store;
}

// The hotkey types `text`, or pastes it.
inline DataStore typingStore(HotkeyTrigger hotkey, const std::string& text, bool paste) {
    return hotkeyStore(hotkey, "KeyboardShortcut", {{"text", text}, {"usePaste", paste}});
}

// A desktop as a user has it, on the current X display: openbox, a panel
// with a system tray (trayer), an unlocked keyring, and our text field application
// (tests/support/TextFieldApp.cpp), installed with a desktop entry and in front, holding `selected`
// selected. Throws when it does not come up.
class FieldDesktop {
public:
    FieldDesktop(const std::filesystem::path& home, const std::string& fieldProgram,
                 const std::string& selected = {})
        : home_(home), fieldFile_(home / "field.txt"), fieldProgram_(fieldProgram) {
        // Installed as applications are, so the workspace knows who it is.
        install("org.qivra.TestField", "Test Field", fieldProgram);
        platform::LinuxWorkspace workspace(
            "qivra-pro", fakeEnvironment({{"DISPLAY", std::getenv("DISPLAY")},
                                          {"XDG_DATA_HOME", (home / "data").string()},
                                          {"XDG_DATA_DIRS", "/nonexistent"}}));
        if (!eventually([&] { return workspace.status().usable(); }))
            throw std::runtime_error("no X display");
        // The field maps once openbox manages windows, so openbox focuses it.
        openbox_ = std::make_unique<Openbox>();
        if (!openbox_->ready()) throw std::runtime_error("openbox did not start");
        startTray();
        std::vector<std::string> fieldCommand{fieldProgram, fieldFile_.string()};
        if (!selected.empty()) fieldCommand.push_back(selected);
        field_ = std::make_unique<ChildProcess>(fieldCommand);
        // openbox may keep a new window behind one the user worked in more
        // recently; a user would click it, the test asks as a pager does.
        // Or it has not handled the window's map request yet (see wake).
        auto nudged = std::chrono::steady_clock::now();
        if (!eventually([&] {
                const auto front = workspace.frontmostApplication();
                if (std::filesystem::exists(fieldFile_) && front && front->pid == field_->pid() &&
                    front->bundleIdentifier == "org.qivra.TestField")
                    return true;
                if (std::chrono::steady_clock::now() - nudged > std::chrono::seconds(3)) {
                    Openbox::wake();
                    workspace.activate(field_->pid());
                    nudged = std::chrono::steady_clock::now();
                }
                return false;
            })) {
            const auto front = workspace.frontmostApplication();
            throw std::runtime_error(
                "the text field did not come to the front (field " +
                std::string(field_->running() ? "running" : "ended") + ", its window " +
                (workspace.application(field_->pid()) ? "listed" : "not listed") + ", front: " +
                (front ? front->bundleIdentifier.value_or("?") : std::string("none")) + ")");
        }
    }

    pid_t fieldPid() const { return field_->pid(); }

    // The panel's tray goes away and comes back, as when a panel restarts.
    void stopTray() { tray_.reset(); }
    void startTray(const std::string& tint = {}) { tray_ = std::make_unique<Trayer>(tint); }

    // Installs the field program once more as an application of its own,
    // `id`: its own desktop entry, and a link named `id` to the program so
    // that its windows carry `id` as their class, as a different program's
    // would, named `name` (else `id`). Returns the command that starts it
    // writing to `file`.
    std::vector<std::string> installOtherField(const std::string& id,
                                               const std::filesystem::path& file,
                                               const std::string& name = {}) {
        const auto link = home_ / id;
        std::filesystem::create_symlink(fieldProgram_, link);
        install(id, name.empty() ? id : name, link.string());
        return {link.string(), file.string()};
    }

    // The field's text, and when it last went from empty to holding text
    // (CLOCK_MONOTONIC nanoseconds).
    std::string text() const { return read().second; }
    long long filledAt() const { return read().first; }
    // What the field holds once it holds `expected`, or after ten seconds.
    std::string textOnce(const std::string& expected, int seconds = 10) const {
        std::string now;
        eventually(
            [&] {
                now = text();
                return now == expected;
            },
            seconds);
        return now;
    }

    // qivra-pro on `store`, listening to the keyboard, for a user who has
    // been through onboarding; `settings` are more lines of its user
    // defaults, `environment` more variables; its standard error goes to
    // `errorFile` when one is given.
    std::unique_ptr<QivraPro> startQivraPro(const std::string& program, const DataStore& store,
                                            const std::string& settings = {},
                                            const std::vector<std::string>& environment = {},
                                            const std::filesystem::path& errorFile = {}) {
        std::filesystem::create_directories(QivraPro::settingsFile(home_).parent_path());
        std::ofstream(QivraPro::settingsFile(home_)) << "[General]\nhasCompletedOnboarding=true\n"
                                                     << settings;
        std::filesystem::create_directories(QivraPro::dataFolder(home_));
        platform::writeFileAtomically(QivraPro::dataFolder(home_) / "DataStore.json",
                                      Json(store).dump(2));
        auto app = std::make_unique<QivraPro>(program, home_, environment, errorFile);
        if (!eventually([&] { return app->logged(listeningText); }))
            throw std::runtime_error("qivra-pro is not listening: " + app->activityLog());
        return app;
    }

private:
    void install(const std::string& id, const std::string& name, const std::string& program) {
        std::filesystem::create_directories(home_ / "data/applications");
        std::ofstream(home_ / "data/applications" / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << program
            << " %f\n";
    }

    std::pair<long long, std::string> read() const {
        const auto contents = platform::readWholeFile(fieldFile_).value_or("");
        const auto line = contents.find('\n');
        if (line == std::string::npos) return {0, ""};
        return {std::atoll(contents.substr(0, line).c_str()), contents.substr(line + 1)};
    }

    std::filesystem::path home_, fieldFile_, fieldProgram_;
    GnomeKeyring keyring_{home_ / "keyring"};
    std::unique_ptr<Openbox> openbox_;
    std::unique_ptr<ChildProcess> field_;
    std::unique_ptr<Trayer> tray_;
};

}  // namespace qivra::testing
