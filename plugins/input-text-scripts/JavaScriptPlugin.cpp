#include "plugins/input-text-scripts/JavaScriptPlugin.h"

#include <filesystem>

#include "platform/files/BoundedRead.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr double beforePaste = 0.05;  // seconds

constexpr const char* scriptKeys[] = {"script", "Source", "source", "javascript", "code"};

std::optional<std::string> scriptText(const AnyCodableMap& data) {
    for (const char* key : scriptKeys)
        if (auto text = stringParameter(data, key))
            if (auto trimmed = platform::trimmedWhitespace(*text); !trimmed.empty()) return trimmed;
    return std::nullopt;
}

// The expanded "scriptPath", when one is set.
std::optional<std::string> scriptPath(const AnyCodableMap& data) {
    const auto path = platform::trimmedWhitespace(stringParameter(data, "scriptPath").value_or(""));
    if (path.empty()) return std::nullopt;
    return platform::expandingTilde(path, platform::AppPaths::homeFolder());
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + lines[i];
    return out;
}

}  // namespace

JavaScriptPlugin::JavaScriptPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                                   platform::Workspace& workspace,
                                   const TypingTargetContext& typingTarget,
                                   platform::Clipboard& clipboard,
                                   platform::Accessibility& accessibility,
                                   platform::JavaScriptRuntime& runtime,
                                   platform::Environment environment)
    : loop_(loop),
      workspace_(workspace),
      typingTarget_(typingTarget),
      clipboard_(clipboard),
      accessibility_(accessibility),
      runtime_(runtime),
      environment_(std::move(environment)),
      keys_(clipboard, synth, loop) {}

const std::set<std::string, std::less<>>& JavaScriptPlugin::allowedEnvironmentKeys() {
    static const std::set<std::string, std::less<>> keys{"HOME",  "USER", "PATH",
                                                         "SHELL", "LANG", "TMPDIR"};
    return keys;
}

std::string JavaScriptPlugin::scriptSource(const AnyCodableMap& data) {
    if (auto text = scriptText(data)) return *text;
    const auto path = scriptPath(data);
    if (!path) return {};
    // A script file is a program a person wrote; a few MiB is plenty.
    constexpr std::size_t scriptFileLimit = 16 * 1024 * 1024;
    const auto file = platform::readFileUpTo(*path, scriptFileLimit);
    if (!file.ok() || !platform::isValidUtf8(file.bytes)) return {};
    return platform::trimmedWhitespace(file.bytes);
}

std::optional<std::string> JavaScriptPlugin::validate(const AnyCodableMap& data) const {
    if (!scriptSource(data).empty()) return std::nullopt;
    if (auto path = scriptPath(data)) {
        std::error_code error;
        if (std::filesystem::exists(*path, error)) return "The script file is empty.";
        return "The script file “" + *path + "” can't be found.";
    }
    return "Enter JavaScript to run, for example: clipboard.toUpperCase()";
}

std::vector<std::string> JavaScriptPlugin::programTextKeys() const {
    return {std::begin(scriptKeys), std::end(scriptKeys)};
}

bool JavaScriptPlugin::requiresAccessibility(const AnyCodableMap& data) const {
    return firstFlag(data, {"pasteAfter"}).value_or(false);
}

PluginResult JavaScriptPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::string program = scriptSource(data);
    const bool write = firstFlag(data, {"writeToClipboard"}).value_or(true);
    const bool paste = firstFlag(data, {"pasteAfter"}).value_or(false);
    if (const auto access = accessibility_.status(); paste && !access.usable())
        return PluginResult::failure(platform::accessibilityRefusal(
            "Accessibility permission is required to paste the result (Qivra sends Ctrl+V). Turn "
            "off "
            "“Paste result (Ctrl+V)” to run the script without pasting.",
            access));
    if (paste && !activateTypingTarget(workspace_, typingTarget_, loop_))
        return PluginResult::failure(
            "No app to paste into. Click into the app that should receive the text, then click "
            "Test again.");
    return runJavaScript(program, data, write, paste, stop);
}

PluginResult JavaScriptPlugin::runJavaScript(const std::string& program, const AnyCodableMap& data,
                                             bool write, bool paste, const std::stop_token& stop) {
    platform::JavaScriptGlobals globals;
    if (const AnyCodable* values = parameter(data, programTextValuesKey))
        for (const auto& [name, value] :
             values->dictionaryValue().value_or(AnyCodable::Dictionary{}))
            if (auto text = value.stringValue()) globals.constants.emplace_back(name, *text);
    globals.clipboard = clipboard_.plainText().value_or("");
    for (const auto& key : allowedEnvironmentKeys())
        if (auto value = environment_(key)) globals.environment.emplace_back(key, *value);

    const auto outcome = runtime_.evaluate(program, globals, stop);
    using Ending = platform::JavaScriptOutcome::Ending;
    switch (outcome.ending) {
        case Ending::noContext:
            return PluginResult::failure("Could not create a JavaScript context.");
        case Ending::stopped:
            return PluginResult::stopped();
        case Ending::threw:
            return PluginResult::failure(
                "JavaScript error: " + (outcome.exception.empty() ? "unknown" : outcome.exception));
        case Ending::finished:
            break;
    }
    std::optional<std::string> text;
    if (outcome.value && !outcome.value->empty())
        text = outcome.value;
    else if (!outcome.log.empty())
        text = joined(outcome.log);

    const std::optional<std::string> forClipboard = outcome.pendingClipboard
                                                        ? outcome.pendingClipboard
                                                    : write ? text
                                                            : std::nullopt;
    if (forClipboard && !forClipboard->empty()) {
        clipboard_.setText(*forClipboard);
        if (paste && accessibility_.status().usable()) {
            if (!keys_.pause(beforePaste, stop)) return PluginResult::stopped();
            if (auto failed = keys_.postCommandKeystroke(ClipboardKeystrokes::keyV, stop);
                failed && failed->kind() == PluginResult::Kind::stopped)
                return *failed;
        }
    }
    if (text && !text->empty())
        return PluginResult::successWithOutput(*text +
                                               (paste ? "\n(Pasted into the front app.)" : ""));
    return PluginResult::successWithOutput(
        paste ? "The script finished. It produced nothing to paste."
              : "The script finished. It produced no result.");
}

}  // namespace qivra::plugins
