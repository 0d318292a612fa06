#include "plugins/files-system/focus/FocusScript.h"

namespace qivra::plugins::focus {

namespace {

// The head ends with a line break and eight blanks; the bodies start with
// a line break.
constexpr std::string_view head = R"script(tell application "System Events"
    set procNames to {"ControlCenter", "Control Center", "Control Centre"}
    set procName to ""
    repeat with candidate in procNames
        if exists process candidate then
            set procName to candidate as text
            exit repeat
        end if
    end repeat
    if procName is "" then error "Control Center is not running."
    tell process procName
        set opened to false
        try
            click (first menu bar item of menu bar 1 whose description contains "Focus")
            set opened to true
        end try
        if not opened then
            try
                click (first menu bar item of menu bar 1 whose description contains "Do Not Disturb")
                set opened to true
            end try
        end if
        if not opened then
            try
                click (first menu bar item of menu bar 1 whose description contains "Control")
                delay 0.5
                set opened to true
            end try
        end if
        if not opened then error "Control Center is not in the menu bar."
        delay 0.45
        )script";
constexpr std::string_view turnOnBody = R"script(
        try
            click menu item "NAME" of menu 1 of menu bar item 1 of menu bar 1
            return
        end try
        try
            click (first checkbox whose name contains "NAME")
            return
        end try
        try
            click (first button whose name contains "NAME")
            return
        end try
        try
            click (first UI element whose name contains "NAME")
            return
        end try)script";
constexpr std::string_view turnOffBody = R"script(
        try
            click (first button whose name contains "Turn Off")
            return
        end try
        try
            set dndBox to first checkbox whose name contains "Do Not Disturb"
            if value of dndBox is 1 then
                click dndBox
                return
            end if
        end try
        return)script";
constexpr std::string_view tail = "\n    end tell\nend tell";

std::string escaped(std::string_view text) {
    std::string doubled;
    for (const char c : text) {
        if (c == '\\') doubled += '\\';
        doubled += c;
    }
    std::string quoted;
    for (const char c : doubled) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted;
}

}  // namespace

std::string focusScript(std::string_view displayName, bool enable) {
    std::string body(enable ? turnOnBody : turnOffBody);
    if (enable) {
        const std::string name = escaped(displayName);
        for (std::size_t at = body.find("NAME"); at != std::string::npos;
             at = body.find("NAME", at + name.size()))
            body.replace(at, 4, name);
    }
    return std::string(head) + body + std::string(tail);
}

}  // namespace qivra::plugins::focus
