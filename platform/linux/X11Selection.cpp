#include "platform/linux/X11Selection.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/linux/X11Connection.h"

namespace qivra::platform {

namespace {

// A property read in pieces of this many 32-bit units (4 MiB).
constexpr long pieceUnits = 1 << 20;

Bool ofWindow(Display*, XEvent* event, XPointer window) {
    return event->xany.window == *reinterpret_cast<Window*>(window) ? True : False;
}

// Waits for the next event of `window` that `matches`, dropping its other
// events (property changes that are no chunk); false once
// X11Selection::stepTimeout passes without one.
template <class Matches>
bool awaitEvent(Display* display, Window window, Matches matches, XEvent& event) {
    const auto deadline = std::chrono::steady_clock::now() + X11Selection::stepTimeout;
    for (;;) {
        // Reads what the server sent, so the poll below waits for more.
        while (XCheckIfEvent(display, &event, ofWindow, reinterpret_cast<XPointer>(&window)))
            if (matches(event)) return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// `property` of `window` whole (its type and bytes, 32-bit items as 4 bytes
// each), then deleted: in a chunked transfer, the owner's cue for the next
// chunk. Nothing when it is missing or `room` bytes are not enough.
std::optional<std::pair<Atom, std::string>> takeProperty(Display* display, Window window,
                                                         Atom property, std::size_t room) {
    std::pair<Atom, std::string> taken{None, {}};
    for (long offset = 0;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, pieceUnits, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            return std::nullopt;
        const std::unique_ptr<unsigned char, int (*)(void*)> held(data, XFree);
        if (type == None) return std::nullopt;
        const std::size_t size = count * static_cast<std::size_t>(format / 8);
        if (taken.second.size() + size > room) return std::nullopt;
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            for (unsigned long i = 0; i < count; ++i) {
                const auto item = static_cast<std::uint32_t>(reinterpret_cast<long*>(data)[i]);
                taken.second.append(reinterpret_cast<const char*>(&item), sizeof item);
            }
        } else {
            taken.second.append(reinterpret_cast<const char*>(data), size);
        }
        taken.first = type;
        if (after == 0) break;
        offset += static_cast<long>(size / 4);
    }
    XDeleteProperty(display, window, property);
    XFlush(display);
    return taken;
}

}  // namespace

std::unique_ptr<X11Selection> X11Selection::open(_XDisplay* like) {
    std::unique_ptr<X11Selection> selection(new X11Selection(DisplayString(like)));
    if (!selection->ready()) return nullptr;
    return selection;
}

X11Selection::X11Selection(std::string display) : display_(std::move(display)) {}

X11Selection::~X11Selection() = default;  // closing the connection ends the window

bool X11Selection::ready() {
    if (connection_ && !connection_->isBroken()) return true;
    connection_ = X11Connection::open([this](std::string_view name) {
        return name == "DISPLAY" ? std::optional(display_) : std::nullopt;
    });
    if (!connection_) return false;
    Display* display = connection_->display();
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // The chunks of a large transfer are announced as property changes.
    XSelectInput(display, window_, PropertyChangeMask);
    clipboard_ = XInternAtom(display, "CLIPBOARD", False);
    property_ = XInternAtom(display, "QIVRA_CLIPBOARD_READ", False);
    incr_ = XInternAtom(display, "INCR", False);
    targets_ = XInternAtom(display, "TARGETS", False);
    return true;
}

std::optional<std::pair<unsigned long, std::string>> X11Selection::transfer(unsigned long target) {
    if (!ready()) return std::nullopt;
    Display* display = connection_->display();
    // What a read given up before may have left: its property and events.
    XDeleteProperty(display, window_, property_);
    XSync(display, False);
    XEvent event;
    while (XCheckIfEvent(display, &event, ofWindow, reinterpret_cast<XPointer>(&window_))) {
    }
    XConvertSelection(display, clipboard_, target, property_, window_, CurrentTime);
    XFlush(display);
    const auto answered = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.target == target;
    };
    if (!awaitEvent(display, window_, answered, event) || event.xselection.property == None)
        return std::nullopt;
    auto reply = takeProperty(display, window_, property_, largestContent);
    if (!reply || reply->first != incr_) return reply;
    // Chunked: deleting the INCR property asked for the first chunk; each
    // chunk comes as a new value of the property, and an empty one ends.
    const auto chunked = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.atom == property_ &&
               e.xproperty.state == PropertyNewValue;
    };
    std::pair<unsigned long, std::string> whole{None, {}};
    for (;;) {
        if (!awaitEvent(display, window_, chunked, event)) return std::nullopt;
        auto chunk =
            takeProperty(display, window_, property_, largestContent - whole.second.size());
        if (!chunk) return std::nullopt;
        if (chunk->second.empty()) return whole;
        whole.first = chunk->first;
        whole.second += chunk->second;
    }
}

std::vector<std::string> X11Selection::targets() {
    std::lock_guard lock(mutex_);
    const auto reply = transfer(targets_);
    if (!reply) return {};
    std::vector<Atom> atoms(reply->second.size() / 4);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        std::uint32_t atom = 0;
        std::memcpy(&atom, reply->second.data() + 4 * i, 4);
        atoms[i] = atom;
    }
    std::vector<char*> names(atoms.size(), nullptr);
    if (atoms.empty() || !XGetAtomNames(connection_->display(), atoms.data(),
                                        static_cast<int>(atoms.size()), names.data()))
        return {};
    std::vector<std::string> targets;
    for (char* name : names) {
        targets.emplace_back(name);
        XFree(name);
    }
    return targets;
}

std::optional<std::string> X11Selection::read(const std::string& target) {
    std::lock_guard lock(mutex_);
    if (!ready()) return std::nullopt;
    auto reply = transfer(XInternAtom(connection_->display(), target.c_str(), False));
    if (!reply) return std::nullopt;
    return std::move(reply->second);
}

}  // namespace qivra::platform
