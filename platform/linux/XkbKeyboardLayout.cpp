#include "platform/linux/XkbKeyboardLayout.h"

#include <X11/Xatom.h>
#include <xkbcommon/xkbcommon.h>
#include <algorithm>

#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"

namespace qivra::platform {

namespace {

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

}  // namespace

std::string keysymText(unsigned long keysym) {
    const std::uint32_t character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    if (character < 0x20 || character == 0x7F) return {};
    char text[8] = {};
    xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), text, sizeof text);
    return text;
}

XkbKeyboardLayout::XkbKeyboardLayout(Environment environment)
    : environment_(std::move(environment)) {}

XkbKeyboardLayout::~XkbKeyboardLayout() = default;

bool XkbKeyboardLayout::refresh() const {
    const bool wasConnected = connection_ && !connection_->isBroken();
    if (!reconnect(connection_, environment_)) {
        table_.reset();
        return false;
    }
    Display* display = connection_->display();
    bool changed = !wasConnected || !table_;
    if (!wasConnected)
        XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    // Every event on this connection announces a new keymap.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        changed = true;
    }
    if (changed) table_ = std::make_unique<X11KeyTable>(display);
    return !connection_->isBroken();
}

SeamStatus XkbKeyboardLayout::status() const {
    std::lock_guard lock(mutex_);
    if (!refresh()) return {false, false, "Keyboard layouts can only be read in an X11 session."};
    return {true, true, {}};
}

std::vector<std::string> XkbKeyboardLayout::layoutIDs() const {
    Display* display = connection_->display();
    Atom type;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> fields;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_XKB_RULES_NAMES", False), 0, 1024, False,
                           XA_STRING, &type, &format, &count, &remaining, &data) == Success &&
        data && format == 8) {
        // rules, model, layouts, variants, options: each ends with a NUL.
        std::string field;
        for (unsigned long i = 0; i < count; ++i) {
            if (data[i] == 0) {
                fields.push_back(field);
                field.clear();
            } else {
                field += static_cast<char>(data[i]);
            }
        }
        fields.push_back(field);
    }
    if (data) XFree(data);
    if (fields.size() < 3 || fields[2].empty()) return {};
    auto layouts = splitAtCommas(fields[2]);
    const auto variants = fields.size() > 3 ? splitAtCommas(fields[3]) : std::vector<std::string>{};
    for (std::size_t i = 0; i < layouts.size() && i < variants.size(); ++i)
        if (!variants[i].empty()) layouts[i] += "(" + variants[i] + ")";
    return layouts;
}

int XkbKeyboardLayout::currentGroup() const {
    XkbStateRec state{};
    XkbGetState(connection_->display(), XkbUseCoreKbd, &state);
    return state.group;
}

std::optional<std::string> XkbKeyboardLayout::currentLayoutID() const {
    std::lock_guard lock(mutex_);
    if (!refresh()) return std::nullopt;
    const auto ids = layoutIDs();
    const auto group = static_cast<std::size_t>(currentGroup());
    if (group >= ids.size()) return std::nullopt;
    return ids[group];
}

std::optional<bool> XkbKeyboardLayout::capsLockOn() const {
    std::lock_guard lock(mutex_);
    if (!refresh()) return std::nullopt;
    XkbStateRec state{};
    if (XkbGetState(connection_->display(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
    return (state.locked_mods & LockMask) != 0;
}

std::optional<std::string> XkbKeyboardLayout::characterFor(
    std::uint16_t keyCode, const std::optional<std::string>& inputSourceID) const {
    std::lock_guard lock(mutex_);
    if (!refresh()) return std::nullopt;
    int group = currentGroup();
    if (inputSourceID) {
        const auto ids = layoutIDs();
        const auto found = std::find(ids.begin(), ids.end(), *inputSourceID);
        if (found == ids.end()) return std::nullopt;
        group = static_cast<int>(found - ids.begin());
    }
    const auto keycode = table_->keycodeFor(keyCode);
    if (!keycode) return std::nullopt;
    auto text = keysymText(table_->keysymAt(*keycode, group, 0));
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace qivra::platform
