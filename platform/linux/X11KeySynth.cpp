#include "platform/linux/X11KeySynth.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace qivra::platform {

namespace {

constexpr std::uint64_t capsLockFlag = 0x10000, shiftFlag = 0x20000, controlFlag = 0x40000,
                        optionFlag = 0x80000, commandFlag = 0x100000;

struct ModifierKey {
    std::uint16_t keyCode;  // the product's code of the modifier key
    std::uint64_t flag;
    KeySym keysym;
};

constexpr std::array<ModifierKey, 9> modifierKeys{{
    {55, commandFlag, XK_Control_L},
    {56, shiftFlag, XK_Shift_L},
    {57, capsLockFlag, XK_Caps_Lock},
    {58, optionFlag, XK_Alt_L},
    {59, controlFlag, XK_Super_L},
    {54, commandFlag, XK_Control_R},
    {60, shiftFlag, XK_Shift_R},
    {61, optionFlag, XK_Alt_R},
    {62, controlFlag, XK_Super_R},
}};

// The product's key codes (the US ANSI positions) and the keys they name.
const std::map<std::uint16_t, KeySym>& keysByCode() {
    static const std::map<std::uint16_t, KeySym> table = {
        {0, XK_a},
        {1, XK_s},
        {2, XK_d},
        {3, XK_f},
        {4, XK_h},
        {5, XK_g},
        {6, XK_z},
        {7, XK_x},
        {8, XK_c},
        {9, XK_v},
        {11, XK_b},
        {12, XK_q},
        {13, XK_w},
        {14, XK_e},
        {15, XK_r},
        {16, XK_y},
        {17, XK_t},
        {18, XK_1},
        {19, XK_2},
        {20, XK_3},
        {21, XK_4},
        {22, XK_6},
        {23, XK_5},
        {24, XK_equal},
        {25, XK_9},
        {26, XK_7},
        {27, XK_minus},
        {28, XK_8},
        {29, XK_0},
        {30, XK_bracketright},
        {31, XK_o},
        {32, XK_u},
        {33, XK_bracketleft},
        {34, XK_i},
        {35, XK_p},
        {36, XK_Return},
        {37, XK_l},
        {38, XK_j},
        {39, XK_apostrophe},
        {40, XK_k},
        {41, XK_semicolon},
        {42, XK_backslash},
        {43, XK_comma},
        {44, XK_slash},
        {45, XK_n},
        {46, XK_m},
        {47, XK_period},
        {48, XK_Tab},
        {49, XK_space},
        {50, XK_grave},
        {51, XK_BackSpace},
        {53, XK_Escape},
        {65, XK_KP_Decimal},
        {67, XK_KP_Multiply},
        {69, XK_KP_Add},
        {71, XK_Num_Lock},
        {75, XK_KP_Divide},
        {76, XK_KP_Enter},
        {78, XK_KP_Subtract},
        {81, XK_KP_Equal},
        {82, XK_KP_0},
        {83, XK_KP_1},
        {84, XK_KP_2},
        {85, XK_KP_3},
        {86, XK_KP_4},
        {87, XK_KP_5},
        {88, XK_KP_6},
        {89, XK_KP_7},
        {91, XK_KP_8},
        {92, XK_KP_9},
        {96, XK_F5},
        {97, XK_F6},
        {98, XK_F7},
        {99, XK_F3},
        {100, XK_F8},
        {101, XK_F9},
        {103, XK_F11},
        {105, XK_F13},
        {107, XK_F14},
        {109, XK_F10},
        {111, XK_F12},
        {113, XK_F15},
        {114, XK_Insert},
        {115, XK_Home},
        {116, XK_Prior},
        {117, XK_Delete},
        {118, XK_F4},
        {119, XK_End},
        {120, XK_F2},
        {121, XK_Next},
        {122, XK_F1},
        {123, XK_Left},
        {124, XK_Right},
        {125, XK_Down},
        {126, XK_Up},
    };
    return table;
}

const ModifierKey* modifierKey(std::uint16_t keyCode) {
    for (const auto& key : modifierKeys)
        if (key.keyCode == keyCode) return &key;
    return nullptr;
}

}  // namespace

struct X11KeySynth::Connection {
    Display* display = nullptr;
    bool hasXTest = false;

    explicit Connection(const Environment& environment) {
        if (environment("DISPLAY")) display = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (display) hasXTest = XTestQueryExtension(display, &event, &error, &major, &minor);
    }
    ~Connection() {
        if (display) XCloseDisplay(display);
    }

    KeyCode keycodeOf(KeySym keysym) const { return XKeysymToKeycode(display, keysym); }

    void fake(KeyCode keycode, bool down) const {
        XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
    }

    // The key codes the keyboard map leaves empty, to bind characters to.
    std::vector<KeyCode> spareKeycodes() const {
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perCode = 0;
        KeySym* map =
            XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
        std::vector<KeyCode> spare;
        for (int code = high; map && code >= low; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                if (map[(code - low) * perCode + i] != NoSymbol) empty = false;
            if (empty) spare.push_back(static_cast<KeyCode>(code));
        }
        if (map) XFree(map);
        return spare;
    }
};

X11KeySynth::X11KeySynth(Environment environment)
    : connection_(std::make_unique<Connection>(environment)) {}

X11KeySynth::~X11KeySynth() = default;

SeamStatus X11KeySynth::status() const {
    if (!connection_->display) return {false, false, "Keys can only be sent in an X11 session."};
    if (!connection_->hasXTest)
        return {false, false, "The X server does not allow synthesized keys (no XTEST)."};
    return {true, true, {}};
}

bool X11KeySynth::canCreateSource(KeySourceState) {
    return status().usable();
}

bool X11KeySynth::post(const SynthesizedKeyEvent& event) {
    std::lock_guard lock(mutex_);
    if (!connection_->display || !connection_->hasXTest) return false;
    // A text event types its characters on the down half; the up half is done.
    if (!event.text.empty()) return event.keyDown ? typeText(event.text) : true;
    return postKey(event);
}

bool X11KeySynth::postKey(const SynthesizedKeyEvent& event) {
    if (const auto* modifier = modifierKey(event.keyCode)) {
        const KeyCode keycode = connection_->keycodeOf(modifier->keysym);
        if (keycode == 0) return false;
        connection_->fake(keycode, event.keyDown);
        if (event.keyDown)
            heldModifiers_ |= modifier->flag;
        else
            heldModifiers_ &= ~modifier->flag;
        XFlush(connection_->display);
        return true;
    }
    const auto found = keysByCode().find(event.keyCode);
    if (found == keysByCode().end()) return false;
    const KeyCode keycode = connection_->keycodeOf(found->second);
    if (keycode == 0) return false;
    // Flags the caller did not press keys for (a pasting Command-V) are
    // pressed around the key's down half; the first five rows are the
    // left-hand keys, one per flag.
    std::vector<KeyCode> added;
    if (event.keyDown)
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& modifier = modifierKeys[i];
            if (!(event.flags & modifier.flag) || (heldModifiers_ & modifier.flag) ||
                modifier.flag == capsLockFlag)
                continue;
            if (const KeyCode code = connection_->keycodeOf(modifier.keysym)) {
                connection_->fake(code, true);
                added.push_back(code);
            }
        }
    connection_->fake(keycode, event.keyDown);
    for (auto code = added.rbegin(); code != added.rend(); ++code)
        connection_->fake(*code, false);
    XFlush(connection_->display);
    return true;
}

bool X11KeySynth::typeText(const std::string& text) {
    // Characters are bound to the key codes the keyboard map left empty, in
    // turn, and stay bound until their code comes round again: a client
    // translates a key press only when it reads it, perhaps much later.
    if (spareKeycodes_.empty()) spareKeycodes_ = connection_->spareKeycodes();
    if (spareKeycodes_.empty()) return false;
    Display* display = connection_->display;
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (at < length) {
        UChar32 character = 0;
        U8_NEXT(text.data(), at, length, character);
        if (character < 0) return false;
        KeySym keysym = character >= 0x20 && character < 0x100 ? character : 0x1000000 | character;
        const KeyCode code = spareKeycodes_[nextSpare_++ % spareKeycodes_.size()];
        XChangeKeyboardMapping(display, code, 1, &keysym, 1);
        XSync(display, False);
        connection_->fake(code, true);
        connection_->fake(code, false);
        XSync(display, False);
    }
    return true;
}

}  // namespace qivra::platform
