#include "platform/linux/X11GlobalInputSource.h"

// Qt before Xlib: its macros (Bool, Status…) break Qt's headers.
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/linux/LogindSessionLock.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyTable.h"

namespace qivra::platform {

namespace {

constexpr const char* noSessionMessage = "Recording needs an X11 session.";
constexpr const char* waylandWithoutX11Message =
    "Recording needs an X11 display: this is a Wayland session without X11 access (DISPLAY is "
    "not set).";
constexpr const char* waylandMessage =
    "This is a Wayland session: only what you do in X11 (XWayland) windows can be recorded.";
constexpr const char* noXInputMessage =
    "Recording needs an X11 session whose server has the XInput 2.2 extension.";

// Whether `display` has XInput 2.2; its major opcode in `opcode`.
bool hasXInput22(Display* display, int& opcode) {
    int event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
    int major = 2, minor = 2;
    return XIQueryVersion(display, &major, &minor) == Success &&
           (major > 2 || (major == 2 && minor >= 2));
}

std::string utf8Of(KeySym keysym) {
    if (keysym == NoSymbol) return {};
    char buffer[8] = {};
    const int size = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), buffer, sizeof buffer);
    return size > 1 ? std::string(buffer, static_cast<std::size_t>(size - 1)) : std::string();
}

}  // namespace

// One listening: the connection, its notifier on the main loop, the keymap
// and the keyboard state the raw events leave out (held modifiers, locks,
// group).
class X11GlobalInputSource::Session {
public:
    Session(std::unique_ptr<X11Connection> connection, Handler handler,
            const Environment& environment)
        : connection_(std::move(connection)),
          display_(connection_->display()),
          handler_(std::move(handler)),
          ownPid_(getpid()),
          sessionLock_(environment) {}

    ~Session() {
        *alive_ = false;
        // It may be this notifier's signal that is being handled.
        if (notifier_) {
            notifier_->setEnabled(false);
            notifier_.release()->deleteLater();
        }
    }

    bool listen() {
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!hasXInput22(display_, xiOpcode_)) return false;
        if (!XkbQueryExtension(display_, nullptr, &xkbEventBase_, &error, &major, &minor))
            return false;
        (void)event;
        XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
        const unsigned long stateDetails = XkbModifierLockMask | XkbGroupStateMask;
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, stateDetails, stateDetails);
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        lockedModifiers_ = state.locked_mods;
        group_ = state.group;

        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
        table_ = std::make_unique<X11KeyTable>(display_);
        netWmPid_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSync(display_, False);
        if (connection_->isBroken()) return false;
        notifier_ =
            std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
        return true;
    }

private:
    void drain() {
        const auto alive = alive_;
        XEvent event;
        while (!connection_->isBroken() && XPending(display_)) {
            XNextEvent(display_, &event);
            dispatch(event);
            // The handler may have stopped the source, and with it this session.
            if (!*alive) return;
        }
        if (connection_->isBroken()) notifier_->setEnabled(false);
    }

    void dispatch(XEvent& event) {
        if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_) {
            if (!XGetEventData(display_, &event.xcookie)) return;
            const auto raw = *static_cast<const XIRawEvent*>(event.xcookie.data);
            XFreeEventData(display_, &event.xcookie);
            if (raw.evtype == XI_RawKeyPress)
                keyPressed(static_cast<KeyCode>(raw.detail));
            else if (raw.evtype == XI_RawKeyRelease)
                down_.erase(static_cast<KeyCode>(raw.detail));
            else if (raw.evtype == XI_RawButtonPress)
                buttonPressed(raw.deviceid, raw.detail);
        } else if (event.type == xkbEventBase_) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            if (xkb.any.xkb_type == XkbStateNotify) {
                lockedModifiers_ = xkb.state.locked_mods;
                group_ = xkb.state.group;
            } else {
                table_ = std::make_unique<X11KeyTable>(display_);
            }
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            table_ = std::make_unique<X11KeyTable>(display_);
        }
    }

    // The modifiers of the keys held now, with the locks XKB has set.
    unsigned int heldState() const {
        unsigned int state = lockedModifiers_;
        for (KeyCode keycode : down_)
            state |= table_->modifierOf(keycode);
        return state;
    }

    void keyPressed(KeyCode keycode) {
        const unsigned int state = heldState();
        down_.insert(keycode);
        const auto keyCode = table_->keyCodeFor(keycode);
        // Modifier presses are part of the key they come with.
        if (table_->modifierOf(keycode) || !keyCode || focusIsOwn()) return;
        GlobalInput input;
        input.kind = GlobalInput::Kind::keyDown;
        input.keyCode = *keyCode;
        input.flags = table_->flagsFor(state, keyCode);
        // The locker's password prompt has the keys.
        input.secure = sessionLock_.locked();
        if (!input.secure) {
            input.characters = typed(keycode, state);
            input.charactersIgnoringModifiers = typed(keycode, 0);
        }
        deliver(input);
    }

    // A copy of the handler is called: it may stop the source, ending this session.
    void deliver(const GlobalInput& input) const {
        const auto handler = handler_;
        handler(input);
    }

    // What `keycode` types with the modifiers of `state` in the current group.
    std::string typed(KeyCode keycode, unsigned int state) const {
        KeySym keysym = NoSymbol;
        unsigned int consumed = 0;
        if (!XkbLookupKeySym(display_, keycode, XkbBuildCoreState(state & 0xFF, group_), &consumed,
                             &keysym))
            return {};
        return utf8Of(keysym);
    }

    void buttonPressed(int device, int button) {
        Window root = 0, child = 0;
        double rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        XIButtonState buttons{};
        XIModifierState modifiers{};
        XIGroupState group{};
        const bool onScreen =
            XIQueryPointer(display_, device, DefaultRootWindow(display_), &root, &child, &rootX,
                           &rootY, &windowX, &windowY, &buttons, &modifiers, &group);
        free(buttons.mask);
        if (onScreen && child && pidIn(child, 3) == ownPid_) return;
        GlobalInput input;
        if (button >= 4 && button <= 7) {
            input.kind = GlobalInput::Kind::scroll;
        } else {
            input.kind = GlobalInput::Kind::buttonDown;
            input.button = button == 1   ? GlobalInput::Button::left
                           : button == 3 ? GlobalInput::Button::right
                                         : GlobalInput::Button::other;
            input.position = {rootX, rootY};
        }
        input.flags = table_->flagsFor(heldState(), std::nullopt);
        deliver(input);
    }

    std::optional<std::int32_t> pidOf(Window window) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<std::int32_t> pid;
        if (XGetWindowProperty(display_, window, netWmPid_, 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32 && count == 1)
            pid = static_cast<std::int32_t>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    // The _NET_WM_PID of `window` or of the first window below it that has
    // one, `depth` levels down at most: a window manager's frame holds the
    // client's window. 0 for none.
    std::int32_t pidIn(Window window, int depth) const {
        if (const auto pid = pidOf(window)) return *pid;
        if (depth == 0) return 0;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
        std::int32_t found = 0;
        for (unsigned int i = count; i-- > 0 && !found;)
            found = pidIn(children[i], depth - 1);
        if (children) XFree(children);
        return found;
    }

    // Whether the window with the keyboard focus, or one it lies in, is ours.
    bool focusIsOwn() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        const Window rootWindow = DefaultRootWindow(display_);
        while (focus != None && focus != PointerRoot && focus != rootWindow) {
            if (const auto pid = pidOf(focus)) return *pid == ownPid_;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            focus = parent;
        }
        return false;
    }

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    Handler handler_;
    const std::int32_t ownPid_;
    LogindSessionLock sessionLock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<X11KeyTable> table_;
    int xiOpcode_ = 0, xkbEventBase_ = 0;
    Atom netWmPid_ = 0;
    unsigned int lockedModifiers_ = 0;
    int group_ = 0;
    std::set<KeyCode> down_;
};

X11GlobalInputSource::X11GlobalInputSource(Environment environment)
    : environment_(std::move(environment)) {}

X11GlobalInputSource::~X11GlobalInputSource() = default;

SeamStatus X11GlobalInputSource::status() const {
    if (session_) return {true, true, {}};
    const auto connection = X11Connection::open(environment_);
    if (!connection)
        return {false, false,
                !environment_("DISPLAY") && environment_("WAYLAND_DISPLAY")
                    ? waylandWithoutX11Message
                    : noSessionMessage};
    int opcode = 0;
    if (!hasXInput22(connection->display(), opcode)) return {false, false, noXInputMessage};
    return {true, true, {}};
}

std::string X11GlobalInputSource::limitation() const {
    const bool wayland =
        environment_("WAYLAND_DISPLAY") || environment_("XDG_SESSION_TYPE") == "wayland";
    return wayland ? waylandMessage : std::string();
}

bool X11GlobalInputSource::start(Handler handler) {
    stop();
    auto connection = X11Connection::open(environment_);
    if (!connection) return false;
    auto session =
        std::make_unique<Session>(std::move(connection), std::move(handler), environment_);
    if (!session->listen()) return false;
    session_ = std::move(session);
    return true;
}

void X11GlobalInputSource::stop() {
    session_.reset();
}

}  // namespace qivra::platform
