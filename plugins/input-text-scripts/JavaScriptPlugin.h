#pragma once

#include <optional>
#include <set>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "models/commands/ProgramText.h"
#include "models/commands/TypingTargetContext.h"
#include "platform/Environment.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/script/JavaScriptRuntime.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/input-text-scripts/ClipboardKeystrokes.h"

namespace qivra::plugins {

// "JavaScriptAction": runs a JavaScript program, typed or from a file, with
// the clipboard's text, a few environment variables, a log and a way to set
// the clipboard; its last value (or what it logged) is the output, also put
// on the clipboard and pasted when asked. The program runs on the calling
// worker, never the main thread, and a stop of the run interrupts it.
// Keeps no state.
class JavaScriptPlugin final : public ActionPlugin, public ProgramTextParameters {
public:
    static constexpr const char* className = "JavaScriptAction";

    JavaScriptPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                     platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                     platform::Clipboard& clipboard, platform::Accessibility& accessibility,
                     platform::JavaScriptRuntime& runtime,
                     platform::Environment environment = platform::processEnvironment());

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap& data) const override;
    // The script text's keys: templates there become read-only globals.
    std::vector<std::string> programTextKeys() const override;
    Language programLanguage() const override { return Language::javaScript; }

    static const std::set<std::string, std::less<>>& allowedEnvironmentKeys();
    // The program: the first non-blank script text, else the script file's
    // trimmed text (empty when it cannot be read).
    static std::string scriptSource(const AnyCodableMap& data);

private:
    PluginResult runJavaScript(const std::string& program, const AnyCodableMap& data, bool write,
                               bool paste, const std::stop_token& stop);

    platform::EventLoop& loop_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    platform::Clipboard& clipboard_;
    platform::Accessibility& accessibility_;
    platform::JavaScriptRuntime& runtime_;
    platform::Environment environment_;
    ClipboardKeystrokes keys_;
};

}  // namespace qivra::plugins
