#include "plugins/input-text-scripts/ClipboardKeystrokes.h"

#include "models/commands/ActionPlugin.h"

namespace qivra::plugins {

namespace {

constexpr double keystrokeSettle = 0.1;  // seconds after each key pair
constexpr double changePoll = 0.05;
constexpr int changePolls = 20;  // 1.0 s

}  // namespace

bool ClipboardKeystrokes::pause(double seconds, const std::stop_token& stop) {
    return sleeper_.sleepFor(platform::seconds(seconds), stop);
}

std::optional<PluginResult> ClipboardKeystrokes::postCommandKeystroke(std::uint16_t key,
                                                                      const std::stop_token& stop) {
    const auto source = platform::KeySourceState::privateState;
    if (!synth_.canCreateSource(source))
        return PluginResult::failure("Failed to create keyboard events");
    if (auto down = synth_.post({source, key, true, commandFlag, {}}); !down)
        return PluginResult::failure(down.explaining("Failed to create keyboard events"));
    // The key is down: it must come up again whatever happens next.
    if (auto up = synth_.post({source, key, false, commandFlag, {}}); !up)
        return PluginResult::failure(up.explaining("Failed to create keyboard events"));
    if (!pause(keystrokeSettle, stop)) return PluginResult::stopped();
    return std::nullopt;
}

bool ClipboardKeystrokes::waitForChange(std::int64_t oldCount, const std::stop_token& stop) {
    for (int poll = 0; poll <= changePolls; ++poll) {
        if (clipboard_.changeCount() != oldCount) return true;
        if (poll == changePolls || !pause(changePoll, stop)) break;
    }
    return false;
}

std::variant<std::string, PluginResult> ClipboardKeystrokes::copySelection(
    std::uint16_t key, const std::string& notText, const std::stop_token& stop) {
    const std::int64_t before = clipboard_.changeCount();
    if (auto failed = postCommandKeystroke(key, stop)) return *failed;
    if (!waitForChange(before, stop)) {
        if (stop.stop_requested()) return PluginResult::stopped();
        return PluginResult::failure(
            "Nothing was copied. Select some text in the target app first (the app in front "
            "before you clicked Test), then try again.");
    }
    if (auto text = clipboard_.plainText()) return *text;
    return PluginResult::failure(notText);
}

}  // namespace qivra::plugins
