// The provider's answers that name an application: create a launch
// shortcut, suggest a hotkey, guide the set-up in the editor.
#include <cctype>

#include "coach-agent/QivraCoachContextProvider.h"
#include "engine/QVEngine.h"

namespace qivra {

using tovira::CoachCard;
using tovira::CoachLocalActionResult;

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

CoachLocalActionResult notInstalled(const std::string& name, const std::string& consequence) {
    return {"I couldn't find an installed app named " + quoted(name) + " on this computer, so " +
                consequence,
            std::nullopt, std::nullopt};
}

// The rule-of-thumb line about a key from `name`: its first letter.
std::string mnemonicLine(const std::string& name) {
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name.front());
    if (!std::isalnum(first))
        return "I prefer a mnemonic key: a letter of the application's name is easy to remember.";
    return std::string("I prefer a mnemonic key, so ") + static_cast<char>(std::toupper(first)) +
           " is easy to remember for " + name + ".";
}

template <typename List>
List joinedWith(List first, const List& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

CoachLocalActionResult warning(std::string message, std::string title, std::string subtitle) {
    return {std::move(message),
            CoachCard{CoachCard::Style::warning, std::move(title), std::move(subtitle), {}, {}},
            std::nullopt};
}

}  // namespace

CoachLocalActionResult QivraCoachContextProvider::createLaunchShortcutAnswer(
    const std::string& appName) {
    const auto name = cleanAppName(appName);
    const auto application = hooks_.appPathResolver(name);
    if (!application) {
        auto answer = notInstalled(name, "I didn't create anything.");
        answer.card = CoachCard{
            CoachCard::Style::warning,
            "App Not Found",
            "I could not resolve " + name + " to an installed application.",
            {{"Try",
              {"Use the exact app name shown in your desktop's application menu.",
               "Ask for a hotkey recommendation first: it finds the application by its name."}}},
            launchPrompts(name)};
        return answer;
    }
    const auto displayName = appDisplayName(*application, name);
    const bool hasEngine = hooks_.engineProvider() != nullptr;
    DataStore store = hooks_.storeLoader();
    const auto setup = guidedSetup();
    if (auto existing = setup.existingLaunchShortcutAnswer(application->path, displayName, store))
        return std::move(*existing);
    const auto candidates = setup.hotkeyCandidates(displayName, store);
    if (candidates.empty())
        return {"I found " + displayName +
                    ", but I couldn't find a free default hotkey to assign automatically.",
                std::nullopt, std::nullopt};

    const auto& choice = candidates.front();
    const std::string shortcutName = "Launch " + displayName;
    try {
        const EntityID actionID = store.nextAction();
        const EntityID shortcutID = store.nextShortcut();
        const EntityID launcherID = store.nextLauncher();
        store.actions.push_back(
            {actionID,
             shortcutName,
             "ApplicationShortcut",
             {{"actionType", AnyCodable(1)}, {"applicationPath", AnyCodable(application->path)}},
             std::nullopt});
        HotkeyTrigger hotkey;
        hotkey.keycode = choice.keycode;
        hotkey.modifiers = choice.modifiers;
        store.launchers.push_back({launcherID, hotkey, std::nullopt});
        Shortcut shortcut;
        shortcut.id = shortcutID;
        shortcut.name = shortcutName;
        shortcut.actions = {ActionReference{actionID, true, std::nullopt, std::nullopt}};
        shortcut.launchers = {LauncherReference{launcherID, true}};
        shortcut.repeatCount = 1;
        shortcut.repeatPause = 0;
        store.shortcuts.push_back(std::move(shortcut));
    } catch (const IdentifierExhausted&) {
        return warning("I couldn't create a shortcut for " + displayName +
                           ": Qivra has no identifier left for a new command, shortcut or "
                           "launcher, so nothing was written.",
                       "No Identifier Left", "Remove unused items and ask again.");
    }
    try {
        hooks_.storeSaver(store);
    } catch (const std::exception& error) {
        // The saver leaves the document as it was; say so instead of claiming success.
        return warning(
            "I couldn't save the shortcut for " + displayName + ", so nothing was created.",
            "Shortcut Not Saved", error.what());
    }

    const auto hotkeyText = setup.displayString(choice);
    const std::string closing =
        hasEngine ? "The shortcut is available in the current Qivra session."
                  : "The shortcut was saved to Qivra's data. If Qivra is already running in "
                    "another process, restart it or use Save & Activate there.";
    return {
        "I created a Qivra shortcut named " + quoted(shortcutName) + " with " + hotkeyText + ".\n" +
            closing,
        CoachCard{
            CoachCard::Style::success,
            shortcutName,
            "Ready to open " + displayName + " with " + hotkeyText + ".",
            {{"What I Made",
              {"Shortcut name: " + shortcutName,
               "Action: launch " + displayName + " in the foreground", "Hotkey: " + hotkeyText}},
             {"Why This Hotkey", setup.whyThisHotkeyLines(choice, displayName)},
             {"Other Good Choices", setup.otherChoiceLines(choice, candidates)}},
            joinedWith(
                std::vector<std::string>{
                    "What hotkey would be best for opening " + displayName + "?",
                    "Guide me through creating a shortcut for " + displayName + " in Qivra"},
                launchPrompts(displayName))},
        std::nullopt};
}

CoachLocalActionResult QivraCoachContextProvider::suggestHotkeyAnswer(const std::string& appName) {
    const auto name = cleanAppName(appName);
    const auto application = hooks_.appPathResolver(name);
    if (!application) return notInstalled(name, "I can't recommend a hotkey yet.");
    const auto displayName = appDisplayName(*application, name);
    const auto setup = guidedSetup();
    const auto candidates = setup.hotkeyCandidates(displayName, hooks_.storeLoader());
    if (candidates.empty())
        return {"I found " + displayName +
                    ", but I couldn't find a clear default hotkey to recommend automatically.",
                std::nullopt, std::nullopt};
    const auto& choice = candidates.front();
    const auto hotkeyText = setup.displayString(choice);
    return {"I recommend " + hotkeyText + " for opening " + displayName + ".",
            CoachCard{CoachCard::Style::info,
                      "Suggested Hotkey for " + displayName,
                      hotkeyText + " is the best default choice I found right now.",
                      {{"Why This Works", setup.whyThisHotkeyLines(choice, displayName)},
                       {"Other Good Choices", setup.otherChoiceLines(choice, candidates)},
                       {"Rule of Thumb",
                        {"Use modifier keys plus one easy letter or number.",
                         "I avoid Ctrl by default because app shortcuts often use it already.",
                         mnemonicLine(displayName)}}},
                      joinedWith(
                          std::vector<std::string>{"Create a hotkey shortcut to run " + displayName,
                                                   "Guide me through creating a shortcut "
                                                   "for " +
                                                       displayName + " in Qivra"},
                          launchPrompts(displayName))},
            std::nullopt};
}

CoachLocalActionResult QivraCoachContextProvider::guidedSetupAnswer(const std::string& appName) {
    const auto name = cleanAppName(appName);
    const auto application = hooks_.appPathResolver(name);
    if (!application) return notInstalled(name, "I can't guide the setup yet.");
    const auto displayName = appDisplayName(*application, name);
    const auto setup = guidedSetup();
    const auto candidates = setup.hotkeyCandidates(displayName, hooks_.storeLoader());
    std::optional<HotkeyChoice> chosen;
    if (!candidates.empty()) chosen = candidates.front();
    const std::string hotkeyText =
        chosen ? setup.displayString(*chosen) : "choose a free mnemonic hotkey";
    const bool opened = hooks_.openGuidedEditorHandler(
        displayName, chosen ? std::optional<std::string>(hotkeyText) : std::nullopt);

    std::vector<std::string> steps;
    // The editor's own control names, as the manual's first-hotkey steps give them.
    if (opened) {
        steps = {
            "Look for the draft shortcut named Launch " + displayName + " in the shortcut list.",
            "Check that its Application command launches " + displayName + "."};
    } else {
        steps = {"In the editor click New Shortcut and name it Launch " + displayName + ".",
                 "Click Add Command, then Application, and choose " + displayName + "."};
    }
    steps.push_back("Click Add Launcher and choose Hotkey\u2026.");
    steps.push_back("Click Record and press " + hotkeyText +
                    " or another mnemonic hotkey you prefer, then click Add.");
    steps.push_back("Click Save & Activate so the new launcher becomes live.");
    if (chosen)
        for (auto& line : setup.whyThisHotkeyLines(*chosen, displayName))
            steps.push_back(std::move(line));

    const std::string opening =
        opened ? "I brought Qivra forward and asked it to prepare a draft shortcut."
               : "I couldn't bring Qivra forward automatically, but these are the steps to follow "
                 "in the editor.";
    return {
        opening + " I recommend " + hotkeyText + " for " + displayName + ".",
        CoachCard{
            CoachCard::Style::info,
            "Guided Setup for Launch " + displayName,
            opened ? "Qivra editor opened with a draft request." : "Manual editor guidance.",
            {{"Pointer Route",
              {"Add Launcher \u2192 Hotkey\u2026 \u2192 Record",
               "Press " + hotkeyText + " \u2192 Add", "Save & Activate"}},
             {"Step By Step", steps},
             {"Alternatives", setup.otherChoiceLines(chosen, candidates)}},
            joinedWith(std::vector<std::string>{"Create a hotkey shortcut to run " + displayName,
                                                "What hotkey would be best for opening " +
                                                    displayName + "?"},
                       launchPrompts(displayName))},
        std::nullopt};
}

}  // namespace qivra
