#include "platform/linux/X11KeySynth.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unicode/utf8.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/linux/OwnKeyEvents.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"

namespace qivra::platform {

namespace {

constexpr std::uint64_t capsLockFlag = 0x10000;

// The left-hand modifier keys pressed for flags a key event carries without
// the caller pressing them (a pasting Command-V): Command, Shift, Option, Control.
constexpr std::array<std::uint16_t, 4> flagKeys{55, 56, 58, 59};
constexpr std::uint16_t shiftKey = 56;
// How long typing waits for the user to let go of a key.
constexpr auto userKeyWait = std::chrono::seconds(1);

// The key codes the keymap leaves empty, to bind characters to.
std::vector<unsigned char> emptyKeycodes(Display* display) {
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    std::vector<unsigned char> spare;
    for (int code = high; map && code >= low; --code) {
        const KeySym* syms = map + (code - low) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare.push_back(static_cast<unsigned char>(code));
    }
    if (map) XFree(map);
    return spare;
}

KeySym keysymOf(UChar32 character) {
    switch (character) {
        case '\n':
        case '\r':
            return XK_Return;
        case '\t':
            return XK_Tab;
        default:
            return xkb_utf32_to_keysym(static_cast<std::uint32_t>(character));
    }
}

}  // namespace

X11KeySynth::X11KeySynth(Environment environment) : environment_(std::move(environment)) {
    std::lock_guard lock(mutex_);
    refresh();
}

X11KeySynth::~X11KeySynth() {
    std::lock_guard lock(mutex_);
    if (!connection_ || connection_->isBroken() || !hasXTest_) return;
    releaseHeldKeys();
    KeySym none[2] = {NoSymbol, NoSymbol};
    for (const auto& bound : boundSpares_)
        XChangeKeyboardMapping(connection_->display(), bound.second, 2, none, 1);
    XSync(connection_->display(), False);
}

bool X11KeySynth::refresh() {
    const bool wasConnected = connection_ && !connection_->isBroken();
    if (!reconnect(connection_, environment_)) return false;
    Display* display = connection_->display();
    if (!wasConnected) {
        // A new server (or the first): nothing is held or bound there.
        heldKeys_.clear();
        boundSpares_.clear();
        spareKeycodes_.clear();
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        hasXTest_ = XTestQueryExtension(display, &event, &error, &major, &minor);
        major = XkbMajorVersion;
        minor = XkbMinorVersion;
        XkbQueryExtension(display, nullptr, &xkbEventBase_, &error, &major, &minor);
        table_ = std::make_unique<X11KeyTable>(display);
    }
    if (!wasConnected)
        XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    // A new layout or modifier map; our own bindings of one spare code aside.
    bool changed = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (event.type != xkbEventBase_) continue;
        const bool ownBinding = xkb.any.xkb_type == XkbMapNotify && xkb.map.num_key_syms == 1 &&
                                !(xkb.map.changed & XkbModifierMapMask) &&
                                std::find(spareKeycodes_.begin(), spareKeycodes_.end(),
                                          xkb.map.first_key_sym) != spareKeycodes_.end();
        if (!ownBinding) changed = true;
    }
    if (changed) {
        table_ = std::make_unique<X11KeyTable>(display);
        boundSpares_.clear();
        spareKeycodes_.clear();
    }
    return !connection_->isBroken();
}

SeamStatus X11KeySynth::status() const {
    std::lock_guard lock(mutex_);
    if (!reconnect(connection_, environment_))
        return {false, false, "Keys can only be sent in an X11 session."};
    if (!hasXTest_)
        return {false, false, "The X server does not allow synthesized keys (no XTEST)."};
    return {true, true, {}};
}

bool X11KeySynth::canCreateSource(KeySourceState) {
    return status().usable();
}

bool X11KeySynth::post(const SynthesizedKeyEvent& event) {
    std::lock_guard lock(mutex_);
    if (!refresh() || !hasXTest_) return false;
    if (event.source == KeySourceState::privateState && event.keyDown) setAsideUserKeys();
    // A text event types its characters on the down half; the up half is done.
    if (!event.text.empty()) return event.keyDown ? typeText(event.text) : true;
    return postKey(event);
}

void X11KeySynth::setAsideUserKeys() {
    // A key the user still holds (the last key of a hotkey) keeps the
    // keyboard grabbed by whoever claimed it; what is typed meanwhile would
    // go there instead of to the front application.
    Display* display = connection_->display();
    const auto userHolds = [&](bool modifiers) {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        std::vector<unsigned char> held;
        for (int code = 8; code < 256; ++code)
            if ((keys[code / 8] >> (code % 8)) & 1 && !heldKeys_.contains(code) &&
                (table_->modifierOf(static_cast<KeyCode>(code)) != 0) == modifiers)
                held.push_back(static_cast<unsigned char>(code));
        return held;
    };
    const auto deadline = std::chrono::steady_clock::now() + userKeyWait;
    while (!userHolds(false).empty() && std::chrono::steady_clock::now() < deadline &&
           !connection_->isBroken())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Events of the private state ignore the modifiers the user holds. They
    // are let go, never pressed again: pressing them again after the user
    // released them would leave them stuck.
    for (unsigned char code : userHolds(true))
        if (!(table_->modifierOf(code) & LockMask)) fake(code, false);
}

void X11KeySynth::fake(unsigned char keycode, bool down) {
    OwnKeyEvents::expect(keycode, down);
    XTestFakeKeyEvent(connection_->display(), keycode, down ? True : False, CurrentTime);
}

bool X11KeySynth::postKey(const SynthesizedKeyEvent& event) {
    const auto keycode = table_->keycodeFor(event.keyCode);
    if (!keycode) return false;
    // Flags whose modifier no held key gives are pressed around the down half
    // of an ordinary key; a modifier key is pressed or released as it is.
    std::vector<KeyCode> added;
    if (event.keyDown && !table_->modifierOf(*keycode)) {
        std::uint64_t held = 0;
        for (unsigned char key : heldKeys_)
            held |= table_->flagsFor(table_->modifierOf(key), {});
        for (std::uint16_t flagKey : flagKeys) {
            const auto code = table_->keycodeFor(flagKey);
            if (!code) continue;
            const std::uint64_t flag = table_->flagsFor(table_->modifierOf(*code), {});
            if (!flag || (flag & capsLockFlag) || !(event.flags & flag) || (held & flag)) continue;
            fake(*code, true);
            added.push_back(*code);
        }
    }
    fake(*keycode, event.keyDown);
    for (auto code = added.rbegin(); code != added.rend(); ++code)
        fake(*code, false);
    if (event.keyDown)
        heldKeys_.insert(*keycode);
    else
        heldKeys_.erase(*keycode);
    XSync(connection_->display(), False);
    return true;
}

void X11KeySynth::releaseHeldKeys() {
    for (unsigned char key : heldKeys_)
        fake(key, false);
    heldKeys_.clear();
}

bool X11KeySynth::typeText(const std::string& text) {
    Display* display = connection_->display();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    // Caps Lock would turn letters round, also those on spare keys: it is
    // off while typing and locked again afterwards.
    const unsigned int capsLock = state.locked_mods & LockMask;
    if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    bool typed = true;
    while (typed && at < length) {
        UChar32 character = 0;
        U8_NEXT(text.data(), at, length, character);
        typed = character >= 0 && typeKeysym(keysymOf(character), state.group);
    }
    if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
    XSync(display, False);
    if (!typed) return false;
    return !connection_->isBroken();
}

bool X11KeySynth::typeKeysym(unsigned long keysym, int group) {
    if (keysym == NoSymbol) return false;
    if (auto bound = boundSpares_.find(keysym); bound != boundSpares_.end()) {
        fake(bound->second, true);
        fake(bound->second, false);
        return true;
    }
    const auto stroke = table_->strokeFor(keysym, group);
    const bool onSpare = stroke && std::find(spareKeycodes_.begin(), spareKeycodes_.end(),
                                             stroke->keycode) != spareKeycodes_.end();
    if (!stroke || onSpare) {
        const unsigned char code = spareFor(keysym);
        if (code == 0) return false;
        fake(code, true);
        fake(code, false);
        return true;
    }
    const auto shift = stroke->shifted ? table_->keycodeFor(shiftKey) : std::nullopt;
    if (shift) fake(*shift, true);
    fake(stroke->keycode, true);
    fake(stroke->keycode, false);
    if (shift) fake(*shift, false);
    return true;
}

unsigned char X11KeySynth::spareFor(unsigned long keysym) {
    // Bound in turn and left bound until their turn comes round again: a
    // client translates a key only when it reads it, perhaps much later.
    if (spareKeycodes_.empty()) spareKeycodes_ = emptyKeycodes(connection_->display());
    if (spareKeycodes_.empty()) return 0;
    const unsigned char code = spareKeycodes_[nextSpare_++ % spareKeycodes_.size()];
    std::erase_if(boundSpares_, [code](const auto& bound) { return bound.second == code; });
    // On both levels, or the server makes a letter's first level lower case.
    KeySym symbols[2] = {keysym, keysym};
    XChangeKeyboardMapping(connection_->display(), code, 2, symbols, 1);
    boundSpares_.emplace(keysym, code);
    return code;
}

}  // namespace qivra::platform
