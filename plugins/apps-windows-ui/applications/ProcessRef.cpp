#include "plugins/apps-windows-ui/applications/ProcessRef.h"

#include "plugins/apps-windows-ui/applications/RunningApplications.h"

namespace qivra::plugins {

std::optional<ProcessRef> userProcessRef(const platform::RunningApplication& application,
                                         const platform::Workspace& workspace) {
    if (application.terminated || application.pid < 1 || isOwnApplication(application, workspace))
        return std::nullopt;
    return ProcessRef::of(application);
}

}  // namespace qivra::plugins
