#include "platform/linux/X11KeyTable.h"

#include "platform/keyboard/KeyEvent.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace qivra::platform {

namespace {

constexpr std::uint64_t capsLockFlag = 0x10000, shiftFlag = 0x20000, controlFlag = 0x40000,
                        optionFlag = 0x80000, commandFlag = 0x100000, functionFlag = 0x800000;

struct Position {
    std::uint16_t keyCode;
    std::string_view name;
};

// Each key code's position on a PC keyboard, by XKB key name. The ISO key
// left of Z is the section key; the Apple Help key sits where Insert is, Clear
// where Num Lock is.
constexpr Position positions[] = {
    {0, "AC01"},   {1, "AC02"},   {2, "AC03"},   {3, "AC04"},   {4, "AC06"},   {5, "AC05"},
    {6, "AB01"},   {7, "AB02"},   {8, "AB03"},   {9, "AB04"},   {10, "LSGT"},  {11, "AB05"},
    {12, "AD01"},  {13, "AD02"},  {14, "AD03"},  {15, "AD04"},  {16, "AD06"},  {17, "AD05"},
    {18, "AE01"},  {19, "AE02"},  {20, "AE03"},  {21, "AE04"},  {22, "AE06"},  {23, "AE05"},
    {24, "AE12"},  {25, "AE09"},  {26, "AE07"},  {27, "AE11"},  {28, "AE08"},  {29, "AE10"},
    {30, "AD12"},  {31, "AD09"},  {32, "AD07"},  {33, "AD11"},  {34, "AD08"},  {35, "AD10"},
    {36, "RTRN"},  {37, "AC09"},  {38, "AC07"},  {39, "AC11"},  {40, "AC08"},  {41, "AC10"},
    {42, "BKSL"},  {43, "AB08"},  {44, "AB10"},  {45, "AB06"},  {46, "AB07"},  {47, "AB09"},
    {48, "TAB"},   {49, "SPCE"},  {50, "TLDE"},  {51, "BKSP"},  {53, "ESC"},   {54, "RCTL"},
    {55, "LCTL"},  {56, "LFSH"},  {57, "CAPS"},  {58, "LALT"},  {59, "LWIN"},  {60, "RTSH"},
    {61, "RALT"},  {62, "RWIN"},  {64, "FK17"},  {65, "KPDL"},  {67, "KPMU"},  {69, "KPAD"},
    {71, "NMLK"},  {72, "VOL+"},  {73, "VOL-"},  {74, "MUTE"},  {75, "KPDV"},  {76, "KPEN"},
    {78, "KPSU"},  {79, "FK18"},  {80, "FK19"},  {81, "KPEQ"},  {82, "KP0"},   {83, "KP1"},
    {84, "KP2"},   {85, "KP3"},   {86, "KP4"},   {87, "KP5"},   {88, "KP6"},   {89, "KP7"},
    {90, "FK20"},  {91, "KP8"},   {92, "KP9"},   {93, "AE13"},  {94, "AB11"},  {96, "FK05"},
    {97, "FK06"},  {98, "FK07"},  {99, "FK03"},  {100, "FK08"}, {101, "FK09"}, {103, "FK11"},
    {105, "FK13"}, {106, "FK16"}, {107, "FK14"}, {109, "FK10"}, {110, "COMP"}, {111, "FK12"},
    {113, "FK15"}, {114, "INS"},  {115, "HOME"}, {116, "PGUP"}, {117, "DELE"}, {118, "FK04"},
    {119, "END"},  {120, "FK02"}, {121, "PGDN"}, {122, "FK01"}, {123, "LEFT"}, {124, "RGHT"},
    {125, "DOWN"}, {126, "UP"},   {95, "JPCM"},  {102, "MUHE"}, {104, "HENK"},
};

// Whether Shift alone takes the key's type to its second level.
bool shiftGivesSecondLevel(const XkbKeyTypeRec& type) {
    for (int i = 0; i < type.map_count; ++i)
        if (type.map[i].active && type.map[i].level == 1 && type.map[i].mods.mask == ShiftMask)
            return true;
    return false;
}

std::string_view keyName(const XkbDescRec& keymap, int keycode) {
    const char* name = keymap.names->keys[keycode].name;
    return {name, strnlen(name, XkbKeyNameLength)};
}

}  // namespace

X11KeyTable::X11KeyTable(Display* display) {
    keymap_ = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!keymap_) return;
    XkbGetNames(display, XkbKeyNamesMask | XkbKeyAliasesMask, keymap_);
    if (keymap_->names && keymap_->names->keys) {
        std::map<std::string, KeyCode, std::less<>> byName;
        for (int code = keymap_->min_key_code; code <= keymap_->max_key_code; ++code)
            byName.emplace(std::string(keyName(*keymap_, code)), static_cast<KeyCode>(code));
        for (int i = 0; keymap_->names->key_aliases && i < keymap_->names->num_key_aliases; ++i) {
            const auto& alias = keymap_->names->key_aliases[i];
            const auto real = byName.find(std::string(alias.real, strnlen(alias.real, 4)));
            if (real != byName.end())
                byName.emplace(std::string(alias.alias, strnlen(alias.alias, 4)), real->second);
        }
        for (const auto& position : positions)
            if (auto found = byName.find(position.name); found != byName.end()) {
                keycodes_.emplace(position.keyCode, found->second);
                keyCodes_.emplace(found->second, position.keyCode);
            }
    }
    if (XModifierKeymap* modifiers = XGetModifierMapping(display)) {
        for (int index = 0; index < 8; ++index)
            for (int i = 0; i < modifiers->max_keypermod; ++i) {
                const KeyCode keycode =
                    modifiers->modifiermap[index * modifiers->max_keypermod + i];
                if (keycode == 0) continue;
                const unsigned int mask = 1u << index;
                modifierKeys_.emplace(keycode, mask);
                const KeySym keysym = keysymAt(keycode, 0, 0);
                if (index < Mod1MapIndex) continue;
                if (keysym == XK_Super_L || keysym == XK_Super_R) superMask_ |= mask;
                if (keysym == XK_Alt_L || keysym == XK_Alt_R) altMask_ |= mask;
                if (keysym == XK_Num_Lock) numLockMask_ |= mask;
            }
        XFreeModifiermap(modifiers);
    }
}

X11KeyTable::~X11KeyTable() {
    if (keymap_) XkbFreeKeyboard(keymap_, XkbAllComponentsMask, True);
}

std::optional<std::string_view> X11KeyTable::positionName(std::uint16_t keyCode) {
    for (const auto& position : positions)
        if (position.keyCode == keyCode) return position.name;
    return std::nullopt;
}

std::optional<KeyCode> X11KeyTable::keycodeFor(std::uint16_t keyCode) const {
    if (auto found = keycodes_.find(keyCode); found != keycodes_.end()) return found->second;
    return std::nullopt;
}

std::optional<std::uint16_t> X11KeyTable::keyCodeFor(KeyCode keycode) const {
    if (auto found = keyCodes_.find(keycode); found != keyCodes_.end()) return found->second;
    return std::nullopt;
}

std::uint64_t X11KeyTable::flagsFor(unsigned int state,
                                    std::optional<std::uint16_t> keyCode) const {
    std::uint64_t flags = 0;
    if (state & LockMask) flags |= capsLockFlag;
    if (state & ShiftMask) flags |= shiftFlag;
    if (state & ControlMask) flags |= commandFlag;
    if (superMask_ && (state & superMask_)) flags |= controlFlag;
    if (altMask_ && (state & altMask_)) flags |= optionFlag;
    if (keyCode && platform::carriesFunctionFlag(*keyCode)) flags |= functionFlag;
    return flags;
}

std::optional<unsigned int> X11KeyTable::modifiersFor(std::uint64_t flags) const {
    unsigned int state = 0;
    if (flags & capsLockFlag) state |= LockMask;
    if (flags & shiftFlag) state |= ShiftMask;
    if (flags & commandFlag) state |= ControlMask;
    if (flags & controlFlag) {
        if (!superMask_) return std::nullopt;
        state |= superMask_;
    }
    if (flags & optionFlag) {
        if (!altMask_) return std::nullopt;
        state |= altMask_;
    }
    return state;
}

unsigned int X11KeyTable::modifierOf(KeyCode keycode) const {
    if (auto found = modifierKeys_.find(keycode); found != modifierKeys_.end())
        return found->second;
    return 0;
}

int X11KeyTable::groupCount() const {
    if (!keymap_ || !keymap_->ctrls) return 1;
    return std::max<int>(1, keymap_->ctrls->num_groups);
}

KeySym X11KeyTable::keysymAt(KeyCode keycode, int group, int level) const {
    if (!keymap_ || keycode < keymap_->min_key_code || keycode > keymap_->max_key_code)
        return NoSymbol;
    const int groups = XkbKeyNumGroups(keymap_, keycode);
    if (groups == 0) return NoSymbol;
    if (group >= groups) group %= groups;
    if (level >= XkbKeyGroupWidth(keymap_, keycode, group)) return NoSymbol;
    return XkbKeySymEntry(keymap_, keycode, level, group);
}

std::optional<X11KeyTable::Stroke> X11KeyTable::strokeFor(KeySym keysym, int group) const {
    if (!keymap_ || keysym == NoSymbol) return std::nullopt;
    for (int level = 0; level < 2; ++level)
        for (int code = keymap_->min_key_code; code <= keymap_->max_key_code; ++code) {
            const auto keycode = static_cast<KeyCode>(code);
            if (level == 1) {
                const int groups = XkbKeyNumGroups(keymap_, keycode);
                if (groups == 0 ||
                    !shiftGivesSecondLevel(*XkbKeyKeyType(keymap_, keycode, group % groups)))
                    continue;
            }
            if (keysymAt(keycode, group, level) == keysym) return Stroke{keycode, level == 1};
        }
    return std::nullopt;
}

}  // namespace qivra::platform
