#include "platform/Backend.h"

#include <stdexcept>

namespace qivra::platform {

Backend backendFromName(std::string_view name) {
    if (name == "sim" || name == "simulated") return Backend::Simulated;
    if (name == "linux" || name == "native") return Backend::Linux;
    throw std::invalid_argument("Unknown platform backend \"" + std::string(name) +
                                "\" in QIVRA_PLATFORM; use \"sim\" or \"linux\".");
}

Backend selectedBackend(const Environment& environment) {
    const auto name = environment("QIVRA_PLATFORM");
    return name ? backendFromName(*name) : Backend::Linux;
}

std::string_view backendName(Backend backend) {
    return backend == Backend::Simulated ? "sim" : "linux";
}

}  // namespace qivra::platform
