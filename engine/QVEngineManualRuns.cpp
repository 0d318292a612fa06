#include <algorithm>
#include <string_view>

#include "engine/CommandDiagnostics.h"
#include "engine/GlobalUIObservationCenter.h"
#include "engine/QVEngine.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "plugins/input-text-scripts/MessagePlugin.h"
#include "plugins/input-text-scripts/PausePlugin.h"
#include "plugins/input-text-scripts/QivraPlugin.h"

namespace qivra {

namespace {

constexpr std::string_view soundClass = "SoundShortcut";
constexpr std::string_view speechClass = "SpeechAction";
// Pause codes from here on wait for windows, which takes accessibility.
constexpr std::int64_t firstWindowWait = 9;
// The test's debug line shows this much of a command's output.
constexpr std::size_t testOutputPreview = 200;

std::string flagText(bool value) {
    return value ? "true" : "false";
}

// The activity entry of a single command run from a menu.
std::pair<std::string, bool> menuEntry(const PluginResult& result) {
    const std::string prefix = "Menu action: ";
    switch (result.kind()) {
        case PluginResult::Kind::successWithOutput:
            return {prefix + *result.output(), false};
        case PluginResult::Kind::condition:
            return {prefix + "condition is " + flagText(*result.conditionValue()), false};
        case PluginResult::Kind::failure:
            return {prefix + *result.failureMessage(), true};
        case PluginResult::Kind::success:
            return {prefix + "success", false};
        case PluginResult::Kind::stopped:
            return {prefix + "stopped", false};
    }
    return {prefix + "stopped", false};
}

// The value of a parameter line of a test: secrets and the text a command
// types, copies or sends masked, the rest printed.
std::string testParameterForm(const ActionPlugin* plugin, const std::string& key,
                              const AnyCodable& value) {
    if (!DebugLog::isSensitiveKey(key) && !(plugin && plugin->holdsPrivateText(key)))
        return printedForm(value);
    return DebugLog::mask(value.stringValue().value_or(printedForm(value)));
}

}  // namespace

// --- whole shortcuts -------------------------------------------------------------------

bool QVEngine::runShortcut(EntityID id, RunCompletion completion) {
    // Callers on workers (channels, the bridge) are welcome: read the snapshot.
    const auto store = dataStoreSnapshot();
    const auto found = store->shortcut(id);
    if (!found) {
        d_.debugLog.write("runShortcut(byID: " + id.description() + ") — shortcut not found!");
        return false;
    }
    const Shortcut& shortcut = *found;
    d_.debugLog.write("runShortcut: '" + shortcut.name +
                      "' (actions=" + std::to_string(shortcut.actions.size()) + ")");
    for (const auto& reference : shortcut.actions) {
        if (const auto action = store->action(reference.actionID))
            d_.debugLog.write("  action: '" + action->name + "' class=" + action->pluginClass +
                              " keys=" + quotedKeys(action->data));
        else
            d_.debugLog.write("  action " + reference.actionID.description() +
                              " — NOT FOUND in dataStore!");
    }
    appendLog(shortcut.name, "Triggered manually", false, true);

    if (shortcutRequiresAccessibility(shortcut)) {
        if (const auto access = d_.accessibility.status(); !access.usable()) {
            std::string refusal =
                platform::accessibilityRefusal("Requires Accessibility —", access);
            appendLog(shortcut.name, refusal, true, true);
            d_.loop.post(weakly([completion = std::move(completion),
                                 refusal = std::move(refusal)](QVEngine& engine) {
                engine.requestAccessibilityPermission();
                if (completion) completion({"", refusal});
            }));
            return false;
        }
    }
    playRunFeedbackSound();
    // The shortcut is the one asked for now; its commands are those of the
    // store when the run starts.
    d_.loop.postAfter(platform::seconds(manualRunDelaySeconds),
                      weakly([shortcut, completion = std::move(completion)](QVEngine& engine) {
                          engine.executor().execute(shortcut, engine.dataStoreSnapshot()->actions,
                                                    completion);
                      }));
    return true;
}

bool QVEngine::runShortcut(const std::string& name) {
    const auto store = dataStoreSnapshot();
    const auto found =
        std::find_if(store->shortcuts.begin(), store->shortcuts.end(),
                     [&](const Shortcut& s) { return platform::equalsIgnoringCase(s.name, name); });
    if (found == store->shortcuts.end()) return false;
    runShortcut(found->id);
    return true;
}

bool QVEngine::actionRequiresAccessibility(const Action& action) const {
    const std::string& key = action.pluginClass;
    if (key == plugins::QivraPlugin::className || key == plugins::MessagePlugin::className ||
        key == soundClass || key == speechClass)
        return false;
    if (key == plugins::PausePlugin::className)
        return plugins::PausePlugin::resolvedActionType(action.data) >= firstWindowWait;
    return pluginRunner_.requiresAccessibility(action);
}

bool QVEngine::shortcutRequiresAccessibility(const Shortcut& shortcut) const {
    const auto store = dataStoreSnapshot();
    return std::any_of(shortcut.actions.begin(), shortcut.actions.end(),
                       [&](const auto& reference) {
                           if (!reference.isActive) return false;
                           const auto action = store->action(reference.actionID);
                           return !action || actionRequiresAccessibility(*action);
                       });
}

// --- single commands -------------------------------------------------------------------

void QVEngine::runAction(EntityID id) {
    const auto action = dataStoreSnapshot()->action(id);
    if (!action) return;
    recordActionRun(*action);
    if (!d_.loop.isMainThread()) {
        runSingleCommand(*action);
        return;
    }
    // A wait, a shell command or a model request can take as long as it
    // likes; on the main thread it would freeze the application, and a wait
    // polling there would never see its condition change.
    d_.loop.async([weak = weak_from_this(), action = *action] {
        if (auto engine = weak.lock()) engine->runSingleCommand(action);
    });
}

void QVEngine::runSingleCommand(const Action& action) {
    const auto [message, isError] = menuEntry(pluginRunner_.run(action));
    appendLog(action.name, message, isError, true);
}

// --- the editor's test run -----------------------------------------------------------

PluginResult QVEngine::testSingleAction(const Action& action) {
    d_.loop.runOnMainAndWait(weakly([](QVEngine& engine) {
        if (!*engine.isRunning) engine.start();
    }));
    d_.debugLog.write("testSingleAction: '" + action.name + "' class=" + action.pluginClass +
                      " keys=" + quotedKeys(action.data));
    const ActionPlugin* plugin = pluginRunner_.plugin(action);
    bool privateText = false;
    for (const auto& [key, value] : action.data) {
        privateText = privateText || (plugin && plugin->holdsPrivateText(key));
        d_.debugLog.write("  " + key + " = " + testParameterForm(plugin, key, value));
    }

    if (const auto message = validationMessage(action)) {
        logTestOutcome(action, "  → INCOMPLETE: " + *message, "Test: " + *message, true);
        return PluginResult::failure(*message);
    }
    if (actionRequiresAccessibility(action)) {
        if (const auto access = d_.accessibility.status(); !access.usable()) {
            const std::string refusal = platform::accessibilityRefusal(
                "Accessibility permission is required to test this command.", access);
            logTestOutcome(action, "  → FAILED: " + refusal, "Test failed: " + refusal, true);
            d_.loop.post(weakly([](QVEngine& engine) { engine.requestAccessibilityPermission(); }));
            return PluginResult::failure(refusal);
        }
    }
    recordActionRun(action);
    PluginResult result = pluginRunner_.run(action);
    switch (result.kind()) {
        case PluginResult::Kind::successWithOutput:
            // The output of a command of private text may repeat it.
            logTestOutcome(
                action,
                "  → success: " +
                    (privateText ? DebugLog::mask(*result.output())
                                 : platform::graphemePrefix(*result.output(), testOutputPreview)),
                "Test: success", false);
            break;
        case PluginResult::Kind::condition: {
            const std::string value = flagText(*result.conditionValue());
            logTestOutcome(action, "  → condition: " + value, "Test: condition is " + value, false);
            break;
        }
        case PluginResult::Kind::failure:
            logTestOutcome(action, "  → FAILED: " + *result.failureMessage(),
                           "Test failed: " + *result.failureMessage(), true);
            break;
        case PluginResult::Kind::success:
            logTestOutcome(action, "  → success", "Test: success", false);
            break;
        case PluginResult::Kind::stopped:
            logTestOutcome(action, "  → stopped", "Test: stopped", false);
            break;
    }
    return result;
}

void QVEngine::requestAccessibilityPermission() {
    if (d_.uiObservation)
        d_.uiObservation->requestAccessibilityPermission();
    else
        d_.debugLog.write("requestAccessibilityPermission: no observation centre to ask.");
}

void QVEngine::logTestOutcome(const Action& action, const std::string& debugLine,
                              const std::string& message, bool isError) {
    d_.debugLog.write(debugLine);
    // A test shows its result in the editor: it never opens the activity window.
    appendLog(action.name, message, isError, false);
}

std::optional<std::string> QVEngine::validationMessage(const Action& action) const {
    return pluginRunner_.validate(action);
}

}  // namespace qivra
