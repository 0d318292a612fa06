#include "platform/linux/X11RecorderKeys.h"

#include <X11/XKBlib.h>

#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"

namespace qivra::platform {

X11RecorderKeys::X11RecorderKeys(const Environment& environment)
    : connection_(X11Connection::open(environment)) {
    if (connection_) table_ = std::make_unique<X11KeyTable>(connection_->display());
}

X11RecorderKeys::~X11RecorderKeys() = default;

std::optional<RecordedKey> X11RecorderKeys::read(const RecorderKeyEvent& event) const {
    if (!table_ || event.nativeScanCode > 255) return std::nullopt;
    const auto keycode = static_cast<KeyCode>(event.nativeScanCode);
    const auto keyCode = table_->keyCodeFor(keycode);
    if (const unsigned int modifier = table_->modifierOf(keycode)) {
        // X reports the state before the event; the change is this key's.
        const unsigned int after =
            event.press ? event.nativeModifiers | modifier : event.nativeModifiers & ~modifier;
        return RecordedKey{true, keyCode.value_or(0), table_->flagsFor(after, std::nullopt)};
    }
    if (!keyCode) return std::nullopt;
    return RecordedKey{false, *keyCode, table_->flagsFor(event.nativeModifiers, keyCode)};
}

std::uint64_t X11RecorderKeys::heldModifiers() const {
    if (!connection_ || connection_->isBroken()) return 0;
    Display* display = connection_->display();
    table_ = std::make_unique<X11KeyTable>(display);
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return 0;
    // Keys held down (and latched ones), not a locked Caps Lock.
    return table_->flagsFor(state.base_mods | state.latched_mods, std::nullopt);
}

}  // namespace qivra::platform
