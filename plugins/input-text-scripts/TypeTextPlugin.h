#pragma once

#include <optional>
#include <string>
#include <variant>

#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// What a type text command would type, for the editor.
struct TypeTextPreview {
    std::string sourceLabel;
    std::string text;

    bool operator==(const TypeTextPreview&) const = default;
};

// A preview, or the message that says why there is nothing to type.
struct TypeTextPreviewResult {
    std::variant<TypeTextPreview, std::string> value;

    bool isSuccess() const { return std::holds_alternative<TypeTextPreview>(value); }
    const TypeTextPreview* preview() const { return std::get_if<TypeTextPreview>(&value); }
    const std::string* failure() const { return std::get_if<std::string>(&value); }
};

// "KeyboardShortcut": types custom text, the current date, a text file or
// the clipboard's text into the frontmost application, one character at a
// time with events that carry the character itself, or all at once by
// pasting. Keeps no state.
class TypeTextPlugin final : public ActionPlugin {
public:
    static constexpr const char* defaultDateFormat = "yyyy-MM-dd HH:mm:ss";

    TypeTextPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                   platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                   platform::Clipboard& clipboard);

    static constexpr const char* className = "KeyboardShortcut";
    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    // Typing goes through the key synthesizer, which has a permission of its own.
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }
    // The text typed.
    bool holdsPrivateText(std::string_view key) const override {
        return key == "text" || key == "Text" || key == "string" || key == "TypeText";
    }

    // What the command would type at `date`, in the user's locale and zone.
    TypeTextPreviewResult preview(const AnyCodableMap& data, platform::TimePoint date) const;
    // The format the editor's date field shows.
    static std::string dateFormatForEditing(const AnyCodableMap& data);
    // The first non-empty format of "dateFormat", "Format", "text", "Text".
    static std::string resolvedDateFormat(const AnyCodableMap& data,
                                          const std::string& defaultFormat);
    // Seconds between typed characters: 1 / "charsPerSecond" (100 unless
    // set), 0.01 when that is not above 0.
    static double characterDelay(const AnyCodableMap& data);
    // The text of a file: the plain text of an RTF or RTFD document, else
    // UTF-8, else Mac OS Roman, Windows-1252 or ISO Latin-1; nothing when it
    // cannot be read.
    static std::optional<std::string> readTextFile(const std::string& path);

    PluginResult typeTextWithKeyEvents(const std::string& text, double delay,
                                       const std::stop_token& stop);
    // Puts `text` on the clipboard, sends Command-V and puts what was on the
    // clipboard back once the window in front fetched the text, else after a
    // bounded wait, failing then with platform::pasteNotTakenText.
    PluginResult pasteText(const std::string& text);

private:
    platform::EventLoop& loop_;
    platform::KeySynth& synth_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    platform::Clipboard& clipboard_;
};

}  // namespace qivra::plugins
