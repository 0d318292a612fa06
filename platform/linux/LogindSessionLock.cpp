#include "platform/linux/LogindSessionLock.h"

#include <systemd/sd-bus.h>

#include <string>

namespace qivra::platform {

void LogindSessionLock::BusUnref::operator()(sd_bus* bus) const {
    sd_bus_flush_close_unref(bus);
}

LogindSessionLock::LogindSessionLock(const Environment& environment) {
    const std::string address =
        environment("DBUS_SYSTEM_BUS_ADDRESS").value_or("unix:path=/run/dbus/system_bus_socket");
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return;
    bus_.reset(bus);
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_set_method_call_timeout(bus, timeoutMilliseconds * 1000ULL) < 0 ||
        sd_bus_start(bus) < 0)
        bus_.reset();
}

LogindSessionLock::~LogindSessionLock() = default;

bool LogindSessionLock::locked() {
    if (!bus_) return false;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    int hint = 0;
    // "auto" is the session of the asking process.
    const int result = sd_bus_get_property_trivial(
        bus_.get(), "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
        "org.freedesktop.login1.Session", "LockedHint", &error, 'b', &hint);
    sd_bus_error_free(&error);
    return result >= 0 && hint != 0;
}

}  // namespace qivra::platform
