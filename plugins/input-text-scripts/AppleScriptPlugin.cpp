#include "plugins/input-text-scripts/AppleScriptPlugin.h"

#include <filesystem>

#include "platform/files/BoundedRead.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/ScriptCommandMode.h"

namespace qivra::plugins {

namespace {

constexpr const char* unknownCommand =
    "Unknown AppleScript command. Choose Enter script text or Run script file.";
constexpr const char* notCompiled = "The AppleScript could not be compiled.";
constexpr std::size_t scriptFileLimit = 16 * 1024 * 1024;
const std::initializer_list<std::string_view> scriptKeys = {"script", "Source", "source", "Script"};

std::string scriptFile(const AnyCodableMap& data) {
    return scriptFilePath(data, {"scriptPath", "Path", "path", "scriptFile"});
}

PluginResult resultOf(const platform::ScriptOutcome& outcome) {
    if (outcome.error)
        return PluginResult::failure(AppleScriptPlugin::appleScriptErrorMessage(*outcome.error));
    const std::string text = platform::trimmedWhitespace(outcome.text.value_or(""));
    return PluginResult::successWithOutput(text.empty() ? "The script finished." : text);
}

}  // namespace

std::int64_t AppleScriptPlugin::runMode(const AnyCodableMap& data) {
    return scriptCommandMode(data, {"runFile", "file", "scriptFile"},
                             {"runText", "run", "text", "scriptText"});
}

std::vector<std::string> AppleScriptPlugin::programTextKeys() const {
    return {scriptKeys.begin(), scriptKeys.end()};
}

std::string AppleScriptPlugin::appleScriptErrorMessage(
    const platform::ScriptOutcome::Error& error) {
    if (error.message && !error.message->empty()) return *error.message;
    if (error.briefMessage && !error.briefMessage->empty()) return *error.briefMessage;
    if (error.number) return "AppleScript error " + std::to_string(*error.number) + ".";
    return "AppleScript error.";
}

std::optional<std::string> AppleScriptPlugin::validate(const AnyCodableMap& data) const {
    switch (runMode(data)) {
        case scriptFileMode:
            return scriptFileProblem(scriptFile(data),
                                     "Choose a .scpt or .applescript file with Browse…");
        case scriptTextMode:
            if (firstNonEmptyString(data, scriptKeys).empty())
                return "Enter an AppleScript, for example: beep";
            return std::nullopt;
        default:
            return unknownCommand;
    }
}

PluginResult AppleScriptPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    if (const auto status = scripts_.userScriptStatus(); !status.usable())
        return PluginResult::failure(status.message);
    platform::ScriptEnvironment environment;
    if (const AnyCodable* values = parameter(data, programTextValuesKey))
        for (const auto& [name, value] :
             values->dictionaryValue().value_or(AnyCodable::Dictionary{}))
            if (auto text = value.stringValue()) environment.emplace_back(name, *text);
    switch (runMode(data)) {
        case scriptTextMode:
            return runSource(firstNonEmptyString(data, scriptKeys), environment);
        case scriptFileMode:
            return runAppleScriptFile(scriptFile(data), environment);
        default:
            return PluginResult::failure(unknownCommand);
    }
}

PluginResult AppleScriptPlugin::runSource(const std::string& source,
                                          const platform::ScriptEnvironment& environment) {
    const auto outcome = scripts_.runUserSource(source, environment);
    if (!outcome) return PluginResult::failure(notCompiled);
    return resultOf(*outcome);
}

std::optional<PluginResult> AppleScriptPlugin::loadAndRunAppleScript(
    const std::string& path, const platform::ScriptEnvironment& environment) {
    const auto ran = scripts_.runUserFile(path, environment);
    if (const auto* outcome = std::get_if<platform::ScriptOutcome>(&ran)) return resultOf(*outcome);
    if (const auto& error = std::get<platform::ScriptLoadFailure>(ran).error)
        return PluginResult::failure(appleScriptErrorMessage(*error));
    return std::nullopt;
}

PluginResult AppleScriptPlugin::runAppleScriptFile(const std::string& path,
                                                   const platform::ScriptEnvironment& environment) {
    const std::string extension =
        platform::lowercased(std::filesystem::path(path).extension().string());
    if (extension == ".scpt" || extension == ".scptd") {
        if (auto result = loadAndRunAppleScript(path, environment)) return *result;
        return PluginResult::failure("The script “" + path + "” is not valid.");
    }
    // Source text: a failed run is tried once more from the text as read.
    if (auto result = loadAndRunAppleScript(path, environment);
        result && result->kind() != PluginResult::Kind::failure)
        return *result;
    std::string text;
    try {
        text = platform::readFileUpToOrThrow(path, scriptFileLimit);
        if (!platform::isValidUtf8(text)) throw std::runtime_error("The file is not UTF-8 text.");
    } catch (const std::exception& error) {
        if (auto result = loadAndRunAppleScript(path, environment)) return *result;
        return PluginResult::failure(std::string("Cannot read script file: ") + error.what());
    }
    if (platform::trimmedWhitespace(text).empty())
        return PluginResult::failure("The script file is empty.");
    return runSource(text, environment);
}

}  // namespace qivra::plugins
