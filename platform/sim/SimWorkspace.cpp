#include "platform/sim/SimWorkspace.h"

#include <algorithm>

namespace qivra::platform {

std::vector<RunningApplication> SimWorkspace::runningApplications() const {
    std::lock_guard lock(mutex_);
    return applications_;
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() const {
    std::lock_guard lock(mutex_);
    for (const auto& application : applications_)
        if (application.pid == frontPid_ && frontPid_ != 0) return application;
    return std::nullopt;
}

void SimWorkspace::launch(RunningApplication application) {
    std::lock_guard lock(mutex_);
    auto same = [&](const RunningApplication& a) { return a.pid == application.pid; };
    auto found = std::find_if(applications_.begin(), applications_.end(), same);
    if (found != applications_.end())
        *found = std::move(application);
    else
        applications_.push_back(std::move(application));
}

void SimWorkspace::quit(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    std::erase_if(applications_, [&](const RunningApplication& a) { return a.pid == pid; });
    std::erase_if(processes_, [&](const RunningProcess& p) { return p.pid == pid; });
    if (frontPid_ == pid) frontPid_ = 0;
}

void SimWorkspace::startProcess(RunningProcess process) {
    std::lock_guard lock(mutex_);
    processes_.push_back(std::move(process));
}

std::vector<RunningProcess> SimWorkspace::userProcesses() const {
    std::lock_guard lock(mutex_);
    std::vector<RunningProcess> processes;
    for (const auto& application : applications_) {
        if (!application.terminated)
            processes.push_back({application.pid, application.localizedName.value_or("")});
    }
    processes.insert(processes.end(), processes_.begin(), processes_.end());
    return processes;
}

void SimWorkspace::markTerminated(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    for (auto& application : applications_)
        if (application.pid == pid) application.terminated = true;
}

bool SimWorkspace::activate(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    auto same = [&](const RunningApplication& a) { return a.pid == pid && !a.terminated; };
    if (std::none_of(applications_.begin(), applications_.end(), same)) return false;
    frontPid_ = pid;
    return true;
}

void SimWorkspace::bringToFront(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    frontPid_ = pid;
}

bool SimWorkspace::openURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    openedURLs_.push_back(url);
    return true;
}

std::vector<std::string> SimWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

}  // namespace qivra::platform
