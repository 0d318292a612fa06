#pragma once

#include <string>
#include <string_view>

#include "platform/Environment.h"

namespace qivra::platform {

// Which implementation stands behind the desktop seams: the simulated one
// (in-memory, scriptable) or the native Linux one. QIVRA_PLATFORM picks it.
enum class Backend { Simulated, Linux };

// "sim"/"simulated" or "linux"/"native"; anything else throws
// std::invalid_argument naming the accepted values.
Backend backendFromName(std::string_view name);
// QIVRA_PLATFORM when set, else the Linux backend.
Backend selectedBackend(const Environment& environment = processEnvironment());
std::string_view backendName(Backend backend);

// A seam reports whether its backend exists on this machine (available) apart
// from whether the user or the system lets us use it (allowed). `message`
// says what is missing, in words fit for the user.
struct SeamStatus {
    bool available = false;
    bool allowed = false;
    std::string message;

    bool usable() const { return available && allowed; }
};

}  // namespace qivra::platform
