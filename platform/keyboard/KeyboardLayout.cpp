#include "platform/keyboard/KeyboardLayout.h"

#include <mutex>

namespace qivra::platform {

namespace {

// Stands in until a program installs a layout: every lookup gives nothing,
// so names fall back to the fixed key table.
class UnavailableKeyboardLayout final : public KeyboardLayout {
public:
    SeamStatus status() const override {
        return {false, false, "No keyboard layout service is available on this system."};
    }
    std::optional<std::string> currentLayoutID() const override { return std::nullopt; }
    std::optional<std::string> characterFor(std::uint16_t,
                                            const std::optional<std::string>&) const override {
        return std::nullopt;
    }
};

std::mutex sharedMutex;
std::shared_ptr<const KeyboardLayout> installed;

}  // namespace

std::shared_ptr<const KeyboardLayout> sharedKeyboardLayout() {
    std::lock_guard lock(sharedMutex);
    if (!installed) installed = std::make_shared<UnavailableKeyboardLayout>();
    return installed;
}

void installKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) {
    std::lock_guard lock(sharedMutex);
    installed = std::move(layout);
}

}  // namespace qivra::platform
