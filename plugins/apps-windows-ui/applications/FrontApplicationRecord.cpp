#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::plugins {

std::optional<ProcessRef> FrontApplicationRecord::lastUserApplication() const {
    std::lock_guard lock(mutex_);
    return lastUserApplication_;
}

std::optional<ProcessRef> FrontApplicationRecord::savedApplication() const {
    std::lock_guard lock(mutex_);
    return savedApplication_;
}

std::optional<ProcessRef> FrontApplicationRecord::lastHiddenApplication() const {
    std::lock_guard lock(mutex_);
    return lastHiddenApplication_;
}

std::optional<std::string> FrontApplicationRecord::currentFrontBundleID() const {
    std::lock_guard lock(mutex_);
    return currentFrontBundleID_;
}

std::optional<std::string> FrontApplicationRecord::previousFrontBundleID() const {
    std::lock_guard lock(mutex_);
    return previousFrontBundleID_;
}

void FrontApplicationRecord::rememberUserApplication(
    const platform::RunningApplication& application, const platform::Workspace& workspace) {
    auto ref = userProcessRef(application, workspace);
    if (!ref || application.activationPolicy != platform::ActivationPolicy::Regular) return;
    std::lock_guard lock(mutex_);
    lastUserApplication_ = std::move(ref);
}

void FrontApplicationRecord::noteFrontApplication(
    const std::optional<platform::RunningApplication>& application,
    const platform::Workspace& workspace) {
    if (!application) return;
    rememberUserApplication(*application, workspace);
    const auto& id = application->bundleIdentifier;
    if (!id || id->empty()) return;
    if (const auto own = workspace.ownBundleIdentifier(); own && *own == *id) return;
    std::lock_guard lock(mutex_);
    if (currentFrontBundleID_ && *currentFrontBundleID_ != *id)
        previousFrontBundleID_ = currentFrontBundleID_;
    currentFrontBundleID_ = *id;
}

void FrontApplicationRecord::setCurrentFrontBundleID(std::string bundleID) {
    std::lock_guard lock(mutex_);
    currentFrontBundleID_ = std::move(bundleID);
}

void FrontApplicationRecord::setSavedApplication(ProcessRef ref) {
    std::lock_guard lock(mutex_);
    savedApplication_ = std::move(ref);
}

void FrontApplicationRecord::setLastHiddenApplication(ProcessRef ref) {
    std::lock_guard lock(mutex_);
    lastHiddenApplication_ = std::move(ref);
}

std::optional<platform::RunningApplication> frontUserApplication(
    const platform::Workspace& workspace, FrontApplicationRecord& record) {
    const auto front = workspace.frontmostApplication();
    if (front && !isOwnApplication(*front, workspace) &&
        front->activationPolicy == platform::ActivationPolicy::Regular && !front->terminated) {
        record.rememberUserApplication(*front, workspace);
        return front;
    }
    for (const auto& application : otherApplicationsByLaunchDate(workspace))
        if (application.active && !application.terminated) {
            record.rememberUserApplication(application, workspace);
            return application;
        }
    if (const auto last = record.lastUserApplication()) return runningApplication(workspace, *last);
    return std::nullopt;
}

}  // namespace qivra::plugins
