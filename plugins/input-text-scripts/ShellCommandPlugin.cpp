#include "plugins/input-text-scripts/ShellCommandPlugin.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/files/BoundedRead.h"
#include "platform/script/TerminalScript.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/ScriptCommandMode.h"
#include "plugins/input-text-scripts/TruncatedOutput.h"

namespace qivra::plugins {

namespace {

constexpr const char* unknownCommand =
    "Unknown shell command. Choose Type command text or Run command file.";
// A command file is a script a person wrote; a few MiB is plenty.
constexpr std::size_t commandFileLimit = 16 * 1024 * 1024;

const std::initializer_list<std::string_view> commandKeys = {"command", "Source", "source",
                                                             "Command"};

std::string commandFile(const AnyCodableMap& data) {
    return scriptFilePath(data, {"scriptPath", "Path", "path", "commandFile"});
}

// A stream as text: not UTF-8 counts as nothing printed.
std::string streamText(const std::string& bytes) {
    return platform::isValidUtf8(bytes) ? platform::trimmedWhitespace(bytes) : std::string();
}

platform::ScriptEnvironment referencedValues(const AnyCodableMap& data) {
    platform::ScriptEnvironment values;
    if (const AnyCodable* found = parameter(data, programTextValuesKey))
        for (const auto& [name, value] :
             found->dictionaryValue().value_or(AnyCodable::Dictionary{}))
            if (auto text = value.stringValue()) values.emplace_back(name, *text);
    return values;
}

}  // namespace

std::int64_t ShellCommandPlugin::runMode(const AnyCodableMap& data) {
    return scriptCommandMode(data, {"runFile", "file"}, {"runText", "run", "text"});
}

ShellCommandPlugin::ShellCommandPlugin(platform::ScriptHost& scripts,
                                       const platform::ProcessRunner& processes, std::string shell)
    : scripts_(scripts), processes_(processes), shell_(std::move(shell)) {}

std::string ShellCommandPlugin::availableShell() {
    const char* login = std::getenv("SHELL");
    return shellFor(login ? login : "");
}

std::string ShellCommandPlugin::shellFor(std::string_view loginShell) {
    static constexpr std::string_view posixShells[] = {"sh",  "bash", "dash", "zsh",
                                                       "ksh", "mksh", "ash",  "yash"};
    const std::filesystem::path path(loginShell);
    const auto name = path.filename().string();
    if (path.is_absolute() &&
        std::find(std::begin(posixShells), std::end(posixShells), name) != std::end(posixShells) &&
        access(path.c_str(), X_OK) == 0)
        return path.string();
    return fallbackShell;
}

std::vector<std::string> ShellCommandPlugin::programTextKeys() const {
    return {commandKeys.begin(), commandKeys.end()};
}

std::optional<std::string> ShellCommandPlugin::validate(const AnyCodableMap& data) const {
    switch (runMode(data)) {
        case scriptFileMode:
            return scriptFileProblem(commandFile(data), "Choose a text file with Browse…");
        case scriptTextMode:
            if (firstNonEmptyString(data, commandKeys).empty())
                return "Enter a command to run, for example: echo hello";
            return std::nullopt;
        default:
            return unknownCommand;
    }
}

PluginResult ShellCommandPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const bool inTerminal = firstFlag(data, {"runInTerminal", "InTerminal"}).value_or(false);
    std::string line;
    switch (runMode(data)) {
        case scriptFileMode: {
            try {
                line = platform::readFileUpToOrThrow(commandFile(data), commandFileLimit);
            } catch (const std::exception& error) {
                return PluginResult::failure(std::string("Cannot read script file: ") +
                                             error.what());
            }
            if (!platform::isValidUtf8(line))
                return PluginResult::failure(
                    "Cannot read script file: The file is not UTF-8 text.");
            if (platform::trimmedWhitespace(line).empty())
                return PluginResult::failure("The script file is empty.");
            break;
        }
        case scriptTextMode:
            line = firstNonEmptyString(data, commandKeys);
            break;
        default:
            return PluginResult::failure(unknownCommand);
    }
    const auto environment = referencedValues(data);
    return inTerminal ? runCommandInTerminal(line, environment)
                      : runShellCommand(line, environment, stop);
}

PluginResult ShellCommandPlugin::runShellCommand(const std::string& line,
                                                 const platform::ScriptEnvironment& environment,
                                                 const std::stop_token& stop) const {
    platform::ProcessRequest request{{shell_, "-c", line}, std::nullopt};
    if (!environment.empty()) request.environment = platform::environmentWith(environment);
    platform::ProcessResult result;
    try {
        result = processes_.run(request, stop);
    } catch (const std::system_error& error) {
        return PluginResult::failure("Failed to launch: " + error.code().message());
    }
    if (result.stopped) return PluginResult::stopped();

    const std::string out = streamText(result.output);
    const std::string err = streamText(result.errorOutput);
    const auto shown = [](const std::string& text) { return truncatedOutput(text, outputLimit); };
    // A child ended by a signal reports the signal's number, as a status.
    const int status = result.exitStatus.value_or(result.signal.value_or(0));
    if (status != 0) {
        std::string message = "The command exited with status " + std::to_string(status) + ".";
        if (!err.empty())
            message += "\n" + shown(err);
        else if (!out.empty())
            message += "\n" + shown(out);
        return PluginResult::failure(message);
    }
    if (!out.empty() && !err.empty())
        return PluginResult::successWithOutput(shown(out) + "\n" + shown(err));
    if (!out.empty()) return PluginResult::successWithOutput(shown(out));
    if (!err.empty()) return PluginResult::successWithOutput(shown(err));
    return PluginResult::successWithOutput("The command finished. It printed nothing.");
}

PluginResult ShellCommandPlugin::runCommandInTerminal(
    const std::string& line, const platform::ScriptEnvironment& environment) const {
    const auto outcome = scripts_.run(platform::terminalScript(line), environment);
    if (outcome.error) {
        const std::string message = outcome.error->message.value_or("Could not run in Terminal.");
        const std::string lower = platform::lowercased(message);
        for (const char* refusal : {"not authorized", "not permitted", "-1743", "1002"})
            if (lower.find(refusal) != std::string::npos)
                return PluginResult::failure(
                    "The desktop refused to open a terminal window. Check that a terminal "
                    "program (x-terminal-emulator) is installed, then click Test again.");
        return PluginResult::failure(message);
    }
    return PluginResult::successWithOutput("Opened Terminal and ran:\n" +
                                           truncatedOutput(line, 200));
}

}  // namespace qivra::plugins
