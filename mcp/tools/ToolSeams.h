#pragma once

#include <optional>
#include <string>

#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioInput.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/logstore/LogStore.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/process/ProcessRunner.h"
#include "platform/screen/Screen.h"
#include "platform/screen/ScreenCapture.h"
#include "platform/speech/SpeechCommand.h"
#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/time/Clock.h"
#include "platform/time/MonotonicClock.h"
#include "platform/windows/WindowServer.h"
#include "platform/workspace/ApplicationLauncher.h"
#include "platform/workspace/Workspace.h"

namespace qivra::mcp {

// What the server's own tools use of the system, chosen in the program's
// main (tests hand simulated ones). A seam left out makes its tools answer
// that they are not available; clocks left out are the system's.
struct ToolSeams {
    const platform::MonotonicClock* clock = nullptr;
    const platform::Clock* wallClock = nullptr;
    // The shell tools (run_shell, open_url, shell_session).
    const platform::ProcessRunner* processes = nullptr;
    // The speech tool.
    platform::SpeechCommand* speechCommand = nullptr;
    platform::SpeechSynthesizer* voices = nullptr;
    platform::AudioDevices* audioDevices = nullptr;
    platform::AudioInput* audioInput = nullptr;
    platform::SpeechRecognizer* recognizer = nullptr;
    // The permission tool (and the speech permissions of the setup mode).
    platform::SpeechPermissionProbe* speechPermissions = nullptr;
    platform::Accessibility* accessibility = nullptr;
    platform::DesktopPermissions* desktop = nullptr;
    // The log query tool.
    platform::LogStore* logStore = nullptr;
    // The screen tools (windows, elements, screenshots, waits, blockers),
    // with `accessibility` above; the mouse and application tools use
    // `workspace` too.
    platform::Workspace* workspace = nullptr;
    const platform::WindowServer* windowServer = nullptr;
    const platform::Screen* screen = nullptr;
    platform::ScreenCapture* screenCapture = nullptr;
    const platform::ImageEncoder* imageEncoder = nullptr;
    // The keyboard and clipboard tools.
    platform::KeySynth* keys = nullptr;
    platform::Clipboard* clipboard = nullptr;
    // The mouse tool (window offsets from the workspace's windows).
    platform::PointerSynth* pointer = nullptr;
    // The application lifecycle tool.
    platform::ApplicationLauncher* launcher = nullptr;
    // What the display session keeps hotkeys and typing from (a Wayland
    // session), which the permission check names; none on X11.
    std::optional<std::string> sessionLimit = std::nullopt;
};

}  // namespace qivra::mcp
