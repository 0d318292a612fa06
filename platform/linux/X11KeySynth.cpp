#include "platform/linux/X11KeySynth.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unicode/utf8.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/linux/OwnKeyEvents.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"
#include "platform/log/SystemLog.h"

namespace qivra::platform {

namespace {

constexpr std::uint64_t capsLockFlag = 0x10000;

constexpr const char* noDisplay =
    "No X display is available, so no key can be sent (DISPLAY is unset or unreachable; a "
    "Wayland session has none).";
constexpr const char* noXTest = "The X server does not allow synthesized keys (no XTEST).";
constexpr const char* displayGone = "The X display closed the connection, so the key was not sent.";

// The left-hand modifier keys pressed for flags a key event carries without
// the caller pressing them (a pasting Command-V): Command, Shift, Option, Control.
constexpr std::array<std::uint16_t, 4> flagKeys{55, 56, 58, 59};
constexpr std::uint16_t shiftKey = 56;

// A spare code's characters as written to the keymap: plain, and with Shift.
using SparePair = std::pair<KeySym, KeySym>;

// The key codes free for binding characters to, ascending: those the keymap
// leaves empty, and those that still hold what we bound there (`ours`),
// which are also named in `held`.
struct Spares {
    std::vector<unsigned char> codes;
    std::set<unsigned char> held;
};
Spares readSpares(Display* display, const std::map<unsigned char, SparePair>& ours) {
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    Spares spares;
    for (int code = low; map && code <= high; ++code) {
        const KeySym* syms = map + (code - low) * perCode;
        const auto own = ours.find(static_cast<unsigned char>(code));
        // The core map may leave a level that repeats the first one empty.
        const bool held = own != ours.end() && perCode >= 2 && syms[0] == own->second.first &&
                          (syms[1] == own->second.second ||
                           (syms[1] == NoSymbol && own->second.first == own->second.second));
        if (held) spares.held.insert(static_cast<unsigned char>(code));
        if (held || std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
            spares.codes.push_back(static_cast<unsigned char>(code));
    }
    if (map) XFree(map);
    return spares;
}

// How far ahead of a character an expected text is looked at for more
// characters to bind with it: well past a batch.
constexpr std::size_t lookAhead = 256;

KeySym keysymOf(UChar32 character) {
    switch (character) {
        case '\n':
        case '\r':
            return XK_Return;
        case '\t':
            return XK_Tab;
        default:
            return character < 0 ? NoSymbol
                                 : xkb_utf32_to_keysym(static_cast<std::uint32_t>(character));
    }
}

std::vector<KeySym> keysymsOf(const std::string& text) {
    std::vector<KeySym> keysyms;
    for (std::int32_t at = 0, length = static_cast<std::int32_t>(text.size()); at < length;) {
        UChar32 character = 0;
        U8_NEXT(text.data(), at, length, character);
        keysyms.push_back(keysymOf(character));
    }
    return keysyms;
}

}  // namespace

// Made once per connection, so a new server (or the first one, found after
// start) is queried afresh: XTEST, XKB, the key table, the spare codes, and
// no keys held or bound there yet.
struct X11KeySynth::Link {
    using Clock = std::chrono::steady_clock;
    // How long a client may take to read a typed key before its code may
    // mean another character.
    static constexpr auto settleTime = std::chrono::milliseconds(250);

    // A character bound to a spare code: level 0 plain, level 1 with Shift.
    struct Slot {
        unsigned char code;
        int level;
        KeySym keysym;
        Clock::time_point lastUse;
    };

    Link(std::unique_ptr<X11Connection> from, OwnKeyEvents& ownKeys)
        : connection(std::move(from)), display(connection->display()), ownKeys(ownKeys) {
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        hasXTest = XTestQueryExtension(display, &event, &error, &major, &minor);
        major = XkbMajorVersion;
        minor = XkbMinorVersion;
        XkbQueryExtension(display, nullptr, &xkbEventBase, &error, &major, &minor);
        XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
        // The keyboard's state is followed by its notices, read with the
        // keymap's, rather than asked for with a round trip per character.
        constexpr unsigned long stateParts =
            XkbModifierBaseMask | XkbModifierLockMask | XkbGroupStateMask;
        XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, stateParts, stateParts);
        XkbGetState(display, XkbUseCoreKbd, &state);
        table = std::make_unique<X11KeyTable>(display);
    }

    bool isLive() const { return !connection->isBroken(); }

    // Reads the keyboard's notices: its state, and a new layout or modifier
    // map (not our own bindings of spare codes), which means a new table and
    // spare codes.
    void followKeymap() {
        bool changed = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != xkbEventBase) continue;
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            if (xkb.any.xkb_type == XkbStateNotify) {
                state.base_mods = static_cast<unsigned char>(xkb.state.base_mods);
                state.locked_mods = static_cast<unsigned char>(xkb.state.locked_mods);
                state.group = static_cast<unsigned char>(xkb.state.group);
            } else if (!isOwnBinding(xkb)) {
                changed = true;
            }
        }
        if (!changed) return;
        table = std::make_unique<X11KeyTable>(display);
        rereadSpares();
    }

    // After someone else's keymap change (a new layout, or the keyboard
    // taking another device's keymap, which carries our bindings too), the
    // spare codes are read again: a code that still holds what we bound there
    // stays ours, bindings and all. Forgotten, it would no longer count as
    // empty, and each switch between the user's keyboard and ours would
    // leave fewer codes to type with until none were left.
    void rereadSpares() {
        std::map<unsigned char, SparePair> ours;
        for (std::size_t position = 0; position < spareKeycodes.size(); ++position)
            if (const auto pair = written(position); pair.first != NoSymbol)
                ours.emplace(spareKeycodes[position], pair);
        const std::vector<Slot> before = std::move(spareSlots);
        spareKeycodes.clear();
        spareSlots.clear();
        boundSpares.clear();
        if (ours.empty()) return;  // read when first needed
        const Spares spares = readSpares(display, ours);
        spareKeycodes = spares.codes;
        makeSlots(before, spares.held);
    }

    // One slot per spare code and level, every plain level first; the slots
    // of a code in `held` are taken from `before`.
    void makeSlots(const std::vector<Slot>& before, const std::set<unsigned char>& held) {
        for (int level = 0; level < 2; ++level)
            for (unsigned char code : spareKeycodes) {
                Slot slot{code, level, NoSymbol, {}};
                if (held.contains(code))
                    for (const Slot& old : before)
                        if (old.code == code && old.level == level) slot = old;
                if (slot.keysym != NoSymbol) boundSpares.emplace(slot.keysym, spareSlots.size());
                spareSlots.push_back(slot);
            }
    }

    // The characters the spare code at `position` holds as written: one
    // character alone is on both levels.
    SparePair written(std::size_t position) const {
        KeySym first = spareSlots[position].keysym,
               second = spareSlots[spareKeycodes.size() + position].keysym;
        if (first == NoSymbol) first = second;
        if (second == NoSymbol) second = first;
        return {first, second};
    }

    bool isOwnBinding(const XkbEvent& xkb) const {
        return xkb.any.xkb_type == XkbMapNotify && !(xkb.map.changed & XkbModifierMapMask) &&
               std::find(ownWrites.begin(), ownWrites.end(),
                         std::pair<int, int>{xkb.map.first_key_sym, xkb.map.num_key_syms}) !=
                   ownWrites.end();
    }

    void fake(unsigned char keycode, bool down) {
        ownKeys.expect(keycode, down);
        XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
    }

    // Events of the private state ignore the modifiers the user holds. They
    // are let go, never pressed again: pressing them again after the user
    // released them would leave them stuck. Lock stays as it is.
    void setAsideUserModifiers(const XkbStateRec& state) {
        unsigned int ours = 0;
        for (unsigned char key : heldKeys)
            ours |= table->modifierOf(key);
        if (!(state.base_mods & ~ours & ~LockMask)) return;
        char keys[32] = {};
        XQueryKeymap(display, keys);
        for (int code = 8; code < 256; ++code) {
            const auto keycode = static_cast<unsigned char>(code);
            const unsigned int modifier = table->modifierOf(keycode);
            if ((keys[code / 8] >> (code % 8)) & 1 && !heldKeys.contains(keycode) && modifier &&
                !(modifier & LockMask))
                fake(keycode, false);
        }
    }

    bool postKey(const SynthesizedKeyEvent& event) {
        const auto keycode = table->keycodeFor(event.keyCode);
        if (!keycode) return false;
        // Flags whose modifier no held key gives are pressed around the down
        // half of an ordinary key; a modifier key is pressed or released as it is.
        std::vector<KeyCode> added;
        if (event.keyDown && !table->modifierOf(*keycode)) {
            std::uint64_t held = 0;
            for (unsigned char key : heldKeys)
                held |= table->flagsFor(table->modifierOf(key), {});
            for (std::uint16_t flagKey : flagKeys) {
                const auto code = table->keycodeFor(flagKey);
                if (!code) continue;
                const std::uint64_t flag = table->flagsFor(table->modifierOf(*code), {});
                if (!flag || (flag & capsLockFlag) || !(event.flags & flag) || (held & flag))
                    continue;
                fake(*code, true);
                added.push_back(*code);
            }
        }
        fake(*keycode, event.keyDown);
        for (auto code = added.rbegin(); code != added.rend(); ++code)
            fake(*code, false);
        if (event.keyDown)
            heldKeys.insert(*keycode);
        else
            heldKeys.erase(*keycode);
        XSync(display, False);
        return true;
    }

    void releaseHeldKeys() {
        for (unsigned char key : heldKeys)
            fake(key, false);
        heldKeys.clear();
    }

    // Types `text`, the next part of the expected text if it is that.
    bool typeText(const std::string& text, const XkbStateRec& state) {
        std::vector<KeySym> keysyms = keysymsOf(text);
        const std::size_t count = keysyms.size();
        // What follows in the expected text rides along, for binding only.
        if (expectedAt + count <= expected.size() &&
            std::equal(keysyms.begin(), keysyms.end(), expected.begin() + expectedAt)) {
            expectedAt += count;
            const auto from = expected.begin() + static_cast<std::ptrdiff_t>(expectedAt);
            keysyms.insert(keysyms.end(), from,
                           from + static_cast<std::ptrdiff_t>(
                                      std::min(lookAhead, expected.size() - expectedAt)));
        } else {
            expected.clear();
        }
        // Caps Lock would turn letters round, also those on spare keys: it is
        // off while typing and locked again afterwards.
        const unsigned int capsLock = state.locked_mods & LockMask;
        if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        bool typed = true;
        for (std::size_t i = 0; typed && i < count; ++i)
            typed = typeKeysym(keysyms, i, state.group);
        if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XSync(display, False);
        return typed && isLive();
    }

    // The key that types `keysym` in the layout, unless only a spare code has it.
    std::optional<X11KeyTable::Stroke> layoutStroke(KeySym keysym, int group) const {
        auto stroke = table->strokeFor(keysym, group);
        if (stroke &&
            std::binary_search(spareKeycodes.begin(), spareKeycodes.end(), stroke->keycode))
            return std::nullopt;
        return stroke;
    }

    // Types keysyms[at].
    bool typeKeysym(const std::vector<KeySym>& keysyms, std::size_t at, int group) {
        const KeySym keysym = keysyms[at];
        if (keysym == NoSymbol) return false;
        if (!boundSpares.contains(keysym)) {
            if (const auto stroke = layoutStroke(keysym, group)) {
                typeStroke(stroke->keycode, stroke->shifted);
                return true;
            }
            bindSpares(keysyms, at, group);
        }
        const auto bound = boundSpares.find(keysym);
        if (bound == boundSpares.end()) return false;
        Slot& slot = spareSlots[bound->second];
        slot.lastUse = Clock::now();
        typeStroke(slot.code, slot.level == 1);
        return true;
    }

    void typeStroke(unsigned char keycode, bool shifted) {
        const auto shift = shifted ? table->keycodeFor(shiftKey) : std::nullopt;
        if (shift) fake(*shift, true);
        fake(keycode, true);
        fake(keycode, false);
        if (shift) fake(*shift, false);
    }

    // Binds keysyms[at] and the next characters the layout lacks (those of
    // the expected text too) to spare codes, as many as it can per keymap
    // change: each change makes every client, the window manager included,
    // read the keymap again (tens of milliseconds of theirs). Each spare code
    // holds two characters (the second typed with Shift). A client translates
    // a key only when it reads it, perhaps much later, and then with the
    // keymap as it is by then: so the slots typed longest ago are bound anew,
    // and none typed in the last `settleTime` (typing waits for one if it
    // must). A batch takes every slot still unbound and a quarter of the
    // others at most, so that later batches find slots that have settled.
    void bindSpares(const std::vector<KeySym>& keysyms, std::size_t at, int group) {
        if (spareSlots.empty()) {
            spareKeycodes = readSpares(display, {}).codes;
            makeSlots({}, {});
        }
        tellOfTooFewSpares(keysyms, at, group);
        if (spareSlots.empty()) return;
        const auto unbound = static_cast<std::size_t>(
            std::count_if(spareSlots.begin(), spareSlots.end(),
                          [](const Slot& slot) { return slot.keysym == NoSymbol; }));
        const std::size_t batch = std::max({std::size_t{1}, spareSlots.size() / 4, unbound});
        std::vector<std::size_t> order(spareSlots.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return spareSlots[a].lastUse < spareSlots[b].lastUse;
        });
        std::set<unsigned char> changed;
        std::set<KeySym> chosen;
        std::size_t taken = 0;
        for (std::size_t i = at; i < keysyms.size() && taken < batch; ++i) {
            const KeySym keysym = keysyms[i];
            if (keysym == NoSymbol || chosen.contains(keysym) ||
                (i > at && (boundSpares.contains(keysym) || layoutStroke(keysym, group))))
                continue;
            Slot& slot = spareSlots[order[taken]];
            const auto settled = slot.lastUse + settleTime;
            if (slot.keysym != NoSymbol && Clock::now() < settled) {
                if (taken > 0) break;  // bind fewer now rather than wait
                XFlush(display);
                std::this_thread::sleep_until(settled);
            }
            const std::size_t index = order[taken++];
            boundSpares.erase(slot.keysym);
            slot.keysym = keysym;
            // Not typed yet, but bound anew only after the others.
            slot.lastUse = Clock::now();
            boundSpares.emplace(keysym, index);
            changed.insert(slot.code);
            chosen.insert(keysym);
        }
        if (writeSpares(changed)) return;
        // Not written: the characters stay unbound, and are not typed.
        for (KeySym keysym : chosen) {
            spareSlots[boundSpares[keysym]].keysym = NoSymbol;
            boundSpares.erase(keysym);
        }
    }

    // Says once per connection when the text (as far as it is known) lacks
    // more characters than the spare codes hold: typing goes on, binding the
    // codes again in turn, a keymap change and a wait for it to settle at a
    // time; with no spare code at all those characters cannot be typed.
    void tellOfTooFewSpares(const std::vector<KeySym>& keysyms, std::size_t at, int group) {
        if (toldOfTooFewSpares) return;
        std::set<KeySym> lacking;
        for (std::size_t i = at; i < keysyms.size(); ++i)
            if (keysyms[i] != NoSymbol && !layoutStroke(keysyms[i], group))
                lacking.insert(keysyms[i]);
        if (lacking.size() <= spareSlots.size()) return;
        toldOfTooFewSpares = true;
        if (spareSlots.empty()) {
            systemLog(
                "[KeySynth] The keymap has no free key codes: characters outside the keyboard "
                "layout cannot be typed.");
            return;
        }
        systemLog("[KeySynth] The keymap has " + std::to_string(spareKeycodes.size()) +
                  " free key codes, too few for the " + std::to_string(lacking.size()) +
                  " characters outside the keyboard layout in this text: they are bound in turn "
                  "as typing goes on, which is slower.");
    }

    // Writes the spare codes in `changed` as their slots say, in one request
    // for all: every client reads the whole keymap again at each change, and
    // spare codes are seldom adjacent. The request covers the codes from the
    // lowest to the highest and gives the codes between them back as the
    // server has them. A code with one character holds it on both levels.
    // False when the keymap could not be read.
    bool writeSpares(const std::set<unsigned char>& changed) {
        if (changed.empty()) return true;
        XkbDescPtr keymap = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
        if (!keymap) return false;
        for (unsigned char code : changed) {
            const auto [first, second] = written(static_cast<std::size_t>(
                std::lower_bound(spareKeycodes.begin(), spareKeycodes.end(), code) -
                spareKeycodes.begin()));
            const bool empty = first == NoSymbol;
            // Resized first: the resize goes by the key's present size.
            KeySym* symbols = XkbResizeKeySyms(keymap, code, empty ? 0 : 2);
            if (!symbols) {
                XkbFreeKeyboard(keymap, 0, True);
                return false;
            }
            XkbSymMapPtr map = &keymap->map->key_sym_map[code];
            map->kt_index[0] = empty ? XkbOneLevelIndex : XkbTwoLevelIndex;
            map->group_info = static_cast<unsigned char>(XkbSetNumGroups(0, empty ? 0 : 1));
            map->width = empty ? 1 : 2;
            if (!empty) {
                symbols[0] = first;
                symbols[1] = second;
            }
        }
        XkbMapChangesRec changes{};
        changes.changed = XkbKeySymsMask;
        changes.first_key_sym = *changed.begin();
        changes.num_key_syms = static_cast<unsigned char>(*changed.rbegin() - *changed.begin() + 1);
        XkbChangeMap(display, keymap, &changes);
        XkbFreeKeyboard(keymap, 0, True);
        if (ownWrites.size() == ownWritesKept) ownWrites.pop_front();
        ownWrites.emplace_back(changes.first_key_sym, changes.num_key_syms);
        return true;
    }

    // Unbinds every bound spare code.
    void clearSpares() {
        std::set<unsigned char> bound;
        for (Slot& slot : spareSlots)
            if (slot.keysym != NoSymbol) {
                bound.insert(slot.code);
                slot.keysym = NoSymbol;
            }
        boundSpares.clear();
        writeSpares(bound);
    }

    std::unique_ptr<X11Connection> connection;
    Display* display;
    OwnKeyEvents& ownKeys;
    std::unique_ptr<X11KeyTable> table;
    // The keyboard's modifiers and group as of the last notice read.
    XkbStateRec state{};
    bool hasXTest = false;
    int xkbEventBase = -1;
    // Keys pressed through post() and not yet released.
    std::set<unsigned char> heldKeys;
    // Key codes free for binding characters (ascending); their slots, first
    // every code's plain level, then every code's shifted one; and the slot
    // each bound character is in.
    std::vector<unsigned char> spareKeycodes;
    std::vector<Slot> spareSlots;
    std::map<KeySym, std::size_t> boundSpares;
    bool toldOfTooFewSpares = false;
    // The key ranges of our latest keymap writes, whose notices are not ours
    // to follow.
    static constexpr std::size_t ownWritesKept = 4;
    std::deque<std::pair<int, int>> ownWrites;
    // The text expectText() announced, and how far it has been typed.
    std::vector<KeySym> expected;
    std::size_t expectedAt = 0;
};

X11KeySynth::X11KeySynth(std::shared_ptr<OwnKeyEvents> ownKeys, Environment environment)
    : ownKeys_(std::move(ownKeys)), environment_(std::move(environment)) {
    std::lock_guard lock(mutex_);
    connect();
}

X11KeySynth::~X11KeySynth() {
    std::lock_guard lock(mutex_);
    if (!link_ || !link_->isLive() || !link_->hasXTest) return;
    link_->releaseHeldKeys();
    link_->clearSpares();
    XSync(link_->display, False);
}

X11KeySynth::Link* X11KeySynth::connect() const {
    if (link_ && link_->isLive()) return link_.get();
    link_.reset();
    if (auto connection = X11Connection::open(environment_))
        link_ = std::make_unique<Link>(std::move(connection), *ownKeys_);
    return link_.get();
}

X11KeySynth::Link* X11KeySynth::refresh() {
    Link* link = connect();
    if (!link) return nullptr;
    link->followKeymap();
    return link->isLive() ? link : nullptr;
}

SeamStatus X11KeySynth::status() const {
    std::lock_guard lock(mutex_);
    const Link* link = connect();
    if (!link) return {false, false, noDisplay};
    if (!link->hasXTest) return {false, false, noXTest};
    return {true, true, {}};
}

bool X11KeySynth::canCreateSource(KeySourceState) {
    return status().usable();
}

void X11KeySynth::expectText(const std::string& text) {
    std::lock_guard lock(mutex_);
    Link* link = connect();
    if (!link) return;
    link->expected = keysymsOf(text);
    link->expectedAt = 0;
}

PostResult X11KeySynth::post(const SynthesizedKeyEvent& event) {
    std::lock_guard lock(mutex_);
    // A text event types its characters on the down half; the up half is
    // done, and needs no look at the keyboard's notices.
    const bool typed = !event.text.empty() && !event.keyDown;
    Link* link = typed ? connect() : refresh();
    if (!link) return PostResult::failed(link_ ? displayGone : noDisplay);
    if (!link->hasXTest) return PostResult::failed(noXTest);
    if (typed) return PostResult::posted();
    if (event.source == KeySourceState::privateState && event.keyDown)
        link->setAsideUserModifiers(link->state);
    const bool done =
        event.text.empty() ? link->postKey(event) : link->typeText(event.text, link->state);
    if (done) return PostResult::posted();
    if (!link->isLive()) return PostResult::failed(displayGone);
    return PostResult::failed(event.text.empty()
                                  ? "This keyboard has no key for key code " +
                                        std::to_string(event.keyCode) + "."
                                  : std::string("The text holds a character this keyboard "
                                                "cannot type."));
}

}  // namespace qivra::platform
