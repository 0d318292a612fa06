#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/ProcessRef.h"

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

// The first regular application whose bundle identifier is exactly `bundleID`.
std::optional<platform::RunningApplication> runningApplication(const platform::Workspace& workspace,
                                                               std::string_view bundleID);
// The remembered application again: by its pid while that process lives (and
// is not this product), else by its bundle identifier, else by its bundle
// path. The name is never used.
std::optional<platform::RunningApplication> runningApplication(const platform::Workspace& workspace,
                                                               const ProcessRef& ref);

// The regular applications other than this product, oldest launch first (an
// unknown launch date counts as the oldest); the sort is stable.
std::vector<platform::RunningApplication> otherApplicationsByLaunchDate(
    const platform::Workspace& workspace);
// Order 1: by name, ignoring case; any other: newest launch first. Stable.
std::vector<platform::RunningApplication> sortedApplications(
    std::vector<platform::RunningApplication> applications, std::int64_t order);
// Bundle identifiers by the display name of their installed application
// (the identifier itself when none is installed), ignoring case. Stable.
std::vector<std::string> sortedByDisplayName(std::vector<std::string> bundleIDs,
                                             const platform::Workspace& workspace);
// The display name of the installed application with `bundleID`, with every
// bundle suffix removed; nullopt when none is installed.
std::optional<std::string> installedDisplayName(const platform::Workspace& workspace,
                                                const std::string& bundleID);

// The name a command's target goes by in messages: the normalized name when
// one is given, else the normalized path, else "".
std::string targetApplicationName(std::string_view appName, const std::optional<std::string>& path);
// The application's name, else its bundle's file name, else "the application".
std::string displayName(const platform::RunningApplication& application);
// "A", "A and B", "A, B and C".
std::string joinedNameList(const std::vector<std::string>& names);

// Whether a live regular application runs from the bundle at `bundlePath`.
bool isApplicationRunning(const platform::Workspace& workspace, const std::string& bundlePath);
// Whether `pid` is a live application of the workspace.
bool isProcessRunning(const platform::Workspace& workspace, std::int32_t pid);

}  // namespace qivra::plugins
