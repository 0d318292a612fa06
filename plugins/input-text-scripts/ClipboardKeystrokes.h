#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "models/commands/PluginResult.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/Sleeper.h"

namespace qivra::plugins {

// The Command-key steps the clipboard, text transform and JavaScript
// commands share: copy the front application's selection and paste into it.
// Runs on the command's worker (it sleeps); every wait ends early when the
// plugin call's stop is requested, which the steps answer as `stopped`.
class ClipboardKeystrokes {
public:
    static constexpr std::uint16_t keyX = 7;
    static constexpr std::uint16_t keyC = 8;
    static constexpr std::uint16_t keyV = 9;
    static constexpr std::uint64_t commandFlag = 0x100000;

    ClipboardKeystrokes(platform::Clipboard& clipboard, platform::KeySynth& synth,
                        platform::Sleeper& sleeper)
        : clipboard_(clipboard), synth_(synth), sleeper_(sleeper) {}

    // Posts the key with exactly the Command flag, down then up, from a
    // private source, then waits 0.1 s; a failure or `stopped` otherwise.
    std::optional<PluginResult> postCommandKeystroke(std::uint16_t key,
                                                     const std::stop_token& stop);
    // Polls the change count every 0.05 s for up to 1.0 s; true once it
    // differs from `oldCount`.
    bool waitForChange(std::int64_t oldCount, const std::stop_token& stop);
    // Copies with `key` (C or X) and answers the copied text, or the failure:
    // nothing copied, or `notText` when the copy holds no text.
    std::variant<std::string, PluginResult> copySelection(std::uint16_t key,
                                                          const std::string& notText,
                                                          const std::stop_token& stop);
    // Waits `seconds`; false when the stop came first.
    bool pause(double seconds, const std::stop_token& stop);

private:
    platform::Clipboard& clipboard_;
    platform::KeySynth& synth_;
    platform::Sleeper& sleeper_;
};

}  // namespace qivra::plugins
