#include "platform/linux/LinuxScriptHost.h"

#include "platform/script/TerminalScript.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

namespace qivra::platform {

namespace {

constexpr const char* noScripting =
    "Linux file managers do not share their selection with other programs. Copy the files in "
    "the file manager instead (Ctrl+C): their paths are then on the clipboard.";

constexpr std::string_view volumePrefix = "set volume output volume ";
constexpr std::string_view volumeSuffix = "\nset volume output muted false";

// The calls that set a sink (or ALSA's Master) to `level` % and unmute it.
std::vector<std::vector<std::string>> toolCalls(const std::string& tool, int level) {
    const std::string percent = std::to_string(level) + "%";
    if (tool == "wpctl") {
        std::array<char, 16> fraction{};
        const auto end = std::to_chars(fraction.begin(), fraction.end(), level / 100.0).ptr;
        return {{"set-volume", "@DEFAULT_AUDIO_SINK@", std::string(fraction.begin(), end)},
                {"set-mute", "@DEFAULT_AUDIO_SINK@", "0"}};
    }
    if (tool == "pactl")
        return {{"set-sink-volume", "@DEFAULT_SINK@", percent},
                {"set-sink-mute", "@DEFAULT_SINK@", "0"}};
    return {{"-q", "sset", "Master", percent, "unmute"}};
}

std::string firstLine(const std::string& text) {
    const auto end = text.find('\n');
    return text.substr(0, end);
}

}  // namespace

LinuxScriptHost::LinuxScriptHost(std::filesystem::path toolFolder)
    : toolFolder_(std::move(toolFolder)) {}

SeamStatus LinuxScriptHost::status() const {
    return {false, false, noScripting};
}

std::optional<int> LinuxScriptHost::outputVolumeLevel(const std::string& source) {
    std::string_view text(source);
    if (!text.starts_with(volumePrefix) || !text.ends_with(volumeSuffix)) return std::nullopt;
    const auto digits =
        text.substr(volumePrefix.size(), text.size() - volumePrefix.size() - volumeSuffix.size());
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size() || level < 0 || level > 100 ||
        (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return level;
}

ScriptOutcome LinuxScriptHost::run(const std::string& source,
                                   const ScriptEnvironment& environment) {
    if (const auto level = outputVolumeLevel(source)) return setOutputVolume(*level);
    if (const auto line = terminalScriptLine(source)) return runInTerminal(*line, environment);
    return ScriptOutcome::failed(noScripting);
}

std::optional<ScriptOutcome> LinuxScriptHost::runUserSource(const std::string&,
                                                            const ScriptEnvironment&) {
    return ScriptOutcome::failed(noAppleScript);
}

std::variant<ScriptOutcome, ScriptLoadFailure> LinuxScriptHost::runUserFile(
    const std::filesystem::path&, const ScriptEnvironment&) {
    return ScriptOutcome::failed(noAppleScript);
}

ScriptOutcome LinuxScriptHost::runInTerminal(const std::string& line,
                                             const ScriptEnvironment& environment) const {
    const auto terminal = toolFolder_ / "x-terminal-emulator";
    if (access(terminal.c_str(), X_OK) != 0) return ScriptOutcome::failed(std::nullopt);
    const std::string shell = access("/bin/zsh", X_OK) == 0 ? "/bin/zsh" : "/bin/sh";
    // The line's own shell ends; an interactive one keeps the window open.
    const std::string script = line + "\nexec " + shell + " -i";
    try {
        runner_.start({terminal.string(), "-e", shell, "-c", script}, environmentWith(environment));
    } catch (const std::system_error&) {
        return ScriptOutcome::failed(std::nullopt);
    }
    return ScriptOutcome::answered("");
}

ScriptOutcome LinuxScriptHost::setOutputVolume(int level) const {
    std::string lastError;
    for (const std::string tool : {"wpctl", "pactl", "amixer"}) {
        const auto program = toolFolder_ / tool;
        if (access(program.c_str(), X_OK) != 0) continue;
        bool done = true;
        for (auto call : toolCalls(tool, level)) {
            call.insert(call.begin(), program.string());
            try {
                const auto result = runner_.run({call, seconds(toolTimeout)});
                if (result.exitStatus != 0) {
                    done = false;
                    lastError = tool + " answered: " +
                                (result.errorOutput.empty() ? "it did not succeed"
                                                            : firstLine(result.errorOutput));
                    if (result.timedOut) lastError = tool + " did not answer in time";
                }
            } catch (const std::system_error& error) {
                done = false;
                lastError = tool + " could not be started: " + error.what();
            }
            if (!done) break;
        }
        if (done) return ScriptOutcome::answered("");
    }
    if (lastError.empty())
        return ScriptOutcome::failed(
            "Could not set output volume: none of wpctl (PipeWire), pactl (PulseAudio) or amixer "
            "(ALSA) is installed.");
    return ScriptOutcome::failed("Could not set output volume: " + lastError + ".");
}

}  // namespace qivra::platform
