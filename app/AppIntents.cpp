#include "app/AppIntents.h"

#include <algorithm>
#include <limits>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "platform/text/WholeNumber.h"

namespace qivra::app {

namespace {

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string runDialog(const std::string& name) {
    return "Ran shortcut " + quoted(name) + ".";
}

}  // namespace

std::string AppIntents::notFoundByName(const std::string& name) {
    return "No shortcut named " + quoted(name) + " was found.";
}

std::string AppIntents::notFoundByID(std::uint32_t id) {
    return "No shortcut with ID " + std::to_string(id) + " was found.";
}

std::optional<std::uint32_t> AppIntents::parseIdentifier(const std::string& text) {
    return platform::wholeNumber<std::uint32_t>(text);
}

IntentOutcome AppIntents::engineStatus() {
    const auto engine = engine_();
    if (!engine) return IntentOutcome::failure(engineUnavailable);
    const bool running = *engine->isRunning;
    std::string text = running ? "Qivra engine is running." : "Qivra engine is stopped.";
    if (sessionLimit_) text += " " + *sessionLimit_;
    return IntentOutcome::dialog(text, running);
}

IntentOutcome AppIntents::startEngine() {
    const auto engine = engine_();
    if (!engine) return IntentOutcome::failure(engineUnavailable);
    if (!*engine->isRunning) engine->start();
    return IntentOutcome::dialog("Qivra engine started.");
}

IntentOutcome AppIntents::stopEngine() {
    const auto engine = engine_();
    if (!engine) return IntentOutcome::failure(engineUnavailable);
    if (*engine->isRunning) engine->stop();
    return IntentOutcome::dialog("Qivra engine stopped.");
}

IntentOutcome AppIntents::runByIdentifier(QVEngine& engine, std::uint32_t id) {
    if (!*engine.isRunning) engine.start();
    const auto shortcut = engine.dataStore->shortcut(id);
    if (!shortcut) return IntentOutcome::failure(notFoundByID(id));
    engine.runShortcut(EntityID(id));
    return IntentOutcome::dialog(shortcut->name);
}

IntentOutcome AppIntents::runByName(const std::string& name) {
    const std::string trimmed = platform::trimmedWhitespace(name);
    if (trimmed.empty()) return IntentOutcome::failure(notFoundByName(name));
    const auto engine = engine_();
    if (!engine) return IntentOutcome::failure(engineUnavailable);
    if (!*engine->isRunning) engine->start();
    const auto& shortcuts = engine->dataStore->shortcuts;
    const bool found = std::any_of(shortcuts.begin(), shortcuts.end(), [&](const Shortcut& s) {
        return platform::equalsIgnoringCase(s.name, trimmed);
    });
    if (!found) return IntentOutcome::failure(notFoundByName(trimmed));
    engine->runShortcut(trimmed);
    return IntentOutcome::dialog(trimmed);
}

IntentOutcome AppIntents::runShortcut(const RunTarget& target) {
    IntentOutcome ran;
    if (const auto entityID =
            target.shortcut ? parseIdentifier(target.shortcut->id) : std::nullopt) {
        const auto engine = engine_();
        if (!engine) return IntentOutcome::failure(engineUnavailable);
        ran = runByIdentifier(*engine, *entityID);
        if (ran.ok) ran.text = target.shortcut->name;
    } else if (!target.shortcutID || *target.shortcutID < 0) {
        if (!target.shortcutName || target.shortcutName->empty())
            return IntentOutcome::failure(targetMissing);
        ran = runByName(*target.shortcutName);
    } else if (*target.shortcutID > std::numeric_limits<std::uint32_t>::max()) {
        // Beyond the data model's identifiers: no shortcut can have it.
        return IntentOutcome::failure(notFoundByName(std::to_string(*target.shortcutID)));
    } else {
        const auto engine = engine_();
        if (!engine) return IntentOutcome::failure(engineUnavailable);
        const auto id = static_cast<std::uint32_t>(*target.shortcutID);
        ran = runByIdentifier(*engine, id);
        if (!ran.ok) return ran;
        const auto again = engine_();
        if (!again) return IntentOutcome::failure(engineUnavailable);
        const auto shortcut = again->dataStore->shortcut(id);
        ran.text = shortcut ? shortcut->name : std::to_string(id);
    }
    if (!ran.ok) return ran;
    return IntentOutcome::dialog(runDialog(ran.text));
}

IntentOutcome AppIntents::openEditor(const std::optional<std::string>& guide,
                                     const std::optional<std::string>& appName,
                                     const std::optional<std::string>& recommendedHotkey) {
    if (!engine_()) return IntentOutcome::failure(engineUnavailable);
    if (hooks_.activate) hooks_.activate();
    if (guide && platform::lowercased(*guide) == "create-launch-shortcut" && appName &&
        !platform::trimmedWhitespace(*appName).empty()) {
        std::string link = "qivra://editor?guide=" + platform::percentEncodedQueryValue(*guide) +
                           "&app=" + platform::percentEncodedQueryValue(*appName);
        if (recommendedHotkey && !recommendedHotkey->empty())
            link += "&hotkey=" + platform::percentEncodedQueryValue(*recommendedHotkey);
        if (hooks_.openEditorLink) hooks_.openEditorLink(link);
    }
    if (hooks_.showEditor) hooks_.showEditor();
    return IntentOutcome::dialog("Opened Qivra editor.");
}

std::optional<std::vector<ShortcutEntity>> AppIntents::entities(
    const std::vector<std::string>& ids) {
    const auto engine = engine_();
    if (!engine) return std::nullopt;
    std::vector<ShortcutEntity> found;
    for (const auto& text : ids) {
        const auto id = parseIdentifier(text);
        if (!id) continue;
        if (const auto shortcut = engine->dataStore->shortcut(*id))
            found.push_back({std::to_string(*id), shortcut->name});
    }
    return found;
}

std::optional<std::vector<ShortcutEntity>> AppIntents::suggestedEntities() {
    const auto engine = engine_();
    if (!engine) return std::nullopt;
    std::vector<ShortcutEntity> all;
    for (const auto& shortcut : engine->dataStore->shortcuts)
        all.push_back({std::to_string(shortcut.id.rawValue), shortcut.name});
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return platform::foldedCase(a.name) < platform::foldedCase(b.name);
    });
    return all;
}

}  // namespace qivra::app
