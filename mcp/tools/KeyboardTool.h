#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "mcp/ToolResults.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// type_text and press_key: keys in the product's key codes and flags (the
// key synthesizer maps them to the desktop's keys: Command to Ctrl on X11;
// modifiers are named as KeyCodeMap::modifierFlagNamed reads them). Text is
// typed as the Type Text command types it, a character at a time; a text of
// more than `pasteAbove` characters is pasted instead when the clipboard can
// tell that the window in front fetched it (else the call fails), and the
// clipboard is left as it was. The actuation queue only (one at a time,
// waits on the calling thread).
class KeyboardTool {
public:
    // Characters above which a text is pasted rather than typed.
    static constexpr std::size_t pasteAbove = 500;

    struct Setup {
        platform::KeySynth& keys;
        // None: every text is typed.
        platform::Clipboard* clipboard;
        platform::Sleeper& sleeper;
    };

    explicit KeyboardTool(Setup setup) : setup_(setup) {}

    ToolResult typeText(const ToolArguments& arguments);
    ToolResult pressKey(const ToolArguments& arguments);

    // The 102 key names (lower case) and their key codes.
    static const std::map<std::string, std::uint16_t>& keyCodes();
    // The code of `name` in any letter case, or nothing.
    static std::optional<std::uint16_t> keyCode(const std::string& name);

private:
    // One press and release of `code` with `flags`, 20 ms apart; no release
    // when the press failed.
    platform::PostResult postKey(std::uint16_t code, std::uint64_t flags);

    Setup setup_;
};

}  // namespace qivra::mcp
