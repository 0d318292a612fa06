#include "platform/system/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qivra::platform {

std::optional<UserAccount> currentUserAccount() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    int error = 0;
    // Large directory entries ask for a larger buffer.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result)) ==
               ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || result == nullptr) return std::nullopt;
    return UserAccount{result->pw_dir ? result->pw_dir : "",
                       result->pw_shell ? result->pw_shell : ""};
}

}  // namespace qivra::platform
