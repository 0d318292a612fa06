#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/panels/FilePanels.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The editor's one export path: a save panel proposing `suggestedName`,
// then the bundle encoded when a file is chosen (so it holds the store as it
// is then) and written atomically on a worker of `queue`. `encode` runs on
// the main thread and answers nothing when its owner is gone; `failed`
// gets the reason of an encoding or writing failure on the main thread. A
// cancelled panel writes nothing. Success shows nothing.
struct BundleExport {
    std::string title;
    std::string suggestedName;
    std::function<std::optional<std::string>()> encode;
    std::function<void(const std::string& reason)> failed;
};

void exportBundle(platform::FilePanels& panels, platform::EventLoop& queue, BundleExport job);

}  // namespace qivra::editor
