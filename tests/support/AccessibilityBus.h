#pragma once

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// The session's accessibility bus (at-spi2-core's launcher), started for one
// test and stopped with it. The constructor waits, up to `seconds`, until the
// bus owns its name on the session bus, so whatever starts next finds it,
// then turns assistive technologies on as a desktop user does (or leaves
// them off, as a fresh session has them). The launcher keeps that setting
// in memory: nothing reaches the user's dconf database.
class AccessibilityBus {
public:
    enum class Assistive { on, off };

    explicit AccessibilityBus(int seconds = 30, Assistive assistive = Assistive::on)
        : launcher_({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                    {"GSETTINGS_BACKEND=memory"}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!(ready_ = hasOwner()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Only a bus of our own launcher (whose settings stay in memory) is
        // switched: a launcher the session bus started would write the user's
        // settings. The registry starts on the first call to it: waited for
        // here, so that calls bounded by a short time-out later find it running.
        ready_ = ready_ && ownedByOurLauncher();
        if (ready_) ready_ = registryAnswers();
        if (ready_ && assistive == Assistive::on) ready_ = turnAssistiveTechnologiesOn();
    }

    // Sets org.a11y.Status IsEnabled, as the desktop's accessibility switch
    // does; whether the bus took it.
    bool turnAssistiveTechnologiesOn() {
        return std::system(
                   "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                   "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                   "string:IsEnabled variant:boolean:true >/dev/null 2>&1") == 0;
    }

    // Whether the bus answered in time.
    bool ready() const { return ready_; }
    // The launcher, whose child is the bus itself.
    pid_t launcherPid() const { return launcher_.pid(); }

private:
    bool ownedByOurLauncher() const {
        const std::string answer = commandOutput(
            "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus "
            "/org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "
            "string:org.a11y.Bus 2>/dev/null");
        // "uint32 PID"
        std::istringstream words(answer);
        std::string type;
        long pid = 0;
        return static_cast<bool>(words >> type >> pid) && pid == launcher_.pid();
    }
    static bool registryAnswers() {
        std::string address = commandOutput(
            "dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "
            "org.a11y.Bus.GetAddress 2>/dev/null");
        const auto first = address.find_first_not_of(" \t\n");
        const auto last = address.find_last_not_of(" \t\n");
        if (first == std::string::npos) return false;
        address = address.substr(first, last - first + 1);
        return std::system(("dbus-send --bus='" + address +
                            "' --print-reply --reply-timeout=30000 "
                            "--dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root "
                            "org.freedesktop.DBus.Properties.Get "
                            "string:org.a11y.atspi.Accessible string:ChildCount >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    static bool hasOwner() {
        return std::system(
                   "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                   "/org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner "
                   "string:org.a11y.Bus >/dev/null 2>&1") == 0;
    }

    ChildProcess launcher_;
    bool ready_ = false;
};

}  // namespace qivra::testing
