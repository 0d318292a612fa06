#pragma once

#include <filesystem>
#include <optional>

#include "platform/process/ProcessRunner.h"
#include "platform/script/ScriptHost.h"

namespace qivra::platform {

// Linux desktops have no AppleScript. The one script this host knows is the
// output-volume script of the UI-element slider command,
//   "set volume output volume N\nset volume output muted false" (N 0…100),
// which it carries out with the first of wpctl (PipeWire), pactl
// (PulseAudio) and amixer (ALSA "Master") found in the tool folder that
// succeeds: the default sink (or Master) set to N % and unmuted. Every other
// script fails with the reason (no file manager shares its selection). Runs
// the tools on the calling thread, each bounded in time: call it from a
// worker. Any thread.
class LinuxScriptHost final : public ScriptHost {
public:
    static constexpr double toolTimeout = 5;  // seconds

    explicit LinuxScriptHost(std::filesystem::path toolFolder = "/usr/bin");

    // Not usable: the scripts of the other system do not run here.
    SeamStatus status() const override;
    ScriptOutcome run(const std::string& source) override;

    // The level of an output-volume script, nullopt for any other text.
    static std::optional<int> outputVolumeLevel(const std::string& source);

private:
    ScriptOutcome setOutputVolume(int level) const;

    std::filesystem::path toolFolder_;
    ProcessRunner runner_;
};

}  // namespace qivra::platform
