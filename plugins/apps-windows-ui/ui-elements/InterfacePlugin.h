#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "models/commands/ActionPlugin.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/accessibility/ElementActions.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"
#include "plugins/apps-windows-ui/ui-elements/ElementSearch.h"
#include "plugins/apps-windows-ui/ui-elements/SliderControl.h"

namespace qivra::plugins {

// "InterfaceShortcut": works the controls of other applications through
// the accessibility interface — press, set text, toggle, select a radio
// button, set a slider, click, read a value, wait for an element.
//
// Threads: execute() runs on a worker. Only the target application is taken
// on the main thread (its front-application record); the search and every
// accessibility read, write or action run on the worker, as do the pauses
// between steps (before typing, after a toggle, between slider steps,
// between probes of a wait), so the main thread never waits on another
// application or a pause.
class InterfacePlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "InterfaceShortcut";

    // Pauses, in seconds.
    static constexpr double beforeSetText = 0.12;
    static constexpr double aroundTyping = 0.05;
    static constexpr double afterToggle = 0.15;
    static constexpr double probeInterval = 0.2;
    // Waits, in seconds.
    static constexpr double defaultTimeout = 10;
    static constexpr double shortestTimeout = 0.1;
    static constexpr double longestTimeout = 60;

    static constexpr const char* unknownCommand =
        "Unknown UI Element command. Choose one from the menu.";
    static constexpr const char* permissionNeed =
        "Accessibility permission is required for UI Element commands.";
    static constexpr const char* notFound =
        "UI element not found. Click the target app, check the Title, then click Test again.";
    static constexpr const char* nothingToFind =
        "Enter a Title or Role so Qivra can find the UI element.";
    static constexpr const char* toggleFailed =
        "Found the checkbox but could not change it. Try Click Element on the same title.";
    static constexpr const char* nothingToRead = "That element has no value to read.";
    static constexpr const char* waitTimedOut =
        "Timed out waiting for that UI element. For Find, open the text editor and press Ctrl+F "
        "before the timeout ends.";

    InterfacePlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                    platform::Workspace& workspace, FrontApplicationRecord& record,
                    platform::PointerSynth& pointer, platform::KeySynth& keys,
                    platform::Clipboard& clipboard, platform::ScriptHost& scripts,
                    const platform::WindowServer* windows);

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return true; }

    // --- vocabulary (editor-facing) ---
    // 0 press, 1 set text, 2 toggle, 3 radio, 4 slider, 5 click, 6 read,
    // 7 wait: a name under "subAction" (exact), else "actionType", else
    // "Action" as integers (unchecked), else 0.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The role a command looks for when none is given, in AT-SPI's words
    // ("push button"); "" for any role.
    static std::string defaultRole(std::int64_t code);
    // "check box", " CheckBox ", "AXCheckBox" → "AXCheckBox" (the element
    // roles the accessibility seam reports); "any" → ""; unknown roles unchanged.
    static std::string normalizedRole(std::string_view role);

    // --- parameter readers ---
    // "timeout" in seconds, 0.1 to 60; 10 when absent, unreadable or NaN.
    static double waitTimeout(const AnyCodableMap& data);
    // On (true), off (false), or nothing (switch over), from "value".
    static std::optional<bool> desiredToggleState(const AnyCodableMap& data);
    static std::optional<bool> toggleWord(std::string_view text);

private:
    // The application the command aims at, from the main thread's record.
    std::optional<platform::RunningApplication> target(const AnyCodableMap& data);
    PluginResult performCommand(std::int64_t code, const AnyCodableMap& data,
                                const std::stop_token& stop);
    PluginResult waitForElement(const AnyCodableMap& data, const std::stop_token& stop);
    PluginResult press(const platform::AXElement& element, const std::stop_token& stop);
    PluginResult setText(const platform::AXElement& element, const AnyCodableMap& data,
                         const std::stop_token& stop);
    PluginResult toggle(const platform::AXElement& element, const AnyCodableMap& data,
                        const std::stop_token& stop);
    PluginResult readValue(const platform::AXElement& element);
    std::optional<bool> currentToggleState(const platform::AXElement& element);
    std::optional<std::string> refusal();
    static PluginResult completedResult(PluginResult result, const AnyCodableMap& data,
                                        const std::string& message);
    static PluginResult elementNotFoundResult(const AnyCodableMap& data);

    platform::EventLoop& loop_;
    platform::Accessibility& ax_;
    platform::Clipboard& clipboard_;
    ElementSearch search_;
    ElementActions actions_;
    SliderControl sliders_;
};

}  // namespace qivra::plugins
