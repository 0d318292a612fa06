#pragma once

#include <filesystem>
#include <optional>

#include "platform/linux/PosixProcessRunner.h"
#include "platform/script/ScriptHost.h"
#include "platform/workspace/FileManager.h"

namespace qivra::platform {

// Linux desktops have no AppleScript. This host knows these scripts:
// - the output-volume script of the UI-element slider command,
//   "set volume output volume N\nset volume output muted false" (N 0…100),
//   which it carries out with the first of wpctl (PipeWire), pactl
//   (PulseAudio) and amixer (ALSA "Master") found in the tool folder that
//   succeeds: the default sink (or Master) set to N % and unmuted;
// - the sound command's four volume scripts, with the same tools: up and
//   down by 10 points from the level the tool reports (at most 100, at
//   least 1), the mute flag toggled, and the full level;
// - the terminal script of the shell command (platform/script/
//   TerminalScript.h), which starts the tool folder's x-terminal-emulator
//   with "-e", the shell (/bin/zsh, else /bin/sh), "-c" and the line, then
//   an interactive shell, all as arguments, the script's environment added
//   to the terminal's; without a terminal it fails with no message;
// - the file-manager window script (platform/script/FinderScripts.h) that
//   asks only for a folder, which the file manager shows; one that also
//   asks for a view, a new window, closing windows or bounds fails with
//   `noWindowOptions`, which no file manager takes from other programs.
// Every other script, and every user script, fails with the reason. Runs
// the tools on the calling thread, each bounded in time: call it from a
// worker. Any thread.
class LinuxScriptHost final : public ScriptHost {
public:
    static constexpr double toolTimeout = 5;  // seconds

    static constexpr const char* noWindowOptions =
        "Linux file managers cannot be told a view, a new window, a window size or to close "
        "their windows by other programs.";

    // Without a file manager the folder script fails like the others.
    explicit LinuxScriptHost(std::filesystem::path toolFolder = "/usr/bin",
                             FileManager* fileManager = nullptr);

    // Not usable: the scripts of the other system do not run here.
    SeamStatus status() const override;
    ScriptOutcome run(const std::string& source,
                      const ScriptEnvironment& environment = {}) override;
    static constexpr const char* noAppleScript =
        "AppleScript is not available on Linux. Use a Shell Command or JavaScript command for "
        "this step.";
    SeamStatus userScriptStatus() const override { return {false, false, noAppleScript}; }
    std::optional<ScriptOutcome> runUserSource(const std::string& source,
                                               const ScriptEnvironment& environment) override;
    std::variant<ScriptOutcome, ScriptLoadFailure> runUserFile(
        const std::filesystem::path& file, const ScriptEnvironment& environment) override;

    // The level of an output-volume script, nullopt for any other text.
    static std::optional<int> outputVolumeLevel(const std::string& source);

private:
    // A VolumeChange of the implementation, and the level of a set.
    ScriptOutcome changeOutputVolume(int change, int level) const;
    ScriptOutcome runInTerminal(const std::string& line,
                                const ScriptEnvironment& environment) const;

    std::filesystem::path toolFolder_;
    FileManager* fileManager_;
    PosixProcessRunner runner_;
};

}  // namespace qivra::platform
