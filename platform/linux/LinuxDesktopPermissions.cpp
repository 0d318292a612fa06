#include "platform/linux/LinuxDesktopPermissions.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <systemd/sd-bus.h>

namespace qivra::platform {

bool LinuxDesktopPermissions::canCaptureScreen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, 1, 1, AllPlanes, ZPixmap);
    const bool captured = image != nullptr;
    if (image) XDestroyImage(image);
    XCloseDisplay(display);
    return captured;
}

bool LinuxDesktopPermissions::enableAccessibilityBus() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return false;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    const int status = sd_bus_set_property(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status",
                                           "IsEnabled", &error, "b", 1);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return status >= 0;
}

}  // namespace qivra::platform
