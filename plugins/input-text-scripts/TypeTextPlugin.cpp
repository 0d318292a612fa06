#include "plugins/input-text-scripts/TypeTextPlugin.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/clipboard/ClipboardPaste.h"
#include "platform/keyboard/TextTyping.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/Encodings.h"
#include "platform/text/RtfText.h"
#include "platform/text/Utf8.h"
#include "plugins/input-text-scripts/CommandDateFormatter.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr double defaultCharactersPerSecond = 100;
constexpr double fallbackDelay = 0.01;  // seconds, for a speed not above 0
constexpr std::uint16_t vKey = 9;
constexpr std::uint64_t commandFlag = 0x100000;

constexpr std::int64_t kindDate = 2;
constexpr std::int64_t kindFile = 3;
constexpr std::int64_t kindClipboard = 4;

TypeTextPreviewResult success(const char* label, std::string text) {
    return {TypeTextPreview{label, std::move(text)}};
}

TypeTextPreviewResult failure(std::string message) {
    return {std::move(message)};
}

}  // namespace

TypeTextPlugin::TypeTextPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                               platform::Workspace& workspace,
                               const TypingTargetContext& typingTarget,
                               platform::Clipboard& clipboard)
    : loop_(loop),
      synth_(synth),
      workspace_(workspace),
      typingTarget_(typingTarget),
      clipboard_(clipboard) {}

std::string TypeTextPlugin::resolvedDateFormat(const AnyCodableMap& data,
                                               const std::string& defaultFormat) {
    for (auto key : {"dateFormat", "Format", "text", "Text"})
        if (auto format = stringParameter(data, key); format && !format->empty()) return *format;
    return defaultFormat;
}

std::string TypeTextPlugin::dateFormatForEditing(const AnyCodableMap& data) {
    if (auto format = stringParameter(data, "dateFormat")) return *format;
    return resolvedDateFormat(data, defaultDateFormat);
}

double TypeTextPlugin::characterDelay(const AnyCodableMap& data) {
    double speed = defaultCharactersPerSecond;
    for (auto key : {"charsPerSecond", "charSecond", "CharSecond"})
        if (const AnyCodable* value = parameter(data, key))
            if (auto number = value->doubleValue()) {
                speed = *number;
                break;
            }
    return speed > 0 ? 1.0 / speed : fallbackDelay;
}

std::optional<std::string> TypeTextPlugin::readTextFile(const std::string& path) {
    // An RTFD document is a folder that keeps its text in "TXT.rtf".
    std::error_code error;
    const auto file = std::filesystem::is_directory(path, error)
                          ? std::filesystem::path(path) / "TXT.rtf"
                          : std::filesystem::path(path);
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    if (auto text = platform::plainTextOfRtf(bytes); text && !text->empty()) return text;
    if (platform::isValidUtf8(bytes)) return bytes;
    for (const char* encoding : {"macintosh", "windows-1252", "ISO-8859-1"})
        if (auto text = platform::decodedToUtf8(bytes, encoding); text && !text->empty())
            return text;
    return std::nullopt;
}

TypeTextPreviewResult TypeTextPlugin::preview(const AnyCodableMap& data,
                                              platform::TimePoint date) const {
    switch (firstInteger(data, {"actionType", "Action"}).value_or(1)) {
        case kindClipboard: {
            auto text = clipboard_.text();
            if (text && !text->empty()) return success("Type clipboard contents", *text);
            return failure("Clipboard is empty or contains no text.");
        }
        case kindFile: {
            const auto path = firstString(data, {"filePath", "Path", "path"});
            if (!path || path->empty())
                return failure(
                    "No file chosen. Click Browse… and pick a text file (.txt, .rtf, .rtfd).");
            const std::string expanded =
                platform::expandingTilde(*path, platform::AppPaths::homeFolder());
            std::error_code error;
            if (!std::filesystem::exists(expanded, error))
                return failure("File not found: " + expanded);
            auto text = readTextFile(expanded);
            if (text && !text->empty()) return success("Type file contents", *text);
            return failure("Could not read text from file: " + expanded);
        }
        case kindDate: {
            auto text = CommandDateFormatter::string(
                date, resolvedDateFormat(data, defaultDateFormat), platform::DateSettings{});
            if (!text.empty()) return success("Type current date/time", std::move(text));
            return failure("Date format produced empty text.");
        }
        default: {
            const auto text = firstString(data, {"text", "Text", "string", "TypeText"});
            if (!text)
                return failure("No text specified. Enter text in the editor, then click Test.");
            if (text->empty())
                return failure("No text specified. Type the text in the box, then click Test.");
            return success("Type custom text", *text);
        }
    }
}

std::optional<std::string> TypeTextPlugin::validate(const AnyCodableMap& data) const {
    auto result = preview(data, loop_.now());
    if (auto* message = result.failure()) return *message;
    return std::nullopt;
}

PluginResult TypeTextPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    // Keys are posted through the key synthesizer, not the accessibility bus:
    // its own permission is the one that decides.
    if (const auto input = synth_.status(); !input.usable())
        return PluginResult::failure(
            "Typing or pasting text needs an X11 session that accepts synthesized keys. " +
            input.message);
    auto result = preview(data, loop_.now());
    if (auto* message = result.failure()) return PluginResult::failure(*message);
    const double delay = characterDelay(data);
    const bool paste = firstFlag(data, {"usePaste", "UsePaste"}).value_or(false);
    if (!activateTypingTarget(workspace_, typingTarget_, loop_))
        return PluginResult::failure(
            "No target app to type into. Click into the app where you want the text, then click "
            "Test again.");
    const std::string& text = result.preview()->text;
    return paste ? pasteText(text) : typeTextWithKeyEvents(text, delay, stop);
}

PluginResult TypeTextPlugin::typeTextWithKeyEvents(const std::string& text, double delay,
                                                   const std::stop_token& stop) {
    if (!synth_.canCreateSource(platform::KeySourceState::privateState))
        return PluginResult::failure("Could not create a keyboard event source.");
    const auto typed =
        platform::typeCharacters(synth_, text, platform::seconds(delay), loop_, stop);
    if (typed.stopped) return PluginResult::stopped();
    if (typed.missed)
        return PluginResult::failure(typed.missed->explaining("Could not type all of the text"));
    return PluginResult::success();
}

PluginResult TypeTextPlugin::pasteText(const std::string& text) {
    const auto source = platform::KeySourceState::privateState;
    if (!synth_.canCreateSource(source))
        return PluginResult::failure("Could not create a keyboard event source.");
    const auto pasted = platform::pasteAndRestore(
        clipboard_, text,
        [&] {
            auto keys = synth_.post({source, vKey, true, commandFlag, {}});
            if (keys) keys = synth_.post({source, vKey, false, commandFlag, {}});
            return keys;
        },
        loop_);
    if (!pasted.keys)
        return PluginResult::failure(pasted.keys.explaining("Could not paste the text"));
    if (!pasted.taken()) return PluginResult::failure(platform::pasteNotTakenText);
    return PluginResult::success();
}

}  // namespace qivra::plugins
