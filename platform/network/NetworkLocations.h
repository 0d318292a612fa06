#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qivra::platform {

// The system's network locations: on Linux NetworkManager's connection
// profiles. Any thread; a call may wait for the network service
// (bounded): call it from a worker.
class NetworkLocations {
public:
    virtual ~NetworkLocations() = default;
    // The names of every location, as the system lists them; none when it
    // cannot tell.
    virtual std::vector<std::string> names() = 0;
    // The name of the active location, or nothing.
    virtual std::optional<std::string> current() = 0;
    // Switches to the location `name`. Nothing when done, else the
    // system's reason (possibly empty when it gave none).
    virtual std::optional<std::string> activate(const std::string& name) = 0;
};

}  // namespace qivra::platform
