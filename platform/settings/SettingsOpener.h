#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// Opens the desktop's own settings page for a setting the product needs,
// named by an anchor ("Privacy_Microphone", "Privacy_Accessibility",
// "Privacy_ScreenCapture", "Privacy_SpeechRecognition"). Main thread;
// never waits for the settings program.
class SettingsOpener {
public:
    virtual ~SettingsOpener() = default;
    // Nothing when a page was asked for, else why none can be shown (this
    // desktop has no such page, no settings program is installed).
    virtual std::optional<std::string> openPane(const std::string& anchor) = 0;
};

}  // namespace qivra::platform
