#include "coach-agent/GuidedSetup.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "coach-agent/LocalHelpClassifier.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

// The code points of UTF-8 `text` as separate texts; invalid bytes dropped.
std::vector<std::pair<UChar32, std::string>> codePoints(std::string_view text) {
    std::vector<std::pair<UChar32, std::string>> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0) out.emplace_back(c, std::string(text.substr(start, i - start)));
    }
    return out;
}

std::string capitalisedWords(std::string_view text) {
    std::string out;
    bool wordStart = true;
    for (const auto& [c, bytes] : codePoints(text)) {
        if (u_isUWhiteSpace(c)) {
            out += bytes;
            wordStart = true;
            continue;
        }
        out += wordStart ? platform::uppercased(bytes) : platform::lowercased(bytes);
        wordStart = false;
    }
    return out;
}

}  // namespace

AppPathResolver applicationResolver(const platform::ApplicationCatalog& catalog) {
    return [&catalog](const std::string& name) -> std::optional<ResolvedApplication> {
        const auto application = catalog.find(name);
        if (!application) return std::nullopt;
        return ResolvedApplication{application->file.string(), application->name};
    };
}

std::optional<std::string> exampleApplicationName(const platform::ApplicationCatalog& catalog) {
    const auto installed = catalog.installedApplications();
    for (const std::string_view id :
         {"firefox-esr", "firefox", "chromium", "org.gnome.TextEditor", "org.gnome.gedit",
          "org.kde.kate", "org.gnome.Nautilus", "org.kde.dolphin"})
        for (const auto& application : installed)
            if (application.id == id && !application.name.empty()) return application.name;
    // No other pick: the first entry by name is often a helper nobody opens.
    return std::nullopt;
}

std::string cleanAppName(std::string_view name) {
    std::string text = platform::trimmedWhitespace(name);
    const auto first = text.find_first_not_of(".,!?");
    text = first == std::string::npos
               ? ""
               : text.substr(first, text.find_last_not_of(".,!?") - first + 1);
    // One pass over the text as typed: offsets of a lower-cased copy could differ.
    std::string out;
    std::string_view rest = text;
    while (const auto at = findIgnoringCase(rest, ".app")) {
        out += rest.substr(0, at->begin);
        rest.remove_prefix(at->end);
    }
    out += rest;
    return out;
}

std::string appDisplayName(const ResolvedApplication& application, const std::string& fallback) {
    if (!platform::trimmedWhitespace(application.displayName).empty())
        return platform::trimmedWhitespace(application.displayName);
    const auto stem = platform::trimmedWhitespace(
        std::filesystem::path(application.path).filename().replace_extension().string());
    return stem.empty() ? capitalisedWords(fallback) : stem;
}

GuidedSetup::GuidedSetup(KeyCodeMap keys) : keys_(std::move(keys)) {
    for (std::int64_t code = 0; code < 128; ++code) {
        const auto name = keys_.keyName(code);
        const auto points = codePoints(name);
        if (points.size() != 1 || !u_isalpha(points.front().first)) continue;
        letters_.try_emplace(platform::uppercased(name), code);
    }
}

std::vector<HotkeyChoice> GuidedSetup::hotkeyCandidates(const std::string& displayName,
                                                        const DataStore& store,
                                                        std::size_t limit) const {
    std::vector<std::string> letters;
    for (const auto& [c, bytes] : codePoints(platform::uppercased(displayName)))
        if (u_isalpha(c)) letters.push_back(bytes);
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.emplace_back(1, c);

    std::set<std::int64_t> taken;
    for (const auto& launcher : store.launchers)
        if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher.trigger))
            if (hotkey->modifiers == HotkeyChoice::mnemonicModifiers) taken.insert(hotkey->keycode);

    std::vector<HotkeyChoice> choices;
    std::set<std::string> tried;
    for (const auto& letter : letters) {
        if (choices.size() >= limit) break;
        if (!tried.insert(letter).second) continue;
        const auto code = letters_.find(letter);
        if (code == letters_.end() || taken.contains(code->second)) continue;
        choices.push_back({code->second, HotkeyChoice::mnemonicModifiers});
    }
    return choices;
}

std::string GuidedSetup::displayString(const HotkeyChoice& choice) const {
    return keys_.displayString(choice.keycode, choice.modifiers);
}

std::vector<std::string> GuidedSetup::whyThisHotkeyLines(const HotkeyChoice& choice,
                                                         const std::string& displayName) const {
    const std::string combination = displayString(choice);
    const std::string modifiers = combination.substr(0, combination.rfind('+'));
    return {combination +
                " holds three modifiers, which applications rarely take for their own "
                "shortcuts.",
            keys_.keyName(choice.keycode) + " is easy to remember because it matches " +
                displayName + ".",
            "This gives you one consistent pattern: " + modifiers + " and a mnemonic letter."};
}

std::vector<std::string> GuidedSetup::otherChoiceLines(
    const std::optional<HotkeyChoice>& chosen, const std::vector<HotkeyChoice>& candidates) const {
    std::vector<std::string> lines;
    for (const auto& candidate : candidates)
        if (!chosen || candidate != *chosen)
            lines.push_back(displayString(candidate) + " is also available.");
    if (lines.empty()) lines.push_back("No equally simple alternatives were free.");
    return lines;
}

std::optional<tovira::CoachLocalActionResult> GuidedSetup::existingLaunchShortcutAnswer(
    const std::string& path, const std::string& displayName, const DataStore& store) const {
    for (const auto& shortcut : store.shortcuts) {
        const bool launches = std::any_of(
            shortcut.actions.begin(), shortcut.actions.end(), [&](const ActionReference& ref) {
                const auto action = store.action(ref.actionID);
                if (!action || action->pluginClass != "ApplicationShortcut") return false;
                const auto type = action->data.find("actionType");
                const auto target = action->data.find("applicationPath");
                return type != action->data.end() && type->second.intValue() == 1 &&
                       target != action->data.end() &&
                       target->second.stringValue() == std::optional<std::string>(path);
            });
        if (!launches) continue;
        std::string hotkeys;
        for (const auto& ref : shortcut.launchers) {
            const auto launcher = store.launcher(ref.launcherID);
            if (!launcher) continue;
            if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher->trigger))
                hotkeys += (hotkeys.empty() ? "" : ", ") +
                           keys_.displayString(hotkey->keycode, hotkey->modifiers);
        }
        if (hotkeys.empty()) hotkeys = "no hotkey assigned";
        tovira::CoachCard card;
        card.style = tovira::CoachCard::Style::info;
        card.title = shortcut.name;
        card.subtitle = displayName + " already has a launch shortcut.";
        card.sections = {
            {"Current Setup", {"Action: launch " + displayName, "Hotkey: " + hotkeys}}};
        card.suggestions = {"What hotkey would be best for opening " + displayName + "?",
                            "Guide me through creating a shortcut for " + displayName + " in Qivra",
                            "Create a hotkey shortcut to run Notes"};
        return tovira::CoachLocalActionResult{"A Qivra shortcut for " + displayName +
                                                  " already exists: \"" + shortcut.name +
                                                  "\" with " + hotkeys + ".",
                                              card, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace qivra
