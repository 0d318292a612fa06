#include "engine/ProcessMonitor.h"

#include <algorithm>

#include "models/contexts/AppIdentity.h"

namespace qivra {

ProcessMonitor::AppInfo ProcessMonitor::AppInfo::of(
    const platform::RunningApplication& application) {
    AppInfo info;
    info.bundleIdentifier = application.bundleIdentifier;
    info.localizedName = application.localizedName;
    if (application.bundlePath) info.bundleURL = std::filesystem::path(*application.bundlePath);
    info.processIdentifier = application.pid;
    return info;
}

void ProcessMonitor::start() {
    if (observer_) return;
    observer_ = workspace_.addApplicationObserver(
        [this](const platform::ApplicationEvent& event) { handle(event); });
    if (const auto front = workspace_.frontmostApplication()) frontApp_ = AppInfo::of(*front);
}

void ProcessMonitor::stop() {
    if (!observer_) return;
    workspace_.removeApplicationObserver(*observer_);
    observer_.reset();
}

void ProcessMonitor::handle(const platform::ApplicationEvent& event) {
    const AppInfo app = AppInfo::of(event.application);
    switch (event.kind) {
        case platform::ApplicationEvent::Kind::Activated: {
            const std::optional<AppInfo> previous = frontApp_;
            frontApp_ = app;
            if (onFrontAppChanged) onFrontAppChanged(previous, app);
            break;
        }
        case platform::ApplicationEvent::Kind::Launched:
            if (onAppLaunched) onAppLaunched(app);
            break;
        case platform::ApplicationEvent::Kind::Terminated:
            if (onAppTerminated) onAppTerminated(app);
            break;
    }
}

std::vector<ProcessMonitor::AppInfo> ProcessMonitor::runningApps() const {
    std::vector<AppInfo> apps;
    for (const auto& application : workspace_.runningApplications())
        if (application.activationPolicy == platform::ActivationPolicy::Regular)
            apps.push_back(AppInfo::of(application));
    return apps;
}

std::vector<platform::RunningApplication> ProcessMonitor::listing() const {
    return workspace_.runningApplications();
}

bool ProcessMonitor::isAppRunning(const std::string& path) const {
    return isAppRunning(path, listing());
}

bool ProcessMonitor::isAppRunning(const std::string& path,
                                  const std::vector<platform::RunningApplication>& running) {
    return std::any_of(running.begin(), running.end(), [&](const auto& application) {
        return AppIdentity::sameApp(path, application.bundlePath);
    });
}

}  // namespace qivra
