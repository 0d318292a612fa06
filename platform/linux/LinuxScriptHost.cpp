#include "platform/linux/LinuxScriptHost.h"

#include "platform/script/FinderScripts.h"
#include "platform/script/TerminalScript.h"
#include "platform/script/VolumeScripts.h"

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

// What a volume script asks for: a level (unmuting), a step up or down,
// the full level, or the mute flag flipped.
enum class VolumeChange { set, up, down, full, toggleMute };

// The wpctl volume as a fraction ("0.25", "1").
std::string fraction(int level) {
    std::array<char, 16> text{};
    const auto end = std::to_chars(text.begin(), text.end(), level / 100.0).ptr;
    return std::string(text.begin(), end);
}

// The calls that set a sink (or ALSA's Master) to `level` %, unmuting it
// when asked.
std::vector<std::vector<std::string>> levelCalls(const std::string& tool, int level, bool unmute) {
    const std::string percent = std::to_string(level) + "%";
    if (tool == "wpctl") {
        std::vector<std::vector<std::string>> calls{
            {"set-volume", "@DEFAULT_AUDIO_SINK@", fraction(level)}};
        if (unmute) calls.push_back({"set-mute", "@DEFAULT_AUDIO_SINK@", "0"});
        return calls;
    }
    if (tool == "pactl") {
        std::vector<std::vector<std::string>> calls{{"set-sink-volume", "@DEFAULT_SINK@", percent}};
        if (unmute) calls.push_back({"set-sink-mute", "@DEFAULT_SINK@", "0"});
        return calls;
    }
    if (unmute) return {{"-q", "sset", "Master", percent, "unmute"}};
    return {{"-q", "sset", "Master", percent}};
}

std::vector<std::string> muteToggleCall(const std::string& tool) {
    if (tool == "wpctl") return {"set-mute", "@DEFAULT_AUDIO_SINK@", "toggle"};
    if (tool == "pactl") return {"set-sink-mute", "@DEFAULT_SINK@", "toggle"};
    return {"-q", "sset", "Master", "toggle"};
}

std::vector<std::string> levelQuery(const std::string& tool) {
    if (tool == "wpctl") return {"get-volume", "@DEFAULT_AUDIO_SINK@"};
    if (tool == "pactl") return {"get-sink-volume", "@DEFAULT_SINK@"};
    return {"get", "Master"};
}

// The level a tool's query printed: wpctl "Volume: 0.95 [MUTED]", pactl
// "... / 95% / ...", amixer "... [95%] [on]".
std::optional<int> printedLevel(const std::string& tool, const std::string& output) {
    if (tool == "wpctl") {
        const auto start = output.find("Volume: ");
        if (start == std::string::npos) return std::nullopt;
        const char* begin = output.data() + start + 8;
        double value = 0;
        const auto [end, error] = std::from_chars(begin, output.data() + output.size(), value);
        if (error != std::errc() || value < 0 || value > 10) return std::nullopt;
        return static_cast<int>(value * 100 + 0.5);
    }
    const auto percent = output.find('%');
    if (percent == std::string::npos) return std::nullopt;
    auto start = percent;
    while (start > 0 && output[start - 1] >= '0' && output[start - 1] <= '9')
        --start;
    int level = 0;
    const auto [end, error] =
        std::from_chars(output.data() + start, output.data() + percent, level);
    if (error != std::errc() || start == percent) return std::nullopt;
    return level;
}

// The volume scripts of the sound command.
const std::array<std::pair<std::string_view, VolumeChange>, 4> volumeScripts{{
    {volumeUpScript, VolumeChange::up},
    {volumeDownScript, VolumeChange::down},
    {muteToggleScript, VolumeChange::toggleMute},
    {fullVolumeScript, VolumeChange::full},
}};

std::string firstLine(const std::string& text) {
    const auto end = text.find('\n');
    return text.substr(0, end);
}

}  // namespace

LinuxScriptHost::LinuxScriptHost(std::filesystem::path toolFolder, FileManager* fileManager)
    : toolFolder_(std::move(toolFolder)), fileManager_(fileManager) {}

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
    if (const auto level = outputVolumeLevel(source))
        return changeOutputVolume(static_cast<int>(VolumeChange::set), *level);
    for (const auto& [script, change] : volumeScripts)
        if (source == script) return changeOutputVolume(static_cast<int>(change), 0);
    if (const auto line = terminalScriptLine(source)) return runInTerminal(*line, environment);
    if (const auto request = finderWindowRequest(source); request && fileManager_ != nullptr) {
        if (!request->plain()) return ScriptOutcome::failed(noWindowOptions);
        if (fileManager_->showFolder(request->folder)) return ScriptOutcome::answered("");
        return ScriptOutcome::failed("No file manager could show the folder.");
    }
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

ScriptOutcome LinuxScriptHost::changeOutputVolume(int changeCode, int level) const {
    const auto change = static_cast<VolumeChange>(changeCode);
    const std::string failure = change == VolumeChange::set ? "Could not set output volume: "
                                                            : "Could not change output volume: ";
    std::string lastError;
    // Runs one call of `tool`; its standard output, or nothing with lastError set.
    auto call = [&](const std::string& tool, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), (toolFolder_ / tool).string());
        try {
            const auto result = runner_.run({arguments, seconds(toolTimeout)});
            if (result.exitStatus == 0) return std::optional(result.output);
            lastError = result.timedOut
                            ? tool + " did not answer in time"
                            : tool + " answered: " +
                                  (result.errorOutput.empty() ? "it did not succeed"
                                                              : firstLine(result.errorOutput));
        } catch (const std::system_error& error) {
            lastError = tool + " could not be started: " + error.what();
        }
        return std::optional<std::string>();
    };
    for (const std::string tool : {"wpctl", "pactl", "amixer"}) {
        if (access((toolFolder_ / tool).c_str(), X_OK) != 0) continue;
        std::vector<std::vector<std::string>> calls;
        if (change == VolumeChange::toggleMute) {
            calls.push_back(muteToggleCall(tool));
        } else if (change == VolumeChange::up || change == VolumeChange::down) {
            const auto printed = call(tool, levelQuery(tool));
            if (!printed) continue;
            const auto current = printedLevel(tool, *printed);
            if (!current) {
                lastError = tool + " did not tell the current volume";
                continue;
            }
            // Steps of 10 points; raising stops at 100, lowering at 1.
            const int next = change == VolumeChange::up ? (*current < 90 ? *current + 10 : 100)
                                                        : (*current > 10 ? *current - 10 : 1);
            calls = levelCalls(tool, next, false);
        } else {
            calls = levelCalls(tool, change == VolumeChange::full ? 100 : level,
                               change == VolumeChange::set);
        }
        bool done = true;
        for (auto& arguments : calls)
            if (!call(tool, std::move(arguments))) {
                done = false;
                break;
            }
        if (done) return ScriptOutcome::answered("");
    }
    if (lastError.empty())
        return ScriptOutcome::failed(failure +
                                     "none of wpctl (PipeWire), pactl (PulseAudio) or amixer "
                                     "(ALSA) is installed.");
    return ScriptOutcome::failed(failure + lastError + ".");
}

}  // namespace qivra::platform
