#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "plugins/apps-windows-ui/applications/ProcessRef.h"

namespace qivra::plugins {

// The memory of which applications were in front, in memory only and empty
// at every launch; the engine keeps the one its plugins share. The
// application commands and the recent-applications tracker write it on the
// main thread; readers on any thread get copies (one mutex guards every slot).
class FrontApplicationRecord {
public:
    std::optional<ProcessRef> lastUserApplication() const;
    std::optional<ProcessRef> savedApplication() const;
    std::optional<ProcessRef> lastHiddenApplication() const;
    std::optional<std::string> currentFrontBundleID() const;
    std::optional<std::string> previousFrontBundleID() const;

    // Remembers `application` as the last user application when it is a live,
    // regular user process (not this product); otherwise leaves the record.
    void rememberUserApplication(const platform::RunningApplication& application,
                                 const platform::Workspace& workspace);
    // An application came to the front: remembers it as above and, unless it
    // is this product or has no identifier, makes it the current front one,
    // the one before (when different) becoming the previous.
    void noteFrontApplication(const std::optional<platform::RunningApplication>& application,
                              const platform::Workspace& workspace);
    // A menu opened an application that did not run: it is the current front
    // one at once, the previous one left as it was.
    void setCurrentFrontBundleID(std::string bundleID);
    void setSavedApplication(ProcessRef ref);
    void setLastHiddenApplication(ProcessRef ref);

private:
    mutable std::mutex mutex_;
    std::optional<ProcessRef> lastUserApplication_;
    std::optional<ProcessRef> savedApplication_;
    std::optional<ProcessRef> lastHiddenApplication_;
    std::optional<std::string> currentFrontBundleID_;
    std::optional<std::string> previousFrontBundleID_;
};

// The application the user works in, never this product: the front one
// when it is a regular user application, else the active one, else the last
// one remembered while it still runs; remembered in `record` as it is found.
// Main thread.
std::optional<platform::RunningApplication> frontUserApplication(
    const platform::Workspace& workspace, FrontApplicationRecord& record);

}  // namespace qivra::plugins
