#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

std::optional<ProcessRef> FrontApplicationRecord::lastUserApplication() const {
    std::lock_guard lock(mutex_);
    return lastUserApplication_;
}

void FrontApplicationRecord::rememberUserApplication(
    const platform::RunningApplication& application, const platform::Workspace& workspace) {
    auto ref = userProcessRef(application, workspace);
    if (!ref || application.activationPolicy != platform::ActivationPolicy::Regular) return;
    std::lock_guard lock(mutex_);
    lastUserApplication_ = std::move(ref);
}

}  // namespace qivra::plugins
