#pragma once

#include <map>
#include <mutex>

#include "platform/keyboard/KeyboardLayout.h"

namespace qivra::platform {

// Keyboard layouts held in memory. Starts with the US (ANSI) layout installed
// and current; tests install others, switch between them, or select none.
class SimulatedKeyboardLayout final : public KeyboardLayout {
public:
    using KeyTable = std::map<std::uint16_t, std::string>;

    static constexpr const char* usLayoutID = "us";
    // What each key of a US ANSI keyboard types without modifiers.
    static KeyTable usAnsi();

    SimulatedKeyboardLayout();

    void install(const std::string& id, KeyTable keys);
    // Makes `id` current; nothing means the system reports no current layout.
    void select(std::optional<std::string> id);
    void setCapsLock(std::optional<bool> on) {
        std::lock_guard lock(mutex_);
        capsLock_ = on;
    }

    SeamStatus status() const override;
    std::optional<std::string> currentLayoutID() const override;
    std::optional<std::string> characterFor(
        std::uint16_t keyCode, const std::optional<std::string>& inputSourceID) const override;
    std::optional<bool> capsLockOn() const override {
        std::lock_guard lock(mutex_);
        return capsLock_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, KeyTable> layouts_;
    std::optional<std::string> current_;
    std::optional<bool> capsLock_ = false;
};

}  // namespace qivra::platform
