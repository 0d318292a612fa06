#pragma once

#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// What the desktop tells of its Focus: on (with the mode's identifier),
// off, or undetermined when it cannot tell.
struct FocusState {
    enum class Kind { on, off, undetermined };
    Kind kind = Kind::undetermined;
    std::string mode;  // the mode's identifier when on

    static FocusState on(std::string mode) { return {Kind::on, std::move(mode)}; }
    static FocusState off() { return {Kind::off, {}}; }
    bool operator==(const FocusState&) const = default;
};

// The desktop's Focus switch. Modes are named by the stored identifiers
// ("com.apple.donotdisturb.mode.default" is Do Not Disturb). Any thread;
// a call may wait for the desktop's services (bounded): call it from a
// worker.
class FocusService {
public:
    static constexpr const char* doNotDisturbMode = "com.apple.donotdisturb.mode.default";
    // Why a mode other than Do Not Disturb cannot be switched on Linux.
    static constexpr const char* onlyDoNotDisturb =
        "Linux desktops have no Focus modes besides Do Not Disturb.";

    virtual ~FocusService() = default;
    // Unusable when this desktop has no switch; the message says so.
    virtual SeamStatus status() const = 0;
    virtual FocusState state() = 0;
    // Turns the mode on. Nothing when done, else why not (no switch here,
    // no such mode on this desktop).
    virtual std::optional<std::string> turnOn(const std::string& mode) = 0;
    // Turns every active mode off; the same answer.
    virtual std::optional<std::string> turnOff() = 0;
};

}  // namespace qivra::platform
