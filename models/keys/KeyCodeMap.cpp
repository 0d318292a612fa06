#include "models/keys/KeyCodeMap.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

struct KeyName {
    std::int64_t code;
    std::string_view name;
};

// Every key with a fixed name, as Qt writes the key it is on a Linux
// keyboard (Command is Ctrl, Control is Super, which Qt calls Meta, Help is
// Insert, keypad Clear is Num Lock); a name is unique, also in upper case.
constexpr std::array<KeyName, 106> keyNames{{
    {0, "A"},          {1, "S"},      {2, "D"},        {3, "F"},        {4, "H"},
    {5, "G"},          {6, "Z"},      {7, "X"},        {8, "C"},        {9, "V"},
    {11, "B"},         {12, "Q"},     {13, "W"},       {14, "E"},       {15, "R"},
    {16, "Y"},         {17, "T"},     {18, "1"},       {19, "2"},       {20, "3"},
    {21, "4"},         {22, "6"},     {23, "5"},       {24, "="},       {25, "9"},
    {26, "7"},         {27, "-"},     {28, "8"},       {29, "0"},       {30, "]"},
    {31, "O"},         {32, "U"},     {33, "["},       {34, "I"},       {35, "P"},
    {37, "L"},         {38, "J"},     {39, "'"},       {40, "K"},       {41, ";"},
    {42, "\\"},        {43, ","},     {44, "/"},       {45, "N"},       {46, "M"},
    {47, "."},         {50, "`"},     {36, "Return"},  {48, "Tab"},     {49, "Space"},
    {51, "Backspace"}, {53, "Esc"},   {55, "Control"}, {56, "Shift"},   {57, "CapsLock"},
    {58, "Alt"},       {59, "Super"}, {63, "Fn"},      {122, "F1"},     {120, "F2"},
    {99, "F3"},        {118, "F4"},   {96, "F5"},      {97, "F6"},      {98, "F7"},
    {100, "F8"},       {101, "F9"},   {109, "F10"},    {103, "F11"},    {111, "F12"},
    {105, "F13"},      {107, "F14"},  {113, "F15"},    {106, "F16"},    {64, "F17"},
    {79, "F18"},       {80, "F19"},   {90, "F20"},     {123, "Left"},   {124, "Right"},
    {125, "Down"},     {126, "Up"},   {114, "Ins"},    {115, "Home"},   {116, "PgUp"},
    {117, "Del"},      {119, "End"},  {121, "PgDown"}, {71, "NumLock"}, {65, "Num+."},
    {75, "Num+/"},     {67, "Num+*"}, {78, "Num+-"},   {69, "Num++"},   {76, "Num+Enter"},
    {81, "Num+="},     {82, "Num+0"}, {83, "Num+1"},   {84, "Num+2"},   {85, "Num+3"},
    {86, "Num+4"},     {87, "Num+5"}, {88, "Num+6"},   {89, "Num+7"},   {91, "Num+8"},
    {92, "Num+9"},
}};

// The names earlier versions wrote (glyphs and keypad short forms), read
// back so stored texts keep working.
constexpr std::array<KeyName, 34> glyphKeyNames{{
    {36, "↩"},   {48, "⇥"},   {51, "⌫"},   {53, "⎋"},   {55, "⌘"},     {56, "⇧"},   {57, "⇪"},
    {58, "⌥"},   {59, "⌃"},   {123, "←"},  {124, "→"},  {125, "↓"},    {126, "↑"},  {114, "Help"},
    {116, "⇞"},  {117, "⌦"},  {121, "⇟"},  {65, "KP."}, {71, "Clear"}, {75, "KP/"}, {67, "KP*"},
    {78, "KP-"}, {69, "KP+"}, {76, "KP↩"}, {82, "KP0"}, {83, "KP1"},   {84, "KP2"}, {85, "KP3"},
    {86, "KP4"}, {87, "KP5"}, {88, "KP6"}, {89, "KP7"}, {91, "KP8"},   {92, "KP9"},
}};

constexpr std::array<std::int64_t, 20> functionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

// Keys named after what the layout types: the main block but Return, Tab and
// Space, plus the two JIS keys 93 and 94. Ascending, as parse tries them.
constexpr std::array<std::int64_t, 50> characterKeys = [] {
    std::array<std::int64_t, 50> keys{};
    std::size_t at = 0;
    for (std::int64_t code = 0; code <= 50; ++code)
        if (code != 36 && code != 48 && code != 49) keys[at++] = code;
    keys[at++] = 93;
    keys[at++] = 94;
    return keys;
}();

bool isCharacterKey(std::int64_t code) {
    return std::find(characterKeys.begin(), characterKeys.end(), code) != characterKeys.end();
}

// Upper-cased names, today's and earlier ones, to codes, built once.
const std::unordered_map<std::string, std::int64_t>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<std::string, std::int64_t> out;
        for (const auto& key : keyNames)
            out.emplace(platform::uppercased(key.name), key.code);
        for (const auto& key : glyphKeyNames)
            out.emplace(platform::uppercased(key.name), key.code);
        return out;
    }();
    return table;
}

struct Modifier {
    std::uint64_t flag;
    std::string_view name;   // as Qt writes it on Linux
    std::string_view glyph;  // as earlier versions wrote it
};

// The combination modifiers in the order Qt writes them on Linux, Meta (the
// Super key) first.
constexpr std::array<Modifier, 4> comboModifiers{{
    {ModifierFlag::control, "Super", "⌃"},
    {ModifierFlag::command, "Ctrl", "⌘"},
    {ModifierFlag::option, "Alt", "⌥"},
    {ModifierFlag::shift, "Shift", "⇧"},
}};

struct ModifierName {
    std::string_view name;
    std::uint64_t flag;
};

// What a person or an agent may call each modifier, lower case: the Linux
// key's name, its macOS name (Command is Ctrl on Linux) and other common ones.
constexpr std::array<ModifierName, 11> modifierNameTable{{
    {"ctrl", ModifierFlag::command},
    {"control", ModifierFlag::command},
    {"cmd", ModifierFlag::command},
    {"command", ModifierFlag::command},
    {"alt", ModifierFlag::option},
    {"option", ModifierFlag::option},
    {"opt", ModifierFlag::option},
    {"super", ModifierFlag::control},
    {"meta", ModifierFlag::control},
    {"win", ModifierFlag::control},
    {"shift", ModifierFlag::shift},
}};

}  // namespace

KeyCodeMap::KeyCodeMap(std::shared_ptr<const platform::KeyboardLayout> layout)
    : layout_(std::move(layout)) {}

bool KeyCodeMap::isFunctionKey(std::int64_t keycode) {
    return std::find(functionKeys.begin(), functionKeys.end(), keycode) != functionKeys.end();
}

bool KeyCodeMap::canRecordLauncher(std::int64_t keycode, std::uint64_t flags) {
    return isFunctionKey(keycode) || relevantModifierFlags(flags) != 0;
}

std::string KeyCodeMap::modifierNames(std::uint64_t flags) {
    std::string out;
    const auto add = [&out](std::string_view name) {
        out += (out.empty() ? "" : "+") + std::string(name);
    };
    for (const auto& modifier : comboModifiers)
        if (flags & modifier.flag) add(modifier.name);
    if (flags & ModifierFlag::capsLock) add("CapsLock");
    if (flags & ModifierFlag::function) add("Fn");
    return out;
}

std::optional<std::uint64_t> KeyCodeMap::modifierFlagNamed(std::string_view name) {
    const std::string lower = platform::lowercased(platform::trimmedWhitespace(name));
    for (const auto& entry : modifierNameTable)
        if (entry.name == lower) return entry.flag;
    return std::nullopt;
}

std::string KeyCodeMap::acceptedModifierNames() {
    std::string out;
    for (const auto& entry : modifierNameTable)
        out += (out.empty() ? "" : ", ") + std::string(entry.name);
    return out;
}

std::optional<std::string_view> KeyCodeMap::tableName(std::int64_t keycode) {
    for (const auto& key : keyNames)
        if (key.code == keycode) return key.name;
    return std::nullopt;
}

std::string KeyCodeMap::currentKeyboardLayoutID() const {
    return layout_->currentLayoutID().value_or("unknown");
}

std::optional<std::string> KeyCodeMap::characterForKeyCode(
    std::int64_t keycode, const std::optional<std::string>& inputSourceID) const {
    if (keycode < 0 || keycode > 0xFFFF) return std::nullopt;
    auto character = layout_->characterFor(static_cast<std::uint16_t>(keycode), inputSourceID);
    if (character && character->empty()) return std::nullopt;
    return character;
}

std::optional<std::string> KeyCodeMap::currentCharacter(std::int64_t keycode) const {
    return characterForKeyCode(keycode, std::nullopt);
}

// Qt writes a character key as its character in upper case.
std::string KeyCodeMap::keyName(std::int64_t keycode) const {
    if (isCharacterKey(keycode))
        if (auto character = currentCharacter(keycode)) return platform::uppercased(*character);
    if (auto name = tableName(keycode)) return std::string(*name);
    if (auto character = currentCharacter(keycode)) return platform::uppercased(*character);
    return "Key" + std::to_string(keycode);
}

std::string KeyCodeMap::displayString(std::int64_t keycode, std::uint64_t modifiers) const {
    std::string prefix = modifierNames(modifiers & relevantModifierMask);
    if (!prefix.empty()) prefix += "+";
    return prefix + keyName(keycode);
}

KeyCodeMap::WrittenKey KeyCodeMap::splitModifiers(std::string_view text) {
    std::string rest = platform::trimmedWhitespace(text);
    std::uint64_t modifiers = 0;
    // The glyph form puts its modifiers in front without separators ("⌃⌥K").
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const auto& modifier : comboModifiers) {
            if (rest.starts_with(modifier.glyph)) {
                rest.erase(0, modifier.glyph.size());
                modifiers |= modifier.flag;
                stripped = true;
                break;
            }
        }
    }
    // The Linux form names them, each followed by "+" ("Super+Alt+K").
    for (auto plus = rest.find('+'); plus != std::string::npos && plus > 0; plus = rest.find('+')) {
        const auto flag = modifierFlagNamed(std::string_view(rest).substr(0, plus));
        if (!flag) break;
        modifiers |= *flag;
        rest.erase(0, plus + 1);
    }
    return {modifiers, platform::trimmedWhitespace(rest)};
}

std::optional<HotkeyStroke> KeyCodeMap::parse(std::string_view input) const {
    const auto [modifiers, rest] = splitModifiers(input);
    if (rest.empty()) return std::nullopt;
    const std::string key = platform::uppercased(rest);

    for (std::int64_t code : characterKeys) {
        const auto character = currentCharacter(code);
        if (character && platform::uppercased(*character) == key)
            return HotkeyStroke{code, modifiers};
    }
    const auto& reverse = reverseTable();
    const auto named = reverse.find(key);
    if (named == reverse.end()) return std::nullopt;
    // A letter no key of a readable layout types is refused; with no layout
    // at all (code 14 gives nothing) the table's US names stand.
    if (!isCharacterKey(named->second) || !currentCharacter(14))
        return HotkeyStroke{named->second, modifiers};
    return std::nullopt;
}

}  // namespace qivra
