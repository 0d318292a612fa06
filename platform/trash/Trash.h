#pragma once

#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// The user's trash: items put there can be taken back later. Any thread;
// moving a large folder across file systems may take a while.
class Trash {
public:
    virtual ~Trash() = default;
    virtual SeamStatus status() const = 0;
    // Moves the item at `path` (an absolute path; a link itself, never what
    // it points to) to the trash. Nothing when it went there, else why not,
    // in words fit for the user.
    virtual std::optional<std::string> moveToTrash(const std::string& path) = 0;
    // Deletes for good everything in the trash. Nothing when it is empty
    // now, else what could not be deleted.
    virtual std::optional<std::string> empty() = 0;
};

}  // namespace qivra::platform
