#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/accessibility/Accessibility.h"
#include "platform/workspace/FileManager.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// Elements looked at, and levels walked down, inside one file-manager
// window when looking for its views' selected items.
inline constexpr int fileManagerViewSearchLimit = 2000;
inline constexpr int fileManagerViewDepth = 16;

// The paths the file manager's windows show or hold selected, read through
// the accessibility interface (a file manager that cannot be asked by
// script still says what its windows show): for each window of the first
// running file manager, its "AXDocument" and "AXURL", then the "AXURL" of
// every item in the "AXSelectedRows" (else the "AXSelectedChildren") of the
// window and of the views inside it. Only existing paths count, each once, in that
// order; none without a file manager or its windows. Any thread but the
// main one: it waits on the accessibility seam.
std::vector<std::string> fileManagerAccessibilityCandidates(
    platform::Accessibility& accessibility, const platform::Workspace& workspace,
    const platform::FileManager& fileManager, const std::filesystem::path& home);

}  // namespace qivra::plugins
