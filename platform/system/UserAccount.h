#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// What the passwd entry of this process's user says, as the system's
// account database (files, LDAP, systemd-homed…) answers it.
struct UserAccount {
    std::string home;   // pw_dir
    std::string shell;  // pw_shell; empty when the entry names none
};

// The entry of the real user id; nothing when the database has none. Any
// thread.
std::optional<UserAccount> currentUserAccount();

}  // namespace qivra::platform
