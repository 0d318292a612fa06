#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace qivra::platform {

// What a mount gave: status 0 when mounted (with the folders where, when
// the system tells), −128 when the user cancelled, another negative number
// for a failure of the system's own, else a C library error number.
struct MountOutcome {
    static constexpr int cancelled = -128;
    int status = 0;
    std::vector<std::string> mountPoints;
    bool operator==(const MountOutcome&) const = default;
};

// Mounts network volumes (smb, afp, nfs, http(s) addresses). The password
// goes to the system's mount operation only, never on a command line or in
// an environment. Any thread; blocks until the mount ends (the system may
// ask the user meanwhile): call it from a worker.
class VolumeMounter {
public:
    virtual ~VolumeMounter() = default;
    // `url` holds no password; a user or password that is nothing is not
    // given. A stop cancels the mount.
    virtual MountOutcome mount(const std::string& url, const std::optional<std::string>& user,
                               const std::optional<std::string>& password,
                               std::stop_token stop = {}) = 0;
};

}  // namespace qivra::platform
