#include "plugins/input-text-scripts/ClipboardPlugin.h"

#include <unicode/uregex.h>

#include "platform/text/RegularExpression.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandDateFormatter.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TextTransforms.h"
#include "plugins/input-text-scripts/TruncatedOutput.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"
#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr double pasteSettle = 0.25;  // seconds before the clipboard is put back

std::string noApp(const char* doing) {
    return std::string("No app to ") + doing +
           ". Click into the app with the text you want, then click Test again.";
}

std::string shortened(const std::string& text) {
    return truncatedOutput(text, ClipboardPlugin::outputLimit);
}

bool appending(const AnyCodableMap& data) {
    return firstFlag(data, {"appendToClipboard", "add", "Add"}).value_or(false);
}

bool pasting(const AnyCodableMap& data) {
    return firstFlag(data, {"pasteAfter", "paste", "Paste"}).value_or(false);
}

std::optional<ClipboardPlugin::ReplaceRule> ruleOf(const AnyCodableMap& map,
                                                   std::initializer_list<std::string_view> search,
                                                   std::initializer_list<std::string_view> replace,
                                                   std::initializer_list<std::string_view> flag) {
    auto text = firstString(map, search);
    if (!text || text->empty()) return std::nullopt;
    return ClipboardPlugin::ReplaceRule{*text, firstString(map, replace).value_or(""),
                                        firstFlag(map, flag).value_or(true)};
}

// `text` quoted for an ICU replacement, where $ and \ are special.
std::string literalReplacement(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The copied text's failure, or nothing: the copied text is in `text`.
std::optional<PluginResult> copied(std::variant<std::string, PluginResult> outcome,
                                   std::string& text) {
    if (auto* result = std::get_if<PluginResult>(&outcome)) return *result;
    text = std::move(std::get<std::string>(outcome));
    return std::nullopt;
}

const char* notTextMessage =
    "The selection was copied but it is not text (an image or file). Qivra can only work with "
    "text here.";

}  // namespace

ClipboardPlugin::ClipboardPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                                 platform::Workspace& workspace,
                                 const TypingTargetContext& typingTarget,
                                 platform::Clipboard& clipboard,
                                 platform::Accessibility& accessibility,
                                 platform::ScriptHost& scripts)
    : loop_(loop),
      workspace_(workspace),
      typingTarget_(typingTarget),
      clipboard_(clipboard),
      accessibility_(accessibility),
      scripts_(scripts),
      keys_(clipboard, synth, loop) {}

const char* ClipboardPlugin::title(Command command) {
    static constexpr const char* titles[] = {
        "Set Clipboard to Text",
        "Set Clipboard to Date",
        "Copy (Ctrl+C)",
        "Cut (Ctrl+X)",
        "Paste (Ctrl+V)",
        "UPPERCASE Selection",
        "lowercase Selection",
        "Capitalize Selection",
        "Find & Replace in Selection",
        "File Manager Selection Path(s) to Clipboard",
        "Save Clipboard",
        "Restore Clipboard",
    };
    return titles[static_cast<int>(command) - 1];
}

bool ClipboardPlugin::sendsKeystrokes(Command command) {
    const int raw = static_cast<int>(command);
    return raw >= 3 && raw <= 9;
}

std::optional<ClipboardPlugin::Command> ClipboardPlugin::resolvedCommand(
    const AnyCodableMap& data) {
    const std::int64_t raw = firstInteger(data, {"actionType", "Action"}).value_or(1);
    if (raw < 1 || raw > 12) return std::nullopt;
    return static_cast<Command>(raw);
}

std::vector<ClipboardPlugin::ReplaceRule> ClipboardPlugin::replaceRules(const AnyCodableMap& data) {
    std::vector<ReplaceRule> rules;
    for (const char* key : {"rules", "Rules"}) {
        const AnyCodable* list = parameter(data, key);
        if (!list) continue;
        for (const auto& element : list->arrayValue().value_or(AnyCodable::Array{}))
            if (auto map = element.dictionaryValue())
                if (auto rule =
                        ruleOf(*map, {"search", "searchText", "Search"},
                               {"replace", "replaceText", "Replace"}, {"caseSensitive", "Case"}))
                    rules.push_back(std::move(*rule));
    }
    if (rules.empty())
        if (auto legacy = ruleOf(data, {"searchText", "Search"}, {"replaceText", "Replace"},
                                 {"caseSensitive", "Case"}))
            rules.push_back(std::move(*legacy));
    return rules;
}

std::string ClipboardPlugin::apply(const std::vector<ReplaceRule>& rules, const std::string& text) {
    std::string result = text;
    for (const auto& rule : rules) {
        const std::uint32_t options =
            UREGEX_LITERAL | (rule.caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE);
        auto made = platform::makeRegularExpression(rule.search, options);
        if (auto* literal = std::get_if<platform::RegularExpression>(&made))
            result = literal->replacingAll(result, literalReplacement(rule.replace));
    }
    return result;
}

const char* ClipboardPlugin::finderSelectionScript() {
    return R"(tell application "Finder"
	set theSelection to selection as alias list
	if (count of theSelection) is 0 then
		if (count of Finder windows) is 0 then return ""
		return POSIX path of (target of front Finder window as alias)
	end if
	set thePaths to ""
	repeat with theItem in theSelection
		set thePaths to thePaths & POSIX path of theItem & linefeed
	end repeat
	return thePaths
end tell)";
}

std::vector<std::string> ClipboardPlugin::clipboardHistory() const {
    std::lock_guard lock(mutex_);
    return {history_.begin(), history_.end()};
}

void ClipboardPlugin::remember(const std::string& text) {
    std::lock_guard lock(mutex_);
    history_.push_front(text);
    if (history_.size() > historyLimit) history_.pop_back();
}

std::optional<std::string> ClipboardPlugin::validate(const AnyCodableMap& data) const {
    const auto command = resolvedCommand(data);
    if (!command)
        return "Unknown clipboard command " +
               std::to_string(firstInteger(data, {"actionType", "Action"}).value_or(1)) +
               ". Choose a command from the menu.";
    if (command == Command::setText &&
        platform::trimmedWhitespace(firstString(data, {"text", "Text"}).value_or("")).empty())
        return "No text specified. Type the text to place on the clipboard in the box. This "
               "command does not copy the current selection — use Copy (Ctrl+C) for that.";
    if (command == Command::replaceInSelection && replaceRules(data).empty())
        return "Enter the text to find in the Search field.";
    return std::nullopt;
}

bool ClipboardPlugin::requiresAccessibility(const AnyCodableMap& data) const {
    const auto command = resolvedCommand(data);
    if (!command) return false;
    if (command == Command::setText || command == Command::setDate) return pasting(data);
    return sendsKeystrokes(*command);
}

PluginResult ClipboardPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    if (const auto access = accessibility_.status();
        requiresAccessibility(data) && !access.usable())
        return PluginResult::failure(platform::accessibilityRefusal(
            "Accessibility permission is required for clipboard commands that send keystrokes.",
            access));
    const bool append = appending(data);
    try {
        switch (*resolvedCommand(data)) {
            case Command::setText:
                return setText(firstString(data, {"text", "Text"}).value_or(""), data,
                               "Clipboard now contains", stop);
            case Command::setDate:
                return setText(CommandDateFormatter::string(
                                   loop_.now(), TypeTextPlugin::resolvedDateFormat(
                                                    data, TypeTextPlugin::defaultDateFormat)),
                               data, "Clipboard now contains the date", stop);
            case Command::copy:
                return copyOrCut(false, append, stop);
            case Command::cut:
                return copyOrCut(true, append, stop);
            case Command::paste:
                return paste(stop);
            case Command::uppercase:
                return transformSelection(
                    "UPPERCASE",
                    [](const std::string& text) {
                        return TextTransforms::apply(TextTransforms::Transform::uppercase, text, {},
                                                     {});
                    },
                    stop);
            case Command::lowercase:
                return transformSelection(
                    "lowercase",
                    [](const std::string& text) {
                        return TextTransforms::apply(TextTransforms::Transform::lowercase, text, {},
                                                     {});
                    },
                    stop);
            case Command::capitalize:
                return transformSelection(
                    "Capitalized",
                    [](const std::string& text) {
                        return TextTransforms::apply(TextTransforms::Transform::titleCase, text, {},
                                                     {});
                    },
                    stop);
            case Command::replaceInSelection: {
                const auto rules = replaceRules(data);
                return transformSelection(
                    "Replaced", [&rules](const std::string& text) { return apply(rules, text); },
                    stop);
            }
            case Command::finderSelectionPaths:
                return finderSelectionPaths(append);
            case Command::save:
                return save();
            case Command::restore:
                return restore();
        }
    } catch (const platform::RegexStopped&) {
        return PluginResult::stopped();
    } catch (const std::exception& error) {
        return PluginResult::failure(error.what());
    }
    return PluginResult::failure("Unknown clipboard command. Choose a command from the menu.");
}

std::string ClipboardPlugin::setClipboardText(const std::string& text, bool append) {
    std::string result = text;
    if (append)
        if (auto current = clipboard_.text()) result = *current + text;
    clipboard_.setText(result);
    remember(result);
    return result;
}

PluginResult ClipboardPlugin::setText(const std::string& text, const AnyCodableMap& data,
                                      const char* what, const std::stop_token& stop) {
    const std::string now = setClipboardText(text, appending(data));
    if (!pasting(data))
        return PluginResult::successWithOutput(std::string(what) + ":\n" + shortened(now));
    return paste(stop);
}

PluginResult ClipboardPlugin::paste(const std::stop_token& stop) {
    if (!activateTypingTarget(workspace_, typingTarget_, loop_))
        return PluginResult::failure(noApp("paste into"));
    if (auto failed = keys_.postCommandKeystroke(ClipboardKeystrokes::keyV, stop)) return *failed;
    return PluginResult::success();
}

PluginResult ClipboardPlugin::copyOrCut(bool cut, bool append, const std::stop_token& stop) {
    if (!activateTypingTarget(workspace_, typingTarget_, loop_))
        return PluginResult::failure(noApp(cut ? "cut from" : "copy from"));
    const std::string verb = cut ? "Cut" : "Copied";
    const auto key = cut ? ClipboardKeystrokes::keyX : ClipboardKeystrokes::keyC;
    if (append) {
        const std::string earlier = clipboard_.text().value_or("");
        std::string text;
        if (auto failed = copied(keys_.copySelection(key, notTextMessage, stop), text))
            return *failed;
        const std::string combined = earlier + text;
        clipboard_.setText(combined);
        remember(combined);
        return PluginResult::successWithOutput(verb + " and appended. Clipboard now contains:\n" +
                                               shortened(combined));
    }
    std::string text;
    if (auto failed = copied(keys_.copySelection(key, notTextMessage, stop), text)) return *failed;
    remember(text);
    return PluginResult::successWithOutput(verb + " to clipboard:\n" + shortened(text));
}

PluginResult ClipboardPlugin::transformSelection(
    const std::string& verb, const std::function<std::string(const std::string&)>& change,
    const std::stop_token& stop) {
    if (!activateTypingTarget(workspace_, typingTarget_, loop_))
        return PluginResult::failure(noApp("change the selection in"));
    const platform::ClipboardContents saved = clipboard_.snapshot();
    std::string text;
    auto failed =
        copied(keys_.copySelection(ClipboardKeystrokes::keyC, notTextMessage, stop), text);
    if (!failed && text.empty())
        failed = PluginResult::failure("The selection is empty. Select some text first.");
    if (failed) {
        // Whatever the copy left (an empty text, a picture) gives way to the
        // user's own clipboard again.
        clipboard_.restore(saved);
        return *failed;
    }
    const std::string changed = change(text);
    clipboard_.setText(changed);
    auto pasteFailed = keys_.postCommandKeystroke(ClipboardKeystrokes::keyV, stop);
    // The user's clipboard comes back even when the wait was cut short.
    const bool settled = keys_.pause(pasteSettle, stop);
    clipboard_.restore(saved);
    if (pasteFailed) return *pasteFailed;
    if (!settled) return PluginResult::stopped();
    if (changed == text)
        return PluginResult::successWithOutput(
            verb + ": the selection was already in that form, nothing changed.\n" +
            shortened(text));
    return PluginResult::success();
}

PluginResult ClipboardPlugin::finderSelectionPaths(bool append) {
    const auto answer = scripts_.run(finderSelectionScript());
    if (answer.error)
        return PluginResult::failure(
            "Could not read the file manager's selection: " +
            answer.error->message.value_or("The file manager did not answer."));
    const std::string paths = platform::trimmedWhitespace(answer.text.value_or(""));
    if (paths.empty())
        return PluginResult::failure(
            "Nothing is selected in the file manager and no file manager window is open. Select a "
            "file or folder first.");
    return PluginResult::successWithOutput("Clipboard now contains the selected path(s):\n" +
                                           shortened(setClipboardText(paths, append)));
}

std::string ClipboardPlugin::details(const platform::ClipboardContents& items) {
    if (auto text = clipboard_.text()) return "\n" + shortened(*text);
    // A Linux clipboard holds one item of several types.
    return " (" + std::to_string(items.empty() ? 0 : 1) + " non-text item(s))";
}

PluginResult ClipboardPlugin::save() {
    auto snapshot = clipboard_.snapshot();
    {
        std::lock_guard lock(mutex_);
        saved_ = snapshot;
    }
    if (snapshot.empty())
        return PluginResult::successWithOutput(
            "The clipboard is empty; saved an empty clipboard. Restore Clipboard will clear it.");
    return PluginResult::successWithOutput(
        "Saved the clipboard. Restore Clipboard brings this back:" + details(snapshot));
}

PluginResult ClipboardPlugin::restore() {
    std::optional<platform::ClipboardContents> saved;
    {
        std::lock_guard lock(mutex_);
        saved = std::exchange(saved_, std::nullopt);
    }
    if (!saved)
        return PluginResult::failure(
            "Nothing has been saved yet. Run a Save Clipboard command first, then Restore "
            "Clipboard.");
    clipboard_.restore(*saved);
    return PluginResult::successWithOutput("Clipboard restored to the saved contents:" +
                                           details(*saved));
}

}  // namespace qivra::plugins
