#include "mcp/tools/KeyboardTool.h"

#include <utility>
#include <vector>

#include "models/keys/KeyCodeMap.h"
#include "platform/clipboard/ClipboardPaste.h"
#include "platform/keyboard/TextTyping.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"

namespace qivra::mcp {

const std::map<std::string, std::uint16_t>& KeyboardTool::keyCodes() {
    static const std::map<std::string, std::uint16_t> codes = {
        // letters
        {"a", 0},
        {"s", 1},
        {"d", 2},
        {"f", 3},
        {"h", 4},
        {"g", 5},
        {"z", 6},
        {"x", 7},
        {"c", 8},
        {"v", 9},
        {"b", 11},
        {"q", 12},
        {"w", 13},
        {"e", 14},
        {"r", 15},
        {"y", 16},
        {"t", 17},
        {"o", 31},
        {"u", 32},
        {"i", 34},
        {"p", 35},
        {"l", 37},
        {"j", 38},
        {"k", 40},
        {"n", 45},
        {"m", 46},
        // digits
        {"1", 18},
        {"2", 19},
        {"3", 20},
        {"4", 21},
        {"5", 23},
        {"6", 22},
        {"7", 26},
        {"8", 28},
        {"9", 25},
        {"0", 29},
        // punctuation, named by the character
        {"=", 24},
        {"-", 27},
        {"]", 30},
        {"[", 33},
        {"'", 39},
        {";", 41},
        {"\\", 42},
        {",", 43},
        {"/", 44},
        {".", 47},
        {"`", 50},
        // named keys; enter is the keypad's Enter, not Return
        {"return", 36},
        {"enter", 76},
        {"tab", 48},
        {"space", 49},
        {"delete", 51},
        {"backspace", 51},
        {"forwarddelete", 117},
        {"escape", 53},
        {"esc", 53},
        {"left", 123},
        {"right", 124},
        {"down", 125},
        {"up", 126},
        {"home", 115},
        {"end", 119},
        {"pageup", 116},
        {"pagedown", 121},
        // function keys
        {"f1", 122},
        {"f2", 120},
        {"f3", 99},
        {"f4", 118},
        {"f5", 96},
        {"f6", 97},
        {"f7", 98},
        {"f8", 100},
        {"f9", 101},
        {"f10", 109},
        {"f11", 103},
        {"f12", 111},
        {"f13", 105},
        {"f14", 107},
        {"f15", 113},
        {"f16", 106},
        {"f17", 64},
        {"f18", 79},
        {"f19", 80},
        {"f20", 90},
        // keypad
        {"keypad0", 82},
        {"keypad1", 83},
        {"keypad2", 84},
        {"keypad3", 85},
        {"keypad4", 86},
        {"keypad5", 87},
        {"keypad6", 88},
        {"keypad7", 89},
        {"keypad8", 91},
        {"keypad9", 92},
        {"keypadclear", 71},
        {"keypadenter", 76},
        {"keypaddecimal", 65},
        {"keypadplus", 69},
        {"keypadminus", 78},
        {"keypadmultiply", 67},
        {"keypaddivide", 75},
        {"keypadequals", 81}};
    return codes;
}

std::optional<std::uint16_t> KeyboardTool::keyCode(const std::string& name) {
    const auto found = keyCodes().find(platform::lowercased(name));
    if (found == keyCodes().end()) return std::nullopt;
    return found->second;
}

platform::PostResult KeyboardTool::postKey(std::uint16_t code, std::uint64_t flags) {
    const auto source = platform::KeySourceState::hidSystem;
    if (auto down = setup_.keys.post({source, code, true, flags, {}}); !down) return down;
    setup_.sleeper.sleepFor(platform::seconds(0.02));
    return setup_.keys.post({source, code, false, flags, {}});
}

ToolResult KeyboardTool::typeText(const ToolArguments& arguments) {
    const auto text = stringArgument("text", arguments);
    if (!text || text->empty())
        return toolErrorResult("Required parameter: text (non-empty string)", "TOOL_FAILED");
    const auto typedAnswer =
        toolTextResult("Typed " + std::to_string(platform::graphemeCount(*text)) + " characters");
    // A long text pastes, where the clipboard can tell that the window in
    // front fetched it; everything else is typed as a person would, which
    // terminals and X toolkit programs take too.
    if (platform::graphemeCount(*text) > pasteAbove && setup_.clipboard &&
        setup_.clipboard->status().usable() && setup_.clipboard->fetchCount()) {
        const auto pasted = platform::pasteAndRestore(
            *setup_.clipboard, *text,
            [&] {
                setup_.sleeper.sleepFor(platform::seconds(0.05));
                return postKey(*keyCode("v"), ModifierFlag::command);
            },
            setup_.sleeper);
        if (!pasted.keys)
            return toolErrorResult(pasted.keys.explaining("Could not type the text"),
                                   "TOOL_FAILED");
        if (!pasted.taken()) return toolErrorResult(platform::pasteNotTakenText, "TOOL_FAILED");
        return typedAnswer;
    }
    const auto typed =
        platform::typeCharacters(setup_.keys, *text, platform::Duration::zero(), setup_.sleeper);
    if (typed.missed)
        return toolErrorResult(typed.missed->explaining("Could not type the text"), "TOOL_FAILED");
    return typedAnswer;
}

ToolResult KeyboardTool::pressKey(const ToolArguments& arguments) {
    const auto key = stringArgument("key", arguments);
    if (!key) return toolErrorResult("Required parameter: key", "TOOL_FAILED");
    const auto code = keyCode(*key);
    if (!code) {
        std::string names;
        int listed = 0;
        for (const auto& [name, _] : keyCodes()) {
            if (listed++ == 30) break;
            names += (names.empty() ? "" : ", ") + name;
        }
        return toolErrorResult("Unknown key: '" + *key + "'. Valid keys include: " + names + "...",
                               "TOOL_FAILED");
    }
    const bool modifiersGiven = arguments.is_object() && arguments.contains("modifiers") &&
                                !arguments["modifiers"].is_null();
    const auto modifiers = stringArrayArgument("modifiers", arguments);
    if (modifiersGiven && !modifiers)
        return toolErrorResult("modifiers must be a list of modifier names. Valid: " +
                                   KeyCodeMap::acceptedModifierNames(),
                               "INVALID_ARGS");
    std::uint64_t flags = 0;
    for (const auto& modifier : modifiers.value_or(std::vector<std::string>{})) {
        const auto flag = KeyCodeMap::modifierFlagNamed(modifier);
        if (!flag)
            return toolErrorResult("Unknown modifier: '" + modifier +
                                       "'. Valid: " + KeyCodeMap::acceptedModifierNames(),
                                   "INVALID_ARGS");
        flags |= *flag;
    }
    // The keys as a Linux keyboard names them ("cmd" presses Ctrl).
    std::string combination = KeyCodeMap::modifierNames(flags);
    if (!combination.empty()) combination += "+";
    if (const auto pressed = postKey(*code, flags); !pressed)
        return toolErrorResult(pressed.explaining("Could not press " + combination + *key),
                               "TOOL_FAILED");
    return toolTextResult("Pressed: " + combination + *key);
}

}  // namespace qivra::mcp
