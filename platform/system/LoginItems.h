#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// Whether the session starts the application when the user logs in.
enum class LoginItemStatus { notRegistered, enabled };

// The session's list of programs started at login, for this application
// only. Linux desktops ask no approval, so a registration either holds or
// fails with its reason. Main thread.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() const = 0;
    // Nothing when the session now starts the application, else why not.
    virtual std::optional<std::string> registerItem() = 0;
    // Nothing when the session no longer starts it, else why not.
    virtual std::optional<std::string> unregisterItem() = 0;
};

}  // namespace qivra::platform
