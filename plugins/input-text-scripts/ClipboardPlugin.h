#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/script/ScriptHost.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/input-text-scripts/ClipboardKeystrokes.h"

namespace qivra::plugins {

// "ClipboardShortcut": sets the clipboard to a text or the date, copies,
// cuts and pastes, changes the case of the selection or replaces text in
// it, puts the file manager's selection on the clipboard, and saves the
// whole clipboard to bring it back later. Keeps the history of the texts it
// put on the clipboard and the one saved clipboard for the process's life;
// both are guarded, so `execute` may run on any worker.
class ClipboardPlugin final : public ActionPlugin {
public:
    enum class Command {
        setText = 1,
        setDate,
        copy,
        cut,
        paste,
        uppercase,
        lowercase,
        capitalize,
        replaceInSelection,
        finderSelectionPaths,
        save,
        restore,
    };

    struct ReplaceRule {
        std::string search;  // never empty
        std::string replace;
        bool caseSensitive = true;
        bool operator==(const ReplaceRule&) const = default;
    };

    static constexpr const char* className = "ClipboardShortcut";
    static constexpr std::size_t historyLimit = 50;
    static constexpr std::size_t outputLimit = 400;  // characters in result texts

    ClipboardPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                    platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                    platform::Clipboard& clipboard, platform::Accessibility& accessibility,
                    platform::ScriptHost& scripts);

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap& data) const override;
    // The text put on the clipboard.
    bool holdsPrivateText(std::string_view key) const override {
        return key == "text" || key == "Text";
    }

    static const char* title(Command command);
    static bool sendsKeystrokes(Command command);
    static std::optional<Command> resolvedCommand(const AnyCodableMap& data);
    static std::vector<ReplaceRule> replaceRules(const AnyCodableMap& data);
    // Every rule in order, each on the previous one's result, as literal text.
    static std::string apply(const std::vector<ReplaceRule>& rules, const std::string& text);
    // The file manager's selection, one POSIX path a line, as asked for.
    static const char* finderSelectionScript();

    // The texts put on the clipboard, newest first.
    std::vector<std::string> clipboardHistory() const;

private:
    PluginResult setText(const std::string& text, const AnyCodableMap& data, const char* what,
                         const std::stop_token& stop);
    PluginResult copyOrCut(bool cut, bool append, const std::stop_token& stop);
    PluginResult paste(const std::stop_token& stop);
    PluginResult transformSelection(const std::string& verb,
                                    const std::function<std::string(const std::string&)>& change,
                                    const std::stop_token& stop);
    PluginResult finderSelectionPaths(bool append);
    PluginResult save();
    PluginResult restore();
    // The clipboard's text, or " (<n> non-text item(s))".
    std::string details(const platform::ClipboardContents& items);
    // Puts `text` (after the clipboard's text when appending) on the clipboard
    // and in the history; answers what is on the clipboard now.
    std::string setClipboardText(const std::string& text, bool append);
    void remember(const std::string& text);

    platform::EventLoop& loop_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    platform::Clipboard& clipboard_;
    platform::Accessibility& accessibility_;
    platform::ScriptHost& scripts_;
    ClipboardKeystrokes keys_;

    mutable std::mutex mutex_;
    std::deque<std::string> history_;
    std::optional<platform::ClipboardContents> saved_;
};

}  // namespace qivra::plugins
