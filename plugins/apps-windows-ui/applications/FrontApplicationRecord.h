#pragma once

#include <mutex>
#include <optional>

#include "plugins/apps-windows-ui/applications/ProcessRef.h"

namespace qivra::plugins {

// The memory of which user application was in front, in memory only and
// empty at every launch; the engine keeps the one its plugins share. The
// application commands write it; the pause and wait command reads it to find
// the user's application while this product itself is in front. Every read
// and write is one exclusive access.
class FrontApplicationRecord {
public:
    std::optional<ProcessRef> lastUserApplication() const;
    // Remembers `application` as the last user application when it is a live,
    // regular user process (not this product); otherwise leaves the record.
    void rememberUserApplication(const platform::RunningApplication& application,
                                 const platform::Workspace& workspace);

private:
    mutable std::mutex mutex_;
    std::optional<ProcessRef> lastUserApplication_;
};

}  // namespace qivra::plugins
