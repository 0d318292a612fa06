#include "editor/diagnostics/DiagnosticChecks.h"

#include "platform/text/Counted.h"

namespace qivra::editor {

using platform::counted;

std::vector<DiagnosticCheck> buildDiagnosticChecks(const DiagnosticReadings& readings,
                                                   const DiagnosticState& state) {
    using Fix = DiagnosticFix;
    const auto& store = state.store;
    std::vector<DiagnosticCheck> checks;
    checks.push_back({"Accessibility Permission", "hand.raised.fill", readings.accessibilityGranted,
                      readings.accessibilityGranted
                          ? "Granted. Keyboard/mouse control and UI scripting available."
                          : "Not granted. Required for hotkeys, mouse control, and UI scripting.",
                      Fix::accessibility});
    checks.push_back({"Microphone Permission", "mic.fill", readings.microphoneGranted,
                      readings.microphoneGranted ? "Granted. Speech-to-text input available."
                                                 : readings.microphoneRemedy,
                      Fix::microphone});
    checks.push_back(
        {"Speech Recognition Permission", "waveform", readings.speechRecognitionGranted,
         readings.speechRecognitionGranted ? "Granted. Voice command transcription available."
                                           : readings.speechRecognitionRemedy,
         Fix::none});
    // X11 asks no permission to read the screen: the check is whether it can.
    checks.push_back({"Screen Capture", "rectangle.dashed.badge.record",
                      readings.screenCaptureGranted,
                      readings.screenCaptureGranted
                          ? "Available. Screenshots and screen capture work."
                          : "The X11 screen cannot be read (no X11 display, or a Wayland "
                            "session). Optional unless you use screenshots or screen capture.",
                      Fix::none});
    checks.push_back({"MCP Bridge Binary", "terminal.fill", state.mcpBinary.has_value(),
                      state.mcpBinary ? "Found at " + *state.mcpBinary + "." : mcpNotFoundDetail,
                      Fix::none});
    checks.push_back({"DataStore", "cylinder.fill", true,
                      "Loaded with " + counted(store.shortcuts.size(), "shortcut") + " and " +
                          counted(store.actions.size(), "action") + ".",
                      Fix::none});
    checks.push_back({"Engine Status", "bolt.fill", state.engineRunning && state.monitoringActive,
                      state.engineRunning
                          ? state.monitoringDetail
                          : "Engine is stopped. Click Start in the toolbar to activate shortcuts.",
                      Fix::none});
    checks.push_back({"Loaded Entities", "tray.full.fill", !store.shortcuts.empty(),
                      counted(store.shortcuts.size(), "shortcut") + ", " +
                          counted(store.actions.size(), "action") + ", " +
                          counted(store.launchers.size(), "launcher") + ", " +
                          counted(store.contexts.size(), "context") + ".",
                      Fix::none});
    checks.push_back({"Verbal Zov Eziva", "speaker.wave.2.circle.fill",
                      readings.accessibilityGranted, state.verbalDetail,
                      readings.accessibilityGranted ? Fix::none : Fix::accessibility});
    const bool speechReady = readings.microphoneGranted && readings.speechRecognitionGranted;
    checks.push_back({"Speech Input", "person.wave.2.fill", speechReady, state.speechInputDetail,
                      readings.microphoneGranted ? Fix::none : Fix::microphone});
    checks.push_back(
        {"Cloud Sync", "icloud.fill", true,
         "No cloud drive on Linux. Data is stored locally in " + state.dataFolder.string() + ".",
         Fix::none});
    return checks;
}

std::vector<std::filesystem::path> mcpBinaryCandidates(const MCPBinarySearch& search) {
    const std::string program = "QivraProMCP";
    std::vector<std::filesystem::path> candidates{
        search.programFolder / program,
        search.programFolder.parent_path() / "mcp" / program,
        search.home / "bin" / program,
        search.home / ".local" / "bin" / program,
        search.systemRoot / "usr/local/bin" / program,
        search.systemRoot / "usr/bin" / program,
        search.systemRoot / "usr/local/bin/qivra-mcp",
    };
    for (const char* folder : {"Code", "Code 2", "Code1", "Developer", "Projects"}) {
        std::error_code error;
        std::filesystem::directory_iterator entry(search.home / folder, error);
        for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
            candidates.push_back(entry->path() / "build" / "mcp" / program);
    }
    return candidates;
}

std::optional<std::string> findMCPBinary(const MCPBinarySearch& search) {
    for (const auto& candidate : mcpBinaryCandidates(search)) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace qivra::editor
