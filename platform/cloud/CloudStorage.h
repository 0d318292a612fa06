#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/Backend.h"

namespace qivra::platform {

// The user's cloud-drive container of the product (iCloud Drive in the
// original design). Linux has none; the sync logic above it is still built
// and tested against the simulated backend.
class CloudStorage {
public:
    using ChangeHandler = std::function<void()>;

    virtual ~CloudStorage() = default;

    virtual SeamStatus status() const = 0;
    // Whether an account is signed in (the identity token is present).
    virtual bool isSignedIn() const = 0;
    // The product's container folder, or nothing when there is none. Asked
    // anew on every call: a container may come or go while the product runs.
    virtual std::optional<std::filesystem::path> containerFolder() const = 0;
    // Watches the container's JSON documents for changes made by another
    // computer; `onChange` may be called on any thread, once per update.
    // Starting again replaces the earlier handler.
    virtual void startWatching(ChangeHandler onChange) = 0;
    virtual void stopWatching() = 0;
    virtual bool isWatching() const = 0;
};

}  // namespace qivra::platform
