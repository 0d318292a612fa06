#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::app {

// What one intent answers: a dialog on success (with the engine's state for
// the status intent), else the failure's message.
struct IntentOutcome {
    bool ok = false;
    std::string text;
    std::optional<bool> value;

    static IntentOutcome dialog(std::string text, std::optional<bool> value = std::nullopt) {
        return {true, std::move(text), value};
    }
    static IntentOutcome failure(std::string message) { return {false, std::move(message), {}}; }
};

// One of the user's shortcuts as the intents offer it: the identifier's
// decimal text and the name.
struct ShortcutEntity {
    std::string id;
    std::string name;
    bool operator==(const ShortcutEntity&) const = default;
};

// The product's intents: report the engine's state, start and stop it, run a
// shortcut, open the editor. They reach the engine through `engine`, which
// answers nothing once there is none. Main thread only.
class AppIntents {
public:
    struct Hooks {
        // Brings the application forward.
        std::function<void()> activate;
        // Hands an editor link to the link handler, which keeps its guide for
        // the editor.
        std::function<void(const std::string& link)> openEditorLink;
        // Shows the editor window.
        std::function<void()> showEditor;
    };

    // What the run intent was given; an entity wins over an identifier,
    // which wins over a name.
    struct RunTarget {
        std::optional<ShortcutEntity> shortcut;
        std::optional<std::string> shortcutName;
        std::optional<std::int64_t> shortcutID;
    };

    static constexpr const char* engineUnavailable =
        "Qivra engine is not available. Open Qivra Pro first, then try again.";
    static constexpr const char* targetMissing =
        "Choose a shortcut, or provide a shortcut name or ID.";

    // `sessionLimit`: what the display session keeps hotkeys and typing
    // from (a Wayland session), which the engine's status names; none on X11.
    AppIntents(std::function<std::shared_ptr<QVEngine>()> engine, Hooks hooks,
               std::optional<std::string> sessionLimit = std::nullopt)
        : engine_(std::move(engine)),
          hooks_(std::move(hooks)),
          sessionLimit_(std::move(sessionLimit)) {}

    IntentOutcome engineStatus();
    IntentOutcome startEngine();
    IntentOutcome stopEngine();
    IntentOutcome runShortcut(const RunTarget& target);
    IntentOutcome openEditor(const std::optional<std::string>& guide,
                             const std::optional<std::string>& appName,
                             const std::optional<std::string>& recommendedHotkey);

    // The shortcuts the identifier texts name, in their order (failure: no engine).
    std::optional<std::vector<ShortcutEntity>> entities(const std::vector<std::string>& ids);
    // Every shortcut, by name ignoring case (failure: no engine).
    std::optional<std::vector<ShortcutEntity>> suggestedEntities();

    static std::string notFoundByName(const std::string& name);
    static std::string notFoundByID(std::uint32_t id);
    // An unsigned 32-bit decimal with an optional "+"; nothing otherwise.
    static std::optional<std::uint32_t> parseIdentifier(const std::string& text);

private:
    // Runs and answers the name the dialog reports, or the failure.
    IntentOutcome runByIdentifier(QVEngine& engine, std::uint32_t id);
    IntentOutcome runByName(const std::string& name);

    std::function<std::shared_ptr<QVEngine>()> engine_;
    Hooks hooks_;
    std::optional<std::string> sessionLimit_;
};

}  // namespace qivra::app
