#include "platform/linux/AccessibilityBusProbe.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qivra::platform {

namespace {

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

constexpr const char* noSessionBus =
    "No session bus answers (DBUS_SESSION_BUS_ADDRESS is unset or stale), so the accessibility "
    "bus cannot be reached: run Qivra Pro inside a desktop session.";
constexpr const char* noAccessibilityBus =
    "The accessibility bus is not running in this session: install at-spi2-core, then log out "
    "and in again.";
constexpr const char* assistiveTechnologiesOff =
    "Assistive technologies are turned off: turn them on in the desktop's accessibility "
    "settings (on GNOME: gsettings set org.gnome.desktop.interface toolkit-accessibility "
    "true), then try again.";
constexpr const char* noRegistry =
    "The accessibility bus runs but its registry (at-spi2-registryd) does not answer: log out "
    "and in again.";

// A method call that waits at most `timeout` for its answer; null on any failure.
Message call(sd_bus* bus, const char* destination, const char* path, const char* interface,
             const char* member, std::chrono::milliseconds timeout,
             const std::function<int(sd_bus_message*)>& arguments = {}) {
    sd_bus_message* request = nullptr;
    if (sd_bus_message_new_method_call(bus, &request, destination, path, interface, member) < 0)
        return nullptr;
    Message owned(request);
    if (arguments && arguments(request) < 0) return nullptr;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_message* reply = nullptr;
    const auto micros = static_cast<std::uint64_t>(timeout.count()) * 1000;
    const int status = sd_bus_call(bus, request, micros, &error, &reply);
    sd_bus_error_free(&error);
    if (status < 0) return nullptr;
    return Message(reply);
}

// A property's answer, entered as far as its variant of `type`.
Message property(sd_bus* bus, const char* destination, const char* path, const char* interface,
                 const char* name, const char* type, std::chrono::milliseconds timeout) {
    auto reply =
        call(bus, destination, path, "org.freedesktop.DBus.Properties", "Get", timeout,
             [&](sd_bus_message* m) { return sd_bus_message_append(m, "ss", interface, name); });
    if (!reply || sd_bus_message_enter_container(reply.get(), 'v', type) < 0) return nullptr;
    return reply;
}

}  // namespace

SeamStatus probeAccessibilityBus(std::chrono::milliseconds timeout) {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return {false, false, noSessionBus};
    Bus session(opened);
    const auto address =
        call(session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", timeout);
    const char* text = nullptr;
    if (!address || sd_bus_message_read(address.get(), "s", &text) < 0 || !text || !*text)
        return {false, false, noAccessibilityBus};
    const std::string where = text;

    const auto enabled = property(session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status",
                                  "IsEnabled", "b", timeout);
    int on = 0;
    if (!enabled || sd_bus_message_read(enabled.get(), "b", &on) < 0 || !on)
        return {false, false, assistiveTechnologiesOff};

    sd_bus* made = nullptr;
    if (sd_bus_new(&made) < 0) return {false, false, noRegistry};
    Bus accessibility(made);
    if (sd_bus_set_address(accessibility.get(), where.c_str()) < 0 ||
        sd_bus_set_bus_client(accessibility.get(), 1) < 0 || sd_bus_start(accessibility.get()) < 0)
        return {false, false, noAccessibilityBus};
    // The desktop's root answers through the registry alone.
    const auto children =
        property(accessibility.get(), "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                 "org.a11y.atspi.Accessible", "ChildCount", "i", timeout);
    if (!children) return {false, false, noRegistry};
    return {true, true, {}};
}

}  // namespace qivra::platform
