#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// The running applications with a regular presence (window list, task bar),
// in the workspace's order; accessory and background processes are left out.
std::vector<platform::RunningApplication> regularRunningApplications(
    const platform::Workspace& workspace);

// Whether `application` is this product itself: its bundle identifier equals
// ours, two absent identifiers counting as equal.
bool isOwnApplication(const platform::RunningApplication& application,
                      const platform::Workspace& workspace);

// A query trimmed of blanks; one that names a path or ends in ".app" is cut
// down to its file name without extension ("/usr/share/applications/gedit.desktop"
// and "Safari.app" give "gedit" and "Safari").
std::string normalizedAppName(std::string_view query);

// Whether `query` names `application`: by its name (ignoring case), its
// bundle path (as given or with "~" expanded against the user's home), its
// bundle file name without extension (ignoring case) or its bundle
// identifier (ignoring case).
bool applicationMatches(const platform::RunningApplication& application, std::string_view query);

}  // namespace qivra::plugins
