#include "platform/linux/X11ScreenCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/linux/X11Connection.h"

namespace qivra::platform {

namespace {

// The largest picture read in one call (a 16384 × 16384 root).
constexpr long maxPixels = 16384L * 16384L;

// One 8-bit channel out of a pixel by its mask.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(top == 255 ? value : value * 255 / top);
}

RgbaImage converted(XImage* image) {
    RgbaImage out{image->width, image->height, {}};
    out.pixels.resize(static_cast<std::size_t>(image->width) * image->height * 4);
    const bool common = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                        image->byte_order == LSBFirst;
    auto* to = out.pixels.data();
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) +
                          static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < image->width; ++x, to += 4) {
            if (common) {  // B, G, R, X in memory
                to[0] = row[x * 4 + 2];
                to[1] = row[x * 4 + 1];
                to[2] = row[x * 4];
            } else {
                const unsigned long pixel = XGetPixel(image, x, y);
                to[0] = channel(pixel, image->red_mask);
                to[1] = channel(pixel, image->green_mask);
                to[2] = channel(pixel, image->blue_mask);
            }
            to[3] = 255;
        }
    }
    return out;
}

// The root's area through a shared-memory segment; nothing when the server
// has no MIT-SHM (a remote display) or it fails.
std::optional<RgbaImage> sharedMemoryImage(Display* display, int x, int y, int width, int height) {
    if (!XShmQueryExtension(display)) return std::nullopt;
    const int screen = DefaultScreen(display);
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen),
                        static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                        &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return std::nullopt;
    std::optional<RgbaImage> out;
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
    if (segment.shmid >= 0) {
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        if (segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment)) {
            if (XShmGetImage(display, DefaultRootWindow(display), image, x, y, AllPlanes))
                out = converted(image);
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    return out;
}

// The area of `drawable`, whose pixels are of `visual`. A pixmap has no
// visual of its own, so the server reports no colour masks for its picture:
// they come from the window it was named for.
std::optional<RgbaImage> plainImage(Display* display, Drawable drawable, const Visual* visual,
                                    int x, int y, int width, int height) {
    XImage* image = XGetImage(display, drawable, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    image->red_mask = visual->red_mask;
    image->green_mask = visual->green_mask;
    image->blue_mask = visual->blue_mask;
    auto out = converted(image);
    XDestroyImage(image);
    return out;
}

bool hidden(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool found = false;
    const Atom hiddenState = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        found = std::find(atoms, atoms + count, hiddenState) != atoms + count;
    }
    if (data) XFree(data);
    return found;
}

// The child of the root that holds `window`: the window manager's frame.
Window frameOf(Display* display, Window window) {
    for (int level = 0; level < 16; ++level) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
    return 0;
}

}  // namespace

X11ScreenCapture::X11ScreenCapture(Environment environment) : environment_(std::move(environment)) {
    // Connected at once, so windows have repainted off screen by the first capture.
    std::lock_guard lock(mutex_);
    connected();
}

X11ScreenCapture::~X11ScreenCapture() = default;

bool X11ScreenCapture::connected() const {
    const X11Connection* before = connection_.get();
    if (!reconnect(connection_, environment_)) return false;
    if (connection_.get() != before) {
        // Every top-level window keeps its picture off screen from now on (the
        // server still shows them as before), so a window can be read whole
        // though others cover it. Redirected only while this connection
        // lives; windows repaint once when it starts.
        Display* display = connection_->display();
        int event = 0, error = 0;
        composite_ = XCompositeQueryExtension(display, &event, &error);
        if (composite_)
            XCompositeRedirectSubwindows(display, DefaultRootWindow(display),
                                         CompositeRedirectAutomatic);
        XSync(display, False);
    }
    return true;
}

SeamStatus X11ScreenCapture::status() const {
    std::lock_guard lock(mutex_);
    if (connected()) return {true, true, {}};
    return {false, false,
            "No X11 display could be opened (DISPLAY is unset or unreachable, or this is a "
            "Wayland session without XWayland)."};
}

std::optional<RgbaImage> X11ScreenCapture::captureArea(const ScreenRect& area) {
    std::lock_guard lock(mutex_);
    if (!connected() || !std::isfinite(area.x) || !std::isfinite(area.y)) return std::nullopt;
    Display* display = connection_->display();
    const int rootWidth = DisplayWidth(display, DefaultScreen(display));
    const int rootHeight = DisplayHeight(display, DefaultScreen(display));
    const int x = static_cast<int>(std::clamp(std::floor(area.x), 0.0, double(rootWidth)));
    const int y = static_cast<int>(std::clamp(std::floor(area.y), 0.0, double(rootHeight)));
    const int right = static_cast<int>(std::clamp(std::ceil(area.maxX()), 0.0, double(rootWidth)));
    const int bottom =
        static_cast<int>(std::clamp(std::ceil(area.maxY()), 0.0, double(rootHeight)));
    const int width = right - x, height = bottom - y;
    if (width < 1 || height < 1 || static_cast<long>(width) * height > maxPixels)
        return std::nullopt;
    if (auto image = sharedMemoryImage(display, x, y, width, height)) return image;
    return plainImage(display, DefaultRootWindow(display),
                      DefaultVisual(display, DefaultScreen(display)), x, y, width, height);
}

std::optional<RgbaImage> X11ScreenCapture::captureWindow(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    if (!connected()) return std::nullopt;
    Display* display = connection_->display();
    std::optional<RgbaImage> out;
    connection_->checked([&] {
        const auto window = static_cast<Window>(id);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) ||
            attributes.map_state != IsViewable || hidden(display, window))
            return;
        const Window frame = frameOf(display, window);
        XWindowAttributes frameAttributes{};
        if (!frame || !XGetWindowAttributes(display, frame, &frameAttributes)) return;
        // The frame's pixmap holds its border too, as the frame extents count it.
        const int width = frameAttributes.width + 2 * frameAttributes.border_width;
        const int height = frameAttributes.height + 2 * frameAttributes.border_width;
        if (width < 1 || height < 1 || static_cast<long>(width) * height > maxPixels) return;
        if (composite_) {
            const Pixmap pixmap = XCompositeNameWindowPixmap(display, frame);
            XSync(display, False);
            if (pixmap) {
                out = plainImage(display, pixmap, frameAttributes.visual, 0, 0, width, height);
                XFreePixmap(display, pixmap);
            }
        } else {
            out = plainImage(display, frame, frameAttributes.visual, -frameAttributes.border_width,
                             -frameAttributes.border_width, width, height);
        }
    });
    return out;
}

}  // namespace qivra::platform
